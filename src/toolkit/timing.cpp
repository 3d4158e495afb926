// SPDX-License-Identifier: GPL-2.0-or-later
// The clock in hundredths, waits measured by it, the machine's speed and the
// busy wait that scales with it. All time comes from the device layer; every
// wait sleeps between its clock readings instead of spinning.
#include "toolkit/timing.h"

#include <cmath>

#include "core/state.h"
#include "platform/devices.h"
#include "toolkit/graphics.h"

namespace {

// Sleep between two clock readings of a timed wait.
constexpr uint16_t PollSleepMilliseconds = 10;

}  // namespace

int32_t ClockHundredths() {
    platform::TimeOfDay t = platform::GetTimeOfDay();
    return ((static_cast<int32_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 100 + t.hundredth;
}

// The clock starts again at 0 at midnight: a reading smaller than the start
// reading lies on the next day, so waits that straddle midnight still end.
int32_t ElapsedHundredths(int32_t start, int32_t now) {
    int32_t elapsed = now - start;
    if (now < start) elapsed += HundredthsPerDay;
    return elapsed;
}

void WaitHundredths(uint8_t n) {
    int32_t start = ClockHundredths();
    while (ElapsedHundredths(start, ClockHundredths()) <= n) Delay(PollSleepMilliseconds);
}

// The waits of the game are built on the platform's precise timer, so there
// is nothing to measure: the result is the fixed nominal value at once, and
// SpeedFactor = Calibrate div 100 is always NominalSpeedFactor. The half
// second the measurement took after a shot and at a battle's start is kept
// there as RhythmPause.
int32_t Calibrate() { return NominalCalibration; }

void RhythmPause() { Delay(RhythmPauseMilliseconds); }

int32_t BusyUnit() { return Max(0, SpeedFactor * 37 - 550); }

// round(units * BusyUnit) steps, and one unit lasts BusyUnitMicroseconds
// whatever the speed factor, so each step lasts that time / BusyUnit.
void BusyWait(double units) {
    int32_t unit = BusyUnit();
    if (unit < 1) return;
    long steps = std::lround(units * unit);
    if (steps < 1) return;
    double microseconds = static_cast<double>(steps) * BusyUnitMicroseconds / unit;
    platform::SleepMicroseconds(std::llround(microseconds));
}

int32_t SpeedDivisor() { return Max(1, SpeedFactor); }

void Delay(uint16_t ms) { platform::SleepMilliseconds(ms); }

void PaceAnimation(int64_t microseconds) { platform::SleepMicroseconds(microseconds); }
