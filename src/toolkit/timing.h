// SPDX-License-Identifier: GPL-2.0-or-later
// Clock in hundredths, waits, the machine's speed and busy waits.
#pragma once

#include <cstdint>

constexpr int32_t HundredthsPerDay = 8640000;

// The speed the game assumes: 25 and more counts as a fast machine. Calibrate
// returns NominalCalibration, so SpeedFactor = Calibrate div 100 is this value.
constexpr int32_t NominalSpeedFactor = 30;
constexpr int32_t NominalCalibration = NominalSpeedFactor * 100;
// How long one unit of BusyWait lasts, whatever the speed factor.
constexpr double BusyUnitMicroseconds = 250.0;

// The time of day in hundredths of a second since midnight.
int32_t ClockHundredths();
// Waits until more than n hundredths have passed.
void WaitHundredths(uint8_t n);
// The machine's speed as the game measures it: NominalCalibration, at once.
int32_t Calibrate();
// The half second after every shot and at the start of every battle, where
// the old PC measured its speed: part of the game's rhythm.
constexpr uint16_t RhythmPauseMilliseconds = 500;
void RhythmPause();
// The steps of one BusyWait unit at the current SpeedFactor (0: no waiting).
int32_t BusyUnit();
// Waits `units` of BusyUnitMicroseconds, rounded to whole steps.
void BusyWait(double units);
// Waits `ms` milliseconds.
void Delay(uint16_t ms);
// Hundredths from `start` to `now`, across midnight when `now` is smaller.
int32_t ElapsedHundredths(int32_t start, int32_t now);
// An explicit pacing point for an animation that the old PC paced by its
// drawing speed alone: lets `microseconds` pass (virtual time when headless).
void PaceAnimation(int64_t microseconds);
// SpeedFactor as a divisor: never below 1, also before the first Calibrate.
int32_t SpeedDivisor();
