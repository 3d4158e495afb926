// SPDX-License-Identifier: GPL-2.0-or-later
// The self-similar curve that the fractal weapons cut through the ground and
// that draws their icons in the weapon row.
#pragma once

#include <cstdint>

#include "core/state.h"

// Walks the curve of `length` from (x, y) in `direction`, turning pixels of
// `targetColour` into `newColour`; `box` becomes the region it touched.
void DrawFractalCurve(uint8_t direction, int16_t x, int16_t y, uint16_t length,
                      uint8_t newColour, uint8_t targetColour, bool randomised,
                      ImpactBoxRecord& box);

// Where the last curve ended and how many single steps it walked, painted or
// not (the curve's shape is checked against these).
struct FractalWalkSummary {
    int16_t endX, endY;
    uint32_t steps;
};
// The summary of the last curve drawn.
FractalWalkSummary LastFractalWalk();
