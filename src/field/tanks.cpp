// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing and erasing the tanks: hull, turret, barrel, parachute and the
// decorations a tank carries (white flag, shield ring, quake marks), the
// dimming of a tank's colour by its strength, and the fade of a destroyed
// tank. A figure is erased by drawing it again in colour 0.
#include "field/tanks.h"

#include <cmath>
#include <numbers>

#include "core/rounding.h"
#include "core/state.h"
#include "field/mouse_panel.h"
#include "field/panels.h"
#include "platform/devices.h"
#include "platform/screen.h"
#include "toolkit/graphics.h"
#include "toolkit/mouse.h"
#include "toolkit/sound.h"
#include "toolkit/timing.h"

namespace {

constexpr uint8_t FlagColour = 15;  // white during a battle

struct RowSpan {
    int8_t dy;      // row relative to Y
    int8_t halfWidth;
};

// Hull rows from the bottom row upwards, then the turret rows.
const RowSpan HullRows[5] = {{0, 7}, {-1, 8}, {-2, 9}, {-3, 8}, {-4, 7}};
const RowSpan TurretRows[3] = {{-5, 4}, {-6, 4}, {-7, 3}};
const RowSpan CanopyRows[7] = {{-16, 7}, {-17, 7}, {-18, 7}, {-19, 6},
                               {-20, 6}, {-21, 5}, {-22, 3}};

struct Offset {
    int8_t dx, dy;
};

// The ring of the Protection Shield: the left half, its mirror image, then
// the top and bottom points.
const Offset ShieldRing[32] = {
    {-12, -3}, {-11, 0},  {-10, 2},   {-8, 4},    {-6, 5},    {-4, 6},   {-2, 7},  {-12, -5},
    {-12, -7}, {-11, -10}, {-10, -12}, {-8, -14}, {-6, -15},  {-4, -16}, {-2, -17},
    {12, -3},  {11, 0},   {10, 2},    {8, 4},     {6, 5},     {4, 6},    {2, 7},   {12, -5},
    {12, -7},  {11, -10}, {10, -12},  {8, -14},   {6, -15},   {4, -16},  {2, -17},
    {0, -17},  {0, 7},
};

// The marks of the Quake Protection, in the ground under the tank.
const Offset QuakeMarks[13] = {
    {-6, 2}, {-5, 3}, {-4, 3}, {-3, 2}, {-2, 2}, {-1, 3}, {0, 3},
    {6, 2},  {5, 3},  {4, 3},  {3, 2},  {2, 2},  {1, 3},
};

void DrawRows(const RowSpan* rows, int count, int x, int y) {
    for (int i = 0; i < count; ++i) {
        platform::DrawLine(x - rows[i].halfWidth, y + rows[i].dy, x + rows[i].halfWidth,
                           y + rows[i].dy);
    }
}

void DrawTurret(uint8_t p, uint8_t visible) {
    platform::SetDrawColour(p * visible);
    DrawRows(TurretRows, 3, Players[p].X, Players[p].Y);
}

// The needle of the mouse panel's dial follows the barrel.
void DrawDialNeedle(uint8_t visible, double c, double s) {
    MouseCursor(CursorHide);
    platform::SetDrawColour(ColourScheme.BevelLight * visible);
    platform::DrawLine(DialCentreX + RoundToInt(4 * c), DialCentreY - RoundToInt(4 * s),
                       DialCentreX + RoundToInt(32 * c), DialCentreY - RoundToInt(32 * s));
    MouseCursor(CursorShow);
}

// The white flag of a player without weapons blows with the wind and hangs
// down in calm air.
void DrawWhiteFlag(uint8_t p, uint8_t visible) {
    int x = Players[p].X;
    int y = Players[p].Y;
    platform::SetDrawColour(p * visible);
    platform::DrawLine(x, y - 8, x, y - 13);
    double s = Wind < 0 ? -1.0 : (Wind > 0 ? 1.0 : 0.2);
    platform::SetDrawColour(FlagColour * visible);
    for (int row = 0; row < 3; ++row) {
        platform::DrawLine(RoundToInt(x + s), y - 13 + row, RoundToInt(x + 6 * s), y - 12 + row);
    }
}

// A tank's colour dims with its strength: full strength shows the standard
// colour, a destroyed tank is black.
void DimTankColour(uint8_t p) {
    double share = Players[p].Men / 100.0;
    platform::SetColourRegister(p, RoundToInt(share * StandardPalette.Red[p]),
                                RoundToInt(share * StandardPalette.Green[p]),
                                RoundToInt(share * StandardPalette.Blue[p]));
}

}  // namespace

