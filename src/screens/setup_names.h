// SPDX-License-Identifier: GPL-2.0-or-later
// The setup screen's names page: every player made a human with a typed name
// or a computer player with a personality, and reset for the match; and the
// ten computer players of the demonstration.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/menu.h"

// The question human or computer for one player, and the personalities.
extern MenuList HumanMenu;
extern MenuList ComputerMenu;

// Gives player i the start money, power, angle, strength and weapons.
void ResetPlayerForMatch(int i);
// Ten computer players, two of each personality, for the demonstration.
void SetUpDemoPlayers();
// Lays out HumanMenu for player i.
void SetUpHumanMenu(int i);
// Lays out ComputerMenu with the five personalities.
void SetUpComputerMenu();
// Position 1..5 of a personality name among ComputerMenu's items, 0 for none.
uint8_t PersonalityIndex(const std::string& name);
// Writes player i's name in its row, with a typing cursor if asked.
void DrawName(uint8_t i, bool withCursor);
// The names page: asks every player in turn.
void RunNamesPage();
