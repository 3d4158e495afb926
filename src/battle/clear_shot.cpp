// SPDX-License-Identifier: GPL-2.0-or-later
#include "battle/clear_shot.h"

#include "core/rounding.h"
#include "core/state.h"

namespace {

// The slope taken when both tanks share a column; the walk then ends on that
// column before it steps, so the value only has to be defined.
constexpr double VerticalSlope = 1000.0;
// The line is lifted this far above the tanks' reference rows, and a target
// this far below the shooter is out of sight.
constexpr int SightLift = 5;

}  // namespace

bool ClearShot(int s, int t) {
    if (s == t || IsDestroyed(s) || IsDestroyed(t)) return false;
    const PlayerRecord& from = Players[s];
    const PlayerRecord& to = Players[t];
    if (to.Y - from.Y >= SightLift) return false;
    const double slope = to.X == from.X ? VerticalSlope
                                        : static_cast<double>(to.Y - from.Y) / (to.X - from.X);
    const int step = to.X > from.X ? 1 : -1;
    // The shooter's own column is tested at its reference row, every later
    // column (the target's too) on the lifted line.
    int x = from.X;
    int y = from.Y;
    while (SurfaceY[x] > y && x != to.X) {
        x += step;
        y = from.Y - SightLift + RoundToInt((x - from.X) * slope);
    }
    return x == to.X;
}
