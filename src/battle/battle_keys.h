// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard in the turn loop: the keys that work for everybody, also
// while a computer player is about to fire, and the keys of a human player.
#pragma once

#include "battle/battle_turn.h"

// Reads every waiting key; only the last one counts for this pass.
KeyCode ReadPassKey();
// F1, the digits, space, A, L and Esc: the pages of the top bar and the
// question to quit this game.
void ActOnCommonKey(BattleTurn& turn);
// Fire, weapon, angle and power keys of the human player whose turn it is;
// a click goes on to ActOnClick.
void ActOnHumanKey(BattleTurn& turn);
