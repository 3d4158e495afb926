// SPDX-License-Identifier: GPL-2.0-or-later
// The thinking part of a computer player's turn: a personality chosen by the
// player's name picks a target and sets angle, power and weapon.
#pragma once

// Chooses target, angle, power and weapon for computer player p, whose turn
// it is, turns its barrel and marks the target; the caller fires.
void ComputerTurn(int p);
