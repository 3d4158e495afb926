// Matches until the players stop: the setup screen, the games of the match,
// the question for a new match.
#pragma once

// Runs matches until the players want no more.
void RunMatches();
