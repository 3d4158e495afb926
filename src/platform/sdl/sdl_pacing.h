// SPDX-License-Identifier: GPL-2.0-or-later
// The clock of the SDL backend: the time of day, the 60 Hz frame grid and
// the account of small waits that are paid in real sleeps.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/sleep_account.h"

namespace platform {

class SdlPacing {
public:
    SdlPacing();

    // Microseconds since the backend was made, from a steady clock.
    int64_t SteadyUs() const;
    // Microseconds since local midnight: the wall clock read once at start,
    // advanced by the steady clock, so the time of day never steps back.
    int64_t TimeOfDayUs() const;

    // Books a wait of `us` on the account and returns the moment (steady
    // clock) until which the caller owes sleep.
    int64_t BookSleep(int64_t us, int64_t nowUs) { return sleep_.Book(us, nowUs); }
    // A tone starts: the account may no longer be behind real time, so the
    // wait booked next (the tone's length) is paid whole from the tone's
    // start rather than shortened by the time the program fell behind.
    void CatchUp(int64_t nowUs) { sleep_.CatchUp(nowUs); }
    // The program's own time on the steady clock: now, or later while it
    // owes sleep that is not paid yet. A tone switched off after a wait too
    // short to sleep at once still lasted that wait for the program.
    int64_t ProgramUs() const { return sleep_.ProgramUs(SteadyUs()); }

private:
    std::chrono::steady_clock::time_point start_;
    int64_t wallAtStartUs_;
    SleepAccount sleep_;
};

}  // namespace platform
