// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing, erasing and destroying the tanks on the battlefield.
#pragma once

#include <cstdint>

constexpr uint8_t PoseHanging = 0;
constexpr uint8_t PoseStanding = 1;
// The barrel's angles in degrees: 0 points right, 90 straight up, 180 left;
// a barrel turns within AngleRight..AngleLeft.
constexpr int16_t AngleRight = 0;
constexpr int16_t AngleUpRight = 45;
constexpr int16_t AngleUp = 90;
constexpr int16_t AngleUpLeft = 135;
constexpr int16_t AngleLeft = 180;
// The angle DrawBarrel takes to mean the player's own Angle.
constexpr int16_t TankOwnAngle = 360;

// Draws (visible 1) or erases (0) player p's tank: hull, barrel and, when
// hanging, the parachute; a standing tank's colour dims with its strength.
void DrawTank(uint8_t p, uint8_t visible, uint8_t pose);
// Draws or erases the barrel at `angle` with the shield, quake marks, white
// flag and turret, and the dial's needle in mouse mode; clamps Angle to 0..180.
void DrawBarrel(uint8_t p, uint8_t visible, int16_t angle);
// Draws or erases player p's parachute above the tank.
void DrawParachute(uint8_t p, uint8_t visible);
// Sets one pixel of a tank's decoration on the field; without `force` only
// where the pixel shows the opposite state.
void PlotTankPixel(int16_t x, int16_t y, uint8_t p, uint8_t visible, bool force);
// The destruction of player p's tank: flashing, fading into the sky, erasing.
void DestroyTank(uint8_t p);
