// The SDL backend: a window that shows the screen, the keyboard and mouse
// fed into the device state, the speaker, and the pacing of the program's
// waits against the real clock without spinning.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <thread>

#include "platform/input_state.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_mouse.h"
#include "platform/sdl/sdl_pacing.h"
#include "platform/sdl/sdl_present.h"
#include "platform/sdl/sdl_window.h"

namespace platform {

namespace {

class SdlBackend final : public Backend {
public:
    ~SdlBackend() override { Close(); }

    bool Open(std::string& error) override;
    void Close() override;
    int64_t Now() override { return pacing_.TimeOfDayUs(); }
    void Sleep(int64_t microseconds) override;
    void WaitRetrace() override;
    void Pump() override;
    void WaitForInput() override;
    void SpeakerOn(unsigned hz) override { speaker_.On(hz); }
    void SpeakerOff() override { speaker_.Off(); }

private:
    // Returns true for a mouse button change.
    bool HandleEvent(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    // Takes the pending events, stopping after a button change.
    void TakeEvents();
    // Waits for one event at most `ms` milliseconds, then takes the pending.
    void WaitEvents(int ms);
    // Lets time pass until `untilUs` (steady clock), presenting frames and
    // taking events on the way. Without `reach`, stops short when less than
    // the shortest sleep is left (the account keeps the rest).
    void WaitUntil(int64_t untilUs, bool reach);
    void PresentIfDue();
    void NoWindowSleep(int64_t microseconds);

    SdlPacing pacing_;
    SdlWindow window_;
    SdlKeyboard keyboard_;
    SdlMouse mouse_;
    SdlSpeaker speaker_;
    SdlFrameSource frame_;
    bool open_ = false;
    int64_t lastFrameTick_ = -1;  // the frame tick last presented or found unchanged
    bool redraw_ = false;         // the window needs its picture again
    // A button changed since the program last polled: further events wait in
    // SDL's queue until it polls again, so a press and its release that come
    // in one batch (a touchpad tap, a quick click) are both seen. A release
    // that came too soon after its press is held back as well, and the
    // events behind it wait with it.
    bool buttonChanged_ = false;
};

bool SdlBackend::Open(std::string& error) {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the display: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    if (!window_.Open(error)) {
        error = "cannot open the window: " + error;
        SDL_Quit();
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE);  // the driver draws its own cursor
    SDL_StartTextInput();
    speaker_.Open(&pacing_);  // without sound the game plays silent
    open_ = true;
    lastFrameTick_ = -1;
    PresentIfDue();
    return true;
}

void SdlBackend::Close() {
    if (!open_) return;
    open_ = false;
    mouse_.Release();
    speaker_.Close();
    SDL_StopTextInput();
    window_.Close();
    SDL_Quit();
}

void SdlBackend::NoWindowSleep(int64_t microseconds) {
    if (microseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

void SdlBackend::Sleep(int64_t microseconds) {
    int64_t now = pacing_.SteadyUs();
    int64_t deadline = pacing_.BookSleep(microseconds, now);
    if (deadline - now < ShortestSleepUs) return;
    if (!open_) {
        NoWindowSleep(deadline - now);
        return;
    }
    WaitUntil(deadline, false);
}

void SdlBackend::WaitRetrace() {
    int64_t now = pacing_.SteadyUs();
    int64_t nextTick = SdlPacing::TickStartUs(SdlPacing::TickAt(now) + 1);
    if (!open_) {
        NoWindowSleep(nextTick - now);
        return;
    }
    WaitUntil(nextTick, true);
    PresentIfDue();
}

void SdlBackend::Pump() {
    if (!open_) return;
    buttonChanged_ = false;
    TakeEvents();
    mouse_.UpdateCapture(window_.HasFocus(), pacing_.SteadyUs());
    PresentIfDue();
}

void SdlBackend::WaitForInput() {
    int64_t now = pacing_.SteadyUs();
    int64_t untilFrame = SdlPacing::TickStartUs(SdlPacing::TickAt(now) + 1) - now;
    if (!open_) {
        NoWindowSleep(untilFrame);
        return;
    }
    PresentIfDue();
    if (buttonChanged_) return;  // the program has not seen that change yet
    WaitEvents(static_cast<int>((untilFrame + 999) / 1000));
    mouse_.UpdateCapture(window_.HasFocus(), pacing_.SteadyUs());
    PresentIfDue();
}

void SdlBackend::WaitUntil(int64_t untilUs, bool reach) {
    for (;;) {
        PresentIfDue();
        int64_t now = pacing_.SteadyUs();
        int64_t left = untilUs - now;
        if (left <= 0 || (!reach && left < ShortestSleepUs)) return;
        int64_t untilFrame = SdlPacing::TickStartUs(SdlPacing::TickAt(now) + 1) - now;
        int64_t ms;
        if (untilFrame < left) {
            ms = (untilFrame + 999) / 1000;  // wake just after the frame falls due
        } else {
            ms = reach ? (left + 999) / 1000 : left / 1000;
        }
        WaitEvents(static_cast<int>(ms));
    }
}

void SdlBackend::TakeEvents() {
    int64_t dueUs;
    if (mouse_.ReleaseHeld(dueUs)) {
        if (mouse_.ApplyDueRelease(pacing_.SteadyUs())) buttonChanged_ = true;
        return;
    }
    // Events are taken with SDL_PeepEvents, not SDL_PollEvent: a poll loop
    // left early would leave SDL's end-of-poll marker at the head of the
    // queue and hide the events behind it from the next poll.
    SDL_PumpEvents();
    SDL_Event event;
    while (!buttonChanged_ &&
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        if (HandleEvent(event)) buttonChanged_ = true;
}

void SdlBackend::WaitEvents(int ms) {
    int64_t dueUs;
    if (mouse_.ReleaseHeld(dueUs) && !buttonChanged_) {
        // Sleep until the held release falls due (or the wait ends).
        int64_t left = dueUs - pacing_.SteadyUs();
        int64_t sleepMs = std::min<int64_t>(ms > 0 ? ms : 1, (left + 999) / 1000);
        if (sleepMs > 0) SDL_Delay(static_cast<Uint32>(sleepMs));
        TakeEvents();
        return;
    }
    if (buttonChanged_) {
        SDL_Delay(static_cast<Uint32>(ms > 0 ? ms : 1));
        return;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms > 0 ? ms : 1)) {
        if (HandleEvent(event)) buttonChanged_ = true;
        TakeEvents();
    }
}

void SdlBackend::PresentIfDue() {
    int64_t tick = SdlPacing::TickAt(pacing_.SteadyUs());
    if (tick <= lastFrameTick_) return;  // one frame per tick at most
    lastFrameTick_ = tick;
    if (frame_.Changed()) {
        window_.Present(frame_.Render());
    } else if (redraw_) {
        window_.Redraw();
    }
    redraw_ = false;
}

bool SdlBackend::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        RequestQuit();
        break;
    case SDL_KEYDOWN:
        if (IsFullScreenToggle(event.key.keysym)) {
            if (!event.key.repeat) window_.ToggleFullScreen();
            keyboard_.Swallow();
            redraw_ = true;
        } else {
            keyboard_.KeyDown(event.key);
        }
        break;
    case SDL_TEXTINPUT:
        keyboard_.Text(event.text);
        break;
    case SDL_MOUSEMOTION:
        mouse_.Motion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return mouse_.Button(event.button, pacing_.SteadyUs());
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
    default:
        break;
    }
    return false;
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
        redraw_ = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        mouse_.FocusLost();
        break;
    default:
        break;
    }
}

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace platform
