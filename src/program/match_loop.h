// Matches until the players stop: the setup screen, the games of the match,
// the question for a new match.
#pragma once

void RunMatches();
