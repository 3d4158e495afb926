// SPDX-License-Identifier: GPL-2.0-or-later
// One whole shot: launch and flight, the weapon's effect where it strikes,
// the damage, the settling of ground and tanks, the booking of the shot's
// value, one unit of the weapon used up, and the turn handed on.
#pragma once

// Fires the selected weapon of player p. On return p is the player whose
// turn comes next, or unchanged when the game is over.
void FireShot(int& p);
// Draws every living tank standing, in player-number order.
void RedrawTanks();
