// SPDX-License-Identifier: GPL-2.0-or-later
#include "weapons/tunnels.h"

#include <algorithm>
#include <cmath>

#include "core/rounding.h"
#include "platform/screen.h"
#include "toolkit/sound.h"
#include "toolkit/timing.h"
#include "weapons/shot_flight.h"

namespace {

// The bouncer follows the flight's path at a third of the pace.
constexpr double BounceSlowdown = 3;
constexpr double BounceGravity = Gravity / (BounceSlowdown * BounceSlowdown);
constexpr int EraserHalfWidth = 10;
// Where the walls turn the eraser's centre, so its edges stay on the field.
constexpr double EraserRightWall = FieldRight - EraserHalfWidth;
constexpr double EraserLeftWall = FieldLeft + EraserHalfWidth;
constexpr double EraserTopWall = FieldTop + 1;
constexpr double BounceFallPause = 1.0;  // BusyWait units per step falling
constexpr double BounceRisePause = 3.0;  // and per row rising
constexpr unsigned BounceToneTop = 1000;  // the tone is this less the row

// The caveman leaves a roof this thick; a column is dug only while the
// impact row lies deeper than RoofRows - 1 below its surface.
constexpr int RoofRows = 9;
constexpr unsigned CaveToneHz = 700;
// The cave grows about 5 ms per column.
constexpr int64_t CaveColumnMicroseconds = 5000;

int ClampColumn(int x) { return std::max(FieldLeft, std::min(FieldRight, x)); }

void SoundEraser(double y) {
    if (SoundFx) Sound(static_cast<unsigned>(static_cast<int>(BounceToneTop) - RoundToInt(y)));
}

// With the walls on the eraser bounces off both sides and the top; it ends
// only by falling below the field.
void BounceEraserOffWalls(double& x, double& y, double& vx, double& vy) {
    if (x + EraserHalfWidth >= FieldRight) {
        x = EraserRightWall;
        vx = -vx;
    }
    if (x - EraserHalfWidth <= FieldLeft) {
        x = EraserLeftWall;
        vx = -vx;
    }
    if (y <= FieldTop) {
        y = EraserTopWall;
        vy = -vy;
    }
}

bool OnField(int col) { return col >= FieldLeft && col <= FieldRight; }

bool IsGround(int x, int y) { return platform::GetPixel(x, y) == GroundColour; }

// Hollows one column from RoofRows below its surface down to the impact row.
void DigColumn(int col, int ry) {
    for (int r = SurfaceY[col] + RoofRows; r <= ry; ++r) {
        if (IsGround(col, r)) platform::PutPixel(col, r, 0);
    }
}

}  // namespace

void BounceEffect(double x, double y, double vx, double vy, ImpactBoxRecord& box) {
    platform::SetDrawColour(0);
    ClearImpactBox(box);
    vx = vx / BounceSlowdown;
    vy = vy / BounceSlowdown;
    int cl = ClampColumn(RoundToInt(x) - EraserHalfWidth);
    int cr = ClampColumn(RoundToInt(x) + EraserHalfWidth);
    while (y < FieldBottom) {
        x = x + vx;
        y = y + vy;
        SoundEraser(y);
        if (WallsThisRound) BounceEraserOffWalls(x, y, vx, vy);
        vy = vy + BounceGravity;
        cl = ClampColumn(RoundToInt(x) - EraserHalfWidth);
        cr = ClampColumn(RoundToInt(x) + EraserHalfWidth);
        // Ground, tanks and anything else on the line become sky; the line
        // drawing clips what lies above the screen.
        platform::DrawLine(cl, RoundToInt(y), cr, RoundToInt(y));
        box.BoxLeft = static_cast<int16_t>(std::min<int>(box.BoxLeft, cl));
        box.BoxRight = static_cast<int16_t>(std::max<int>(box.BoxRight, cr));
        box.BoxBottom = static_cast<int16_t>(std::max(static_cast<int>(box.BoxBottom), RoundToInt(y)));
        BusyWait(BounceFallPause);
    }
    // The shaft rises to the highest surface over the eraser's last position.
    int m = SurfaceY[cl];
    for (int col = cl; col <= cr; ++col) m = std::min<int>(m, SurfaceY[col]);
    while (m <= y) {
        y = y - 1;
        SoundEraser(y);
        platform::DrawLine(cl, RoundToInt(y), cr, RoundToInt(y));
        BusyWait(BounceRisePause);
    }
    NoSound();
}

void CavemanEffect(int16_t rx, int16_t ry, double vx, ImpactBoxRecord& box) {
    const int direction = vx < 0 ? -1 : 1;
    int col = rx;
    // Through the air of the flash crater to the ground at the impact row.
    while (OnField(col) && !IsGround(col, ry)) col += direction;
    // Through ground that lies less than RoofRows deep.
    while (OnField(col) && SurfaceY[col] + (RoofRows - 1) >= ry && IsGround(col, ry)) col += direction;
    const int start = col;
    while (OnField(col) && SurfaceY[col] + (RoofRows - 1) < ry) {
        if (SoundFx) Sound(CaveToneHz);
        DigColumn(col, ry);
        col += direction;
        // The tone lasts while the column is dug.
        PaceAnimation(CaveColumnMicroseconds);
        NoSound();
    }
    const int end = col;
    box.BoxLeft = static_cast<int16_t>(direction < 0 ? end : start);
    box.BoxRight = static_cast<int16_t>(direction < 0 ? start : end);
    box.BoxBottom = static_cast<int16_t>(std::min(FieldBottom, ry + 1));
}
