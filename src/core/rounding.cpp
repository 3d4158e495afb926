// SPDX-License-Identifier: GPL-2.0-or-later
// Rounding that clamps before it converts.
#include "core/rounding.h"

#include <algorithm>
#include <limits>

// Rounds to 32 bits. NaN is caught first because clamping would leave it NaN; 3e9 is clamped and
// gives 2147483647.
int32_t RoundToInt32(double value) {
    constexpr double low = std::numeric_limits<int32_t>::min();
    constexpr double high = std::numeric_limits<int32_t>::max();
    if (std::isnan(value)) return 0;
    value = std::clamp(value, low, high);
    return static_cast<int32_t>(std::lround(value));
}
