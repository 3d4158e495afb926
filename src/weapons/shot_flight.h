// SPDX-License-Identifier: GPL-2.0-or-later
// The flight of a shot: launch from the barrel, steps under gravity and wind,
// the bouncing walls, the shot and its trace on the screen, the flight tone,
// and the hit test against whatever is solid on the battlefield. The same
// stepping, run invisibly from the launch values, erases the trace.
#pragma once

#include <cstdint>

// One flight. Velocities are pixels per step; ShotVY < 0 is upwards.
struct ShotFlight {
    double ShotX, ShotY;
    double ShotVX, ShotVY;
    double PrevX, PrevY;  // where the shot was last drawn
    bool Landed;
    int32_t Steps;
};

constexpr int BarrelReach = 15;  // pivot to launch point, pixels
constexpr int PivotHeight = 5;   // the pivot lies this far above the tank's Y
constexpr double PowerScale = 0.003;
constexpr double Gravity = 0.0011;
constexpr double WindScale = 0.000001;
constexpr int32_t MaxSteps = 20000;
constexpr uint8_t ShotColour = 14;
constexpr uint8_t TraceColour = 15;

// Launch point and velocity of player p's shot (barrel angle and power).
ShotFlight LaunchShot(uint8_t p);
// Flies until the shot hits, sinks below the field or runs out of steps.
// visible = false is the replay that paints every passed block sky.
void FlyShot(ShotFlight& flight, bool visible);
// True when the pixel at (round(x), round(y)) stops a shot.
bool ShotHitTest(double x, double y);
// The 2 x 2 block of a shot position, clipped to the battlefield.
void PlotShotDot(double x, double y, uint8_t colour);
// The shot stopped between the side edges of the battlefield.
bool ShotIsOnField(const ShotFlight& flight);
