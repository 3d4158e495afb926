// SPDX-License-Identifier: GPL-2.0-or-later
// A new random landscape for every game: a random walk with a wandering
// heading draws the surface four pixels thick, the floor and the two sides
// close the outline, and a flood fill makes the inside solid ground. The
// tanks are then hung above it, one slot of the field per position.
#include "field/landscape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/rounding.h"
#include "core/state.h"
#include "field/tanks.h"
#include "platform/random.h"
#include "platform/screen.h"

namespace {

constexpr int SurfaceTop = 88;     // highest surface row
constexpr int SurfaceBottom = 470; // lowest surface row
constexpr int StrokeDepth = 3;     // a surface stroke covers h..h+3
constexpr int HangingY = 87;       // the tanks' row above the field before they drop
constexpr int FastMachine = 25;    // SpeedFactor from which the tanks drop from the top
constexpr int SlotWidthTotal = FieldRight - FieldLeft;  // the width the tank slots share

int16_t ClampSurfaceRow(int y) {
    if (y > SurfaceBottom) return SurfaceBottom;
    if (y < SurfaceTop) return SurfaceTop;
    return static_cast<int16_t>(y);
}

void DrawStroke(int x, int top, int bottom) { platform::DrawLine(x, top, x, bottom); }

// The surface of the walk from (px, py) to (x, y), one stroke per column.
void DrawWalkStretch(int px, int py, int x, int y) {
    double slope = static_cast<double>(y - py) / (x - px);
    for (int i = px; i <= x; ++i) {
        int h = py + RoundToInt((i - px) * slope);
        SurfaceY[i] = static_cast<int16_t>(h);
        DrawStroke(i, h, h + StrokeDepth);
    }
}

// The last stretch to the right edge may be only a few columns wide and then
// far steeper than the walk. Neighbouring strokes that no longer touch would
// leave a gap through which the fill runs into the sky, so each stroke is
// extended downwards to its neighbour's surface row; the extension lies
// below both surfaces, inside the ground.
void DrawLastStretch(int px, int py, int y) {
    double slope = static_cast<double>(y - py) / (FieldRight - px);
    int previous = py;
    for (int i = px; i <= FieldRight; ++i) {
        int h = py + RoundToInt((i - px) * slope);
        SurfaceY[i] = static_cast<int16_t>(h);
        DrawStroke(i, h, std::max(h + StrokeDepth, previous));
        if (i > px) DrawStroke(i - 1, previous, std::max(previous + StrokeDepth, h));
        previous = h;
    }
}

}  // namespace

void GenerateLandscape() {
    platform::Randomize();
    int maxStep = platform::Random(40) + 10;
    double wobble = platform::RandomReal() + 0.3;
    int x = FieldLeft;
    int y = 445 - platform::Random(206);
    double heading = platform::RandomReal() * std::numbers::pi / 2 - std::numbers::pi / 4;
    double stepLength = platform::Random(maxStep) + 5;

    platform::SetDrawColour(GroundColour);
    platform::DrawLine(FieldRight, FieldBottom, FieldLeft, FieldBottom);  // the floor
    platform::DrawLine(FieldLeft, FieldBottom, FieldLeft, y);             // the left side
    SurfaceY[FieldLeft] = static_cast<int16_t>(y);
    int px = x;
    int py = y;

    platform::Randomize();
    do {
        x = px + RoundToInt(std::cos(heading) * stepLength);
        y = py + RoundToInt(std::sin(heading) * stepLength);
        if (y > SurfaceBottom || y < SurfaceTop) {
            y = ClampSurfaceRow(y);
            heading = 0;  // a walk that hits the top or the bottom goes on level
        }
        DrawWalkStretch(px, py, x, y);
        stepLength = platform::Random(maxStep) + 5;
        heading = (platform::RandomReal() * wobble + heading) - wobble / 2;
        if (heading < -1.2) heading = -1.0;
        if (heading > 1.2) heading = 1.0;
        px = x;
        py = y;
    } while (x <= 630 - maxStep);

    y = ClampSurfaceRow(py + RoundToInt(std::sin(heading) * stepLength));
    DrawLastStretch(px, py, y);
    platform::DrawLine(FieldRight, y, FieldRight, FieldBottom);  // the right side

    platform::SetFillColour(GroundColour);
    platform::FloodFill(FieldRight - 1, FieldBottom - 1, GroundColour);
}

void PlaceTanks() {
    platform::Randomize();
    int spacing = SlotWidthTotal / PlayerCount;
    for (int k = 1; k <= PlayerCount; ++k) {
        PlayerRecord& tank = Players[TurnOrder[k]];
        tank.X = static_cast<int16_t>(FieldLeft + k * spacing - spacing / 2 +
                                      platform::Random(spacing / 2) - spacing / 4);
        if (!DemoMode && SpeedFactor >= FastMachine) {
            tank.Y = HangingY;
        } else {
            tank.Y = static_cast<int16_t>(std::max(HangingY, SurfaceY[tank.X] - 15));
        }
        DrawTank(TurnOrder[k], 1, PoseHanging);
    }
}
