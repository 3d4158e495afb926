// SPDX-License-Identifier: GPL-2.0-or-later
// Rounding of reals to whole numbers: halves away from zero, as the game
// computes every position, tone and share.
#pragma once

#include <cmath>
#include <cstdint>

// round(v) for a value well inside the int range (screen positions, tones).
inline int RoundToInt(double v) { return static_cast<int>(std::lround(v)); }

// round(v) for a value that may lie far outside 32 bits (an error rate from
// the command line): clamped first, so the conversion is always defined; NaN
// gives 0.
int32_t RoundToInt32(double value);
