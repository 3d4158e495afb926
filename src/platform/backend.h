// SPDX-License-Identifier: GPL-2.0-or-later
// What a backend (the SDL window, or the headless runner of the tests)
// provides to the device layer. The device layer keeps the shared state:
// the key buffer, the mouse position, buttons, limits and cursor, and the
// quit request; backends feed input into it through input_state.h.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The clocks' day: a time of day runs from 0 to this, then starts again.
constexpr int64_t MicrosecondsPerDay = 86400LL * 1000000;

class Backend {
public:
    virtual ~Backend() = default;

    // Opens the window (or its stand-in); false with a reason on failure.
    virtual bool Open(std::string& error) = 0;
    // Closes the window (or its stand-in).
    virtual void Close() = 0;

    // Time of day in microseconds since midnight. The headless backend's
    // virtual clock advances a little on every read, so polling loops end.
    virtual int64_t Now() = 0;
    // Lets time pass, presenting frames that fall due on the way.
    virtual void Sleep(int64_t microseconds) = 0;
    // Presents the frame and returns at the next 60 Hz tick.
    virtual void WaitRetrace() = 0;
    // Takes pending input (events, script lines) into the device state.
    virtual void Pump() = 0;
    // Idles until input arrives or at most until the next frame is due.
    // The headless backend requests the quit when its script is used up.
    virtual void WaitForInput() = 0;

    // The speaker sounds hz from now on.
    virtual void SpeakerOn(unsigned hz) = 0;
    // The speaker falls silent.
    virtual void SpeakerOff() = 0;

    // The clock the backend's logs (the speaker log) are stamped with, in
    // microseconds since it started; reading it lets no time pass. A
    // recording notes it so that a replay writes the same log.
    virtual int64_t LogClockUs() { return 0; }
    // The milliseconds the speaker log stamped its last line with (whether
    // or not a log is written).
    virtual int64_t LastSpeakerStampMs() { return LogClockUs() / 1000; }

    // The window's icon, `width` x `height` ARGB values; a backend without a
    // window ignores it.
    virtual void SetIcon(const uint32_t* /*argb*/, int /*width*/, int /*height*/) {}
    // The window's title; a backend without a window ignores it.
    virtual void SetTitle(const std::string& /*title*/) {}
    // Ends a WaitForInput that sleeps, from any thread: input was queued
    // elsewhere (a remote page) and is to be taken at once.
    virtual void Wake() {}
};

}  // namespace platform
