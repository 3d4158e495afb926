// SPDX-License-Identifier: GPL-2.0-or-later
// What the computer players' aiming routines share: the random error of the
// distance, the weapon step-down, turning the barrel on the screen, and the
// geometry of the 45-degree arc.
#pragma once

#include <cstdint>

#include "weapons/shot_flight.h"

// The launch point of a 45-degree shot lies this far ahead of the tank's X
// and this far above its Y: BarrelReach x cos 45 degrees, rounded, beside and
// above the barrel's pivot.
constexpr int ArcLaunchAhead = 11;
constexpr int ArcLaunchHeight = PivotHeight + ArcLaunchAhead;
// An arc aims at this height above the target's Y.
constexpr int ArcAimHeight = 5;

// A random factor evenly spread over [1 - e/100, 1 + e/100).
double AimError(double e);
// From the player's Weapon downwards (after 1 comes 10) to the first weapon
// the player holds.
void StepDownWeapon(int p);
// Erases the player's barrel, sets its Angle and draws it again; the drawing
// clamps the angle into 0..180.
void TurnBarrel(int p, int angle);
// A power for the launch speed v, rounded, at most MaxPower(p).
int16_t PowerForSpeed(int p, double v);
// Radians to whole degrees, rounded.
int RoundDegrees(double radians);
