// What the computer players' aiming routines share: the random error of the
// distance, the weapon step-down, turning the barrel on the screen, and the
// geometry of the 45-degree arc.
#pragma once

#include <cstdint>

// The launch point of a 45-degree shot lies this far ahead of the tank's X
// and this far above its Y (15 pixels along the barrel from a pivot 5 rows up).
constexpr int ArcLaunchAhead = 11;
constexpr int ArcLaunchHeight = 16;
// An arc aims at this height above the target's Y.
constexpr int ArcAimHeight = 5;
// The barrel angles the computer players choose by rule.
constexpr int AngleRight = 0;
constexpr int AngleUpRight = 45;
constexpr int AngleUp = 90;
constexpr int AngleUpLeft = 135;
constexpr int AngleLeft = 180;

// A random factor evenly spread over [1 - e/100, 1 + e/100).
double AimError(double e);
// From the player's Weapon downwards (after 1 comes 10) to the first weapon
// the player holds.
void StepDownWeapon(int p);
// Erases the player's barrel, sets its Angle and draws it again; the drawing
// clamps the angle into 0..180.
void TurnBarrel(int p, int angle);
// The greatest launch power of the player's tank: 10 x Men.
int MaxPower(int p);
// A power for the launch speed v, rounded, at most MaxPower(p).
int16_t PowerForSpeed(int p, double v);
// Radians to whole degrees, rounded.
int RoundDegrees(double radians);
