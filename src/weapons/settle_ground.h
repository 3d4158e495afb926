// SPDX-License-Identifier: GPL-2.0-or-later
// Earth that has lost its support falls down, pixel by pixel, a row per pass
// in every column of the impact box, until it rests on ground or on the
// box's bottom row.
#pragma once

#include <cstdint>

#include "core/range_array.h"
#include "core/state.h"

// The state of each column during one settling, columns 4..635.
struct SettleColumns {
    RangeArray<bool, FieldLeft, FieldRight> Settled;
    RangeArray<int16_t, FieldLeft, FieldRight> BlockEnd;  // row just below the falling block
    RangeArray<int16_t, FieldLeft, FieldRight> GapEnd;    // first ground row below the gap
};

// Lets the ground in the columns left..right settle down to the row bottom
// and moves SurfaceY of those columns down to the new top of the ground.
void SettleGround(int16_t left, int16_t right, int16_t bottom);
