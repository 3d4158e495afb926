// The dialogs and information screens: the questions for a new match and for
// quitting a game, the help page, the game status, the title notice, the
// table of lucky shots and the rankings.
#pragma once

#include <cstdint>

bool AskNewMatch();
void ShowRankings();
bool AskQuitGame();
void ShowHelpPage();
void ShowGameStatus(uint8_t attempt, double errorRate);
void ShowTitleNotice();
void ShowLuckyShots(uint8_t wait);
