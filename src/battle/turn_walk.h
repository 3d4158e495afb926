// SPDX-License-Identifier: GPL-2.0-or-later
// Walking the turn order and choosing targets: the living neighbours of a
// position, the leading player, the highest tank and the heights that tower
// over a position on either side. Positions index TurnOrder (1..PlayerCount,
// left to right); players are numbers 1..10.
#pragma once

#include <cstdint>

// The next position after k (cyclically) whose tank is alive; k itself when
// no other tank is.
int NextAlivePosition(int k);
// The same towards smaller positions.
int PrevAlivePosition(int k);
// The position, other than k, of the living tank with the most wins, then the
// most points, then the higher position; k itself when no other tank lives.
int LeaderPosition(int k);
// The player, other than p, whose living tank stands highest, preferring
// tanks without a parachute; a random living player when none stands above
// the bottom row.
int HighestTarget(int p);
// How far the living tanks right of position k rise above it, summed in 16 bits.
uint16_t HeightAboveRight(int k);
// The same for the tanks left of position k.
uint16_t HeightAboveLeft(int k);