void PlotTankPixel(int16_t x, int16_t y, uint8_t p, uint8_t visible, bool force) {
    uint16_t ux = static_cast<uint16_t>(x);
    uint16_t uy = static_cast<uint16_t>(y);
    if (ux < FieldLeft || ux > FieldRight || uy > FieldBottom) return;
    if (!force && platform::GetPixel(x, y) != p * (1 - visible)) return;
    platform::PutPixel(x, y, p * visible);
}

void DrawBarrel(uint8_t p, uint8_t visible, int16_t angle) {
    PlayerRecord& tank = Players[p];
    if (tank.Angle < AngleRight) tank.Angle = AngleRight;
    if (tank.Angle > AngleLeft) tank.Angle = AngleLeft;
    if (angle == TankOwnAngle) angle = tank.Angle;
    double radians = angle * std::numbers::pi / 180;
    double c = std::cos(radians);
    double s = std::sin(radians);
    if (MousePanelShown) DrawDialNeedle(visible, c, s);

    bool flag = OutOfWeapons(p);
    platform::SetDrawColour(flag ? 0 : p * visible);
    platform::DrawLine(tank.X, tank.Y - 5, RoundToInt(tank.X + 10 * c), RoundToInt((tank.Y - 5) - 10 * s));
    if (flag) DrawWhiteFlag(p, visible);
    if (HasShield(p)) {
        for (const Offset& o : ShieldRing) {
            PlotTankPixel(static_cast<int16_t>(tank.X + o.dx), static_cast<int16_t>(tank.Y + o.dy),
                          p, visible, false);
        }
    }
    if (HasQuakeProtection(p)) {
        for (const Offset& o : QuakeMarks) {
            PlotTankPixel(static_cast<int16_t>(tank.X + o.dx), static_cast<int16_t>(tank.Y + o.dy),
                          p, visible, true);
        }
    }
    DrawTurret(p, visible);
}

void DrawParachute(uint8_t p, uint8_t visible) {
    int x = Players[p].X;
    int y = Players[p].Y;
    platform::SetDrawColour(p * visible);
    platform::DrawLine(x, y - 9, x - 5, y - 15);
    platform::DrawLine(x, y - 9, x + 5, y - 15);
    platform::DrawLine(x, y - 9, x, y - 15);
    DrawRows(CanopyRows, 7, x, y);
}

void DrawTank(uint8_t p, uint8_t visible, uint8_t pose) {
    platform::SetDrawColour(p * visible);
    DrawRows(HullRows, 5, Players[p].X, Players[p].Y);
    if (pose == PoseStanding) {
        DrawBarrel(p, visible, TankOwnAngle);
        if (visible == 1) DimTankColour(p);
        return;
    }
    DrawTurret(p, visible);
    DrawParachute(p, visible);
    // One pixel per screen refresh; a held key or button lets it run at full speed.
    if (visible == 1 && !platform::KeyWaiting() && !MouseButtonDown()) WaitRetrace();
}

void DestroyTank(uint8_t p) {
    ShowInfoBar(p);
    DrawTank(p, 1, PoseStanding);
    for (int i = 0; i <= 15; ++i) {
        platform::SetColourRegister(p, 4 * i, 4 * i, 4 * i);
        if (SoundFx) Sound(static_cast<unsigned>(300 + 20 * i));
        BusyWait(i);
        NoSound();
    }
    BusyWait(100);
    for (int i = 15; i >= 0; --i) {
        platform::SetColourRegister(p, 4 * i, 4 * i, 4 * i);
        if (SoundFx) Sound(static_cast<unsigned>(300 + 20 * i));
        BusyWait(i / 2.0);
        NoSound();
        BusyWait(i / 2.0);
    }
    NoSound();
    // Fade into (almost) the sky colour of the battlefield.
    for (int i = 0; i <= 15; ++i) {
        platform::SetColourRegister(p, RoundToInt(SkyRed * i / 15.0), RoundToInt(SkyGreen * i / 15.0),
                                    4 * i);
        BusyWait(50);
    }
    if (SoundFx) SoundSweep(900, 200, 2);
    WaitRetrace();
    DrawTank(p, 0, PoseStanding);
    WaitRetrace();
    platform::SetColourRegister(p, StandardPalette.Red[p], StandardPalette.Green[p],
                                StandardPalette.Blue[p]);
    --TanksAlive;
}
