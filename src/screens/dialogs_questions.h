// SPDX-License-Identifier: GPL-2.0-or-later
// The two questions: a new match after the last game, and quitting the
// current game (the battle's Esc).
#pragma once

#include "toolkit/menu.h"

extern const MenuList NewMatchMenu;
extern const MenuList QuitMenu;

// Asks whether another match follows; the demonstration always says yes.
bool AskNewMatch();
// Asks on the top bar whether to quit the current game.
bool AskQuitGame();
