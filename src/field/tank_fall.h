// SPDX-License-Identifier: GPL-2.0-or-later
// Tanks falling when the ground under them is gone, and the opening drop of
// every game.
#pragma once

#include <cstdint>

// Something solid, or the left edge of the field, stops a tank at (x, y)
// from sliding left.
bool BlockedLeft(int16_t x, int16_t y);
// The same to the right.
bool BlockedRight(int16_t x, int16_t y);
// Something solid lies under the hull of a tank at (x, y).
bool SupportedUnderHull(int16_t x, int16_t y);
// Something solid lies under the middle of a tank at (x, y).
bool SupportedUnderCentre(int16_t x, int16_t y);
// Lets player p's tank fall until it rests, counting a standing fall's damage
// for `shooter` (0 for none).
void DropTank(uint8_t p, uint8_t pose, uint8_t shooter);
// Lets every tank fall in turn order: after a shot (afterShot 1) or as the
// opening drop of a game with its barrel animation (0).
void SettleTanks(uint8_t afterShot, uint8_t shooter);
