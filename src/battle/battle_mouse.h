// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse in the turn loop: the repeat of a held button, and what a human
// player's click does.
#pragma once

#include "battle/battle_turn.h"

// Turns a button held down into clicks: one at once, then after a pause of
// 300 ms about 25 a second while it stays down. Sets turn.PassKey to
// KeyClick for each click; does nothing while the mouse is switched off.
void StepClickRepeat(BattleTurn& turn);
// A human player's click: fire, toggle the mouse panel with the right
// button, or press one of the panel's buttons.
void ActOnClick(BattleTurn& turn);
