// SPDX-License-Identifier: GPL-2.0-or-later
// The earthquake: a branching crack that runs from the impact in the
// direction of the shot, wanders, forks and tapers like a wedge, and the
// shaking that halves the strength of every tank over the cracked region.
#pragma once

#include <cstdint>

#include "core/state.h"

// Cracks the ground from (x, y) in the direction (vx, vy) with length n
// (20 x Power): pixels of targetColour on the crack become newColour. Fills
// the box with the region the crack touched.
void QuakeEffect(double x, double y, double vx, double vy, uint16_t n, uint8_t newColour,
                 uint8_t targetColour, ImpactBoxRecord& box);
// Halves the strength of every living, unprotected tank standing within the
// box's columns and above its bottom row; p is the shooter.
void QuakeShake(uint8_t p, const ImpactBoxRecord& box);
