// SPDX-License-Identifier: GPL-2.0-or-later
// Matches until the players stop: the setup screen, the games of the match,
// the question for a new match.
#pragma once

// Runs matches until the players want no more.
void RunMatches();
// The games of one match after its setup screen, each with its rankings,
// until the last or until the players ask to stop.
void PlayMatchGames();
