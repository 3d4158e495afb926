// Drawing, erasing, falling and destroying the tanks on the battlefield.
#pragma once

#include <cstdint>

constexpr uint8_t PoseHanging = 0;
constexpr uint8_t PoseStanding = 1;
// The angle DrawBarrel takes to mean the player's own Angle.
constexpr int16_t TankOwnAngle = 360;

void DrawTank(uint8_t p, uint8_t visible, uint8_t pose);
void DrawBarrel(uint8_t p, uint8_t visible, int16_t angle);
void DrawParachute(uint8_t p, uint8_t visible);
void PlotTankPixel(int16_t x, int16_t y, uint8_t p, uint8_t visible, bool force);
void DestroyTank(uint8_t p);
bool BlockedLeft(int16_t x, int16_t y);
bool BlockedRight(int16_t x, int16_t y);
bool SupportedUnderHull(int16_t x, int16_t y);
bool SupportedUnderCentre(int16_t x, int16_t y);
void DropTank(uint8_t p, uint8_t pose, uint8_t shooter);
void SettleTanks(uint8_t afterShot, uint8_t shooter);
