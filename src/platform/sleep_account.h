// SPDX-License-Identifier: GPL-2.0-or-later
// The 60 Hz frame grid every backend keeps, and the account of the
// program's waits for those that pay them in real sleeps (the window, the
// browser): small waits add up on the account until they are worth a sleep,
// and a program that fell behind is let off at most a few milliseconds.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

constexpr int64_t FramesPerSecond = 60;
// A sleep shorter than this is not worth a trip to the OS (or the browser's
// timers): small waits add up on the account until they reach it.
constexpr int64_t ShortestSleepUs = 1000;
// How far the account may fall behind real time. A game step that took longer
// than its waits asked for is not made up later by skipping the next waits.
constexpr int64_t SleepBacklogUs = 4000;

// Frame ticks on a clock counted from a backend's start: frame n falls due
// at TickStartUs(n).
inline int64_t TickAt(int64_t us) { return us * FramesPerSecond / 1000000; }
inline int64_t TickStartUs(int64_t tick) { return (tick * 1000000 + FramesPerSecond - 1) / FramesPerSecond; }

class SleepAccount {
public:
    // Books a wait of `us` at `nowUs` and returns the moment until which the
    // program owes sleep.
    int64_t Book(int64_t us, int64_t nowUs) {
        deadlineUs_ = std::max(deadlineUs_, nowUs - SleepBacklogUs) + std::max<int64_t>(us, 0);
        return deadlineUs_;
    }
    // The account may no longer be behind `nowUs`: the wait booked next is
    // paid whole from then (a tone's length from the tone's start).
    void CatchUp(int64_t nowUs) { deadlineUs_ = std::max(deadlineUs_, nowUs); }
    // The program's own time: `nowUs`, or later while it owes sleep that is
    // not paid yet.
    int64_t ProgramUs(int64_t nowUs) const { return std::max(nowUs, deadlineUs_); }

private:
    int64_t deadlineUs_ = 0;
};

}  // namespace platform
