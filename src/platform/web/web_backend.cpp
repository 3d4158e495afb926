// SPDX-License-Identifier: GPL-2.0-or-later
// The browser backend. Every wait returns to the browser (the page's timers
// resume the program), so the tab stays responsive and an idle program
// costs nothing: a poll that finds no input sleeps until an input event or
// the next frame that has something to show. Frames are presented on a
// 60 Hz grid of the steady clock, converting only the rows that changed.
#include "platform/web/web_backend.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/device_tap.h"
#include "platform/frame_source.h"
#include "platform/input_state.h"
#include "platform/screen.h"
#include "platform/sleep_account.h"
#include "platform/web/web_input.h"
#include "platform/web/web_page.h"

namespace platform {

namespace {

// The longest an idle program sleeps without an event: a safety net, as
// input wakes it. Each wake looks over the whole screen for changes, so an
// idle tab wakes once a second only.
constexpr int64_t IdleLongestWaitUs = 1000000;

class WebBackend final : public Backend {
public:
    WebBackend()
        : startMs_(web::PageNowMs()),
          dayAtStartUs_(static_cast<int64_t>(web::PageTimeOfDayMs() * 1000.0)) {}

    bool Open(std::string& /*error*/) override {
        open_ = true;
        lastFrameTick_ = -1;
        web::PageShowGraphics(true);
        PresentIfDue();
        return true;
    }

    void Close() override {
        if (!open_) return;
        PresentFrame();
        open_ = false;
        web::PageShowGraphics(false);
    }

    int64_t Now() override { return (dayAtStartUs_ + SteadyUs()) % MicrosecondsPerDay; }

    // A recording's stamps: the time since the page started the program,
    // so that a replay in the window keeps the game's pace.
    int64_t LogClockUs() override { return SteadyUs(); }

    void Sleep(int64_t microseconds) override {
        int64_t now = SteadyUs();
        int64_t deadline = sleep_.Book(microseconds, now);
        if (deadline - now < ShortestSleepUs) return;
        WaitUntil(deadline, false);
    }

    void WaitRetrace() override {
        WaitUntil(TickStartUs(TickAt(SteadyUs()) + 1), true);
        PresentIfDue();
    }

    void Pump() override {
        int64_t dueUs;
        if (web::ReleaseHeld(dueUs)) web::ApplyDueRelease(PageUs());
        web::TakeButtonChanged();
        if (open_) PresentIfDue();
    }

    void WaitForInput() override {
        int64_t now = SteadyUs();
        if (open_) PresentIfDue();
        if (KeysPending() > 0 || web::TakeButtonChanged()) return;
        int64_t until = now + IdleLongestWaitUs;
        int firstRow, lastRow;
        if (open_ && frame_.Changed(firstRow, lastRow)) until = TickStartUs(TickAt(now) + 1);
        int64_t dueUs;
        if (web::ReleaseHeld(dueUs)) until = std::min(until, dueUs - PageStartUs());
        int64_t left = std::max<int64_t>(until - now, 0);
        web::PageWait(static_cast<double>(left) / 1000.0, true);
        if (web::ReleaseHeld(dueUs)) web::ApplyDueRelease(PageUs());
        if (open_) PresentIfDue();
    }

    void SpeakerOn(unsigned hz) override { web::PageSpeaker(hz, ProgramMs()); }
    void SpeakerOff() override { web::PageSpeaker(0, ProgramMs()); }

    void SetIcon(const uint32_t* argb, int width, int height) override {
        if (width <= 0 || height <= 0) return;
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        ToRgba(argb, rgba.data(), width * height);
        web::PageSetIcon(rgba.data(), width, height);
    }

private:
    // Microseconds of the page's steady clock: since this backend was made,
    // and since the page started.
    int64_t SteadyUs() const { return static_cast<int64_t>((web::PageNowMs() - startMs_) * 1000.0); }
    int64_t PageUs() const { return static_cast<int64_t>(web::PageNowMs() * 1000.0); }
    int64_t PageStartUs() const { return static_cast<int64_t>(startMs_ * 1000.0); }
    // The program's own time on the page's clock: now, or later while it
    // owes sleep not paid yet (a tone switched off after a wait too short
    // to sleep at once still lasted that wait).
    double ProgramMs() const {
        return startMs_ + static_cast<double>(sleep_.ProgramUs(SteadyUs())) / 1000.0;
    }

    static void ToRgba(const uint32_t* argb, uint8_t* rgba, int count) {
        for (int i = 0; i < count; ++i) {
            uint32_t p = argb[i];
            rgba[4 * i] = static_cast<uint8_t>(p >> 16);
            rgba[4 * i + 1] = static_cast<uint8_t>(p >> 8);
            rgba[4 * i + 2] = static_cast<uint8_t>(p);
            rgba[4 * i + 3] = static_cast<uint8_t>(p >> 24);
        }
    }

    // Lets time pass until `untilUs`, presenting frames on the way. Without
    // `reach`, stops short when less than the shortest sleep is left.
    void WaitUntil(int64_t untilUs, bool reach) {
        for (;;) {
            if (open_) PresentIfDue();
            int64_t now = SteadyUs();
            int64_t left = untilUs - now;
            if (left <= 0 || (!reach && left < ShortestSleepUs)) return;
            int64_t untilFrame = TickStartUs(TickAt(now) + 1) - now;
            int64_t us = open_ ? std::min(left, untilFrame) : left;
            web::PageWait(static_cast<double>(us) / 1000.0, false);
        }
    }

    void PresentIfDue() {
        int64_t tick = TickAt(SteadyUs());
        if (tick <= lastFrameTick_) return;
        lastFrameTick_ = tick;
        PresentFrame();
    }

    // Sends the rows that changed since the last frame to the canvas.
    void PresentFrame() {
        int firstRow, lastRow;
        if (!frame_.Changed(firstRow, lastRow)) return;
        const uint32_t* argb = frame_.Render();
        for (const RowRun& run : frame_.ChangedRuns()) {
            int rows = run.last - run.first + 1;
            size_t offset = static_cast<size_t>(run.first) * ScreenWidth;
            ToRgba(argb + offset, rgba_.data() + offset * 4, rows * ScreenWidth);
            web::PagePutRows(rgba_.data() + offset * 4, run.first, rows);
        }
        NoteFrameShown();
    }

    FrameSource frame_;
    std::vector<uint8_t> rgba_ = std::vector<uint8_t>(static_cast<size_t>(ScreenWidth) * ScreenHeight * 4);
    double startMs_;
    int64_t dayAtStartUs_;
    SleepAccount sleep_;
    int64_t lastFrameTick_ = -1;
    bool open_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeWebBackend() { return std::make_unique<WebBackend>(); }

}  // namespace platform
