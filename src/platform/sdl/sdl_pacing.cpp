// SPDX-License-Identifier: GPL-2.0-or-later
// Time of day and waits for the SDL backend.
#include "platform/sdl/sdl_pacing.h"

#include <algorithm>
#include <ctime>

#include "platform/backend.h"

namespace platform {

namespace {


int64_t LocalTimeOfDayUs() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto sinceEpoch = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch());
    int64_t fraction = sinceEpoch.count() % 1000000;
    // The remainder takes the sign of the count, so a clock set before 1970 would give a negative
    // fraction: -1 becomes 999999.
    if (fraction < 0) fraction += 1000000;
    // A leap second (tm_sec 60) counts as 59, which keeps the result below one day.
    int64_t secondOfDay = (local.tm_hour * 60 + local.tm_min) * 60 + std::min(local.tm_sec, 59);
    return secondOfDay * 1000000 + fraction;
}

}  // namespace

// Both clocks are read back to back, so SteadyUs() near zero corresponds to wallAtStartUs_; later
// changes to the system clock or daylight saving go unnoticed.
SdlPacing::SdlPacing()
    : start_(std::chrono::steady_clock::now()), wallAtStartUs_(LocalTimeOfDayUs()) {}

int64_t SdlPacing::SteadyUs() const {
    auto elapsed = std::chrono::steady_clock::now() - start_;
    return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
}

// Wraps at midnight: started at 86399 s, two seconds later it gives 1 s.
int64_t SdlPacing::TimeOfDayUs() const { return (wallAtStartUs_ + SteadyUs()) % MicrosecondsPerDay; }

}  // namespace platform
