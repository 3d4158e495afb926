// The clock of the SDL backend: the time of day, the 60 Hz frame grid and
// the account of small waits that are paid in real sleeps.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace platform {

constexpr int FramesPerSecond = 60;
// A sleep shorter than this is not worth a trip to the OS: small waits add
// up on the account until they reach it.
constexpr int64_t ShortestSleepUs = 1000;
// How far the account may fall behind real time. A game step that took longer
// than its waits asked for is not made up later by skipping the next waits.
constexpr int64_t SleepBacklogUs = 4000;

class SdlPacing {
public:
    SdlPacing();

    // Microseconds since the backend was made, from a steady clock.
    int64_t SteadyUs() const;
    // Microseconds since local midnight: the wall clock read once at start,
    // advanced by the steady clock, so the time of day never steps back.
    int64_t TimeOfDayUs() const;

    // Frame ticks: frame n falls due at TickStartUs(n).
    static int64_t TickAt(int64_t steadyUs) { return steadyUs * FramesPerSecond / 1000000; }
    static int64_t TickStartUs(int64_t tick) {
        return (tick * 1000000 + FramesPerSecond - 1) / FramesPerSecond;
    }

    // Books a wait of `us` on the account and returns the moment (steady
    // clock) until which the caller owes sleep.
    int64_t BookSleep(int64_t us, int64_t nowUs);
    // A tone starts: the account may no longer be behind real time, so the
    // wait booked next (the tone's length) is paid whole from the tone's
    // start rather than shortened by the time the program fell behind.
    void CatchUp(int64_t nowUs) { sleepDeadlineUs_ = std::max(sleepDeadlineUs_, nowUs); }
    // The program's own time on the steady clock: now, or later while it
    // owes sleep that is not paid yet. A tone switched off after a wait too
    // short to sleep at once still lasted that wait for the program.
    int64_t ProgramUs() const;

private:
    std::chrono::steady_clock::time_point start_;
    int64_t wallAtStartUs_;
    int64_t sleepDeadlineUs_ = 0;
};

}  // namespace platform
