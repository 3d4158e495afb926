// SPDX-License-Identifier: GPL-2.0-or-later
// The two weapons that dig instead of blasting: the bouncing eraser that
// clears a channel to the bottom and a shaft back up, and the caveman who
// hollows out a cave under the hill beside the impact.
#pragma once

#include <cstdint>

#include "core/state.h"

// From the impact (x, y), with the shot's velocity there: the eraser goes on
// at a third of the speed down to the bottom of the field, then clears a
// shaft back up to the highest ground over its last position.
void BounceEffect(double x, double y, double vx, double vy, ImpactBoxRecord& box);
// From the impact (rx, ry), walking sideways in the direction of vx (right
// when vx is 0): digs a cave nine rows under the surface down to row ry.
void CavemanEffect(int16_t rx, int16_t ry, double vx, ImpactBoxRecord& box);
