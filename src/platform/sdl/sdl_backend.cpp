// SPDX-License-Identifier: GPL-2.0-or-later
// The SDL backend: a window that shows the screen, the keyboard and mouse
// fed into the device state, the speaker, and the pacing of the program's
// waits against the real clock without spinning.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/console.h"
#include "platform/device_tap.h"
#include "platform/frame_hash.h"
#include "platform/input_state.h"
#include "platform/regular_file.h"
#include "platform/setting_notice.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_compose_cache.h"
#include "platform/sdl/sdl_display_loss.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/sdl_mouse.h"
#include "platform/sdl/sdl_pacing.h"
#include "platform/frame_source.h"
#include "platform/sdl/sdl_quiet.h"
#include "platform/sdl/sdl_window.h"
#include "platform/speaker_synth.h"
#include "platform/text_screen.h"

namespace platform {

namespace {

// The longest an idle program sleeps without an event: a safety net, as
// everything it waits for (keys, the mouse, the window) comes as an event.
constexpr int64_t IdleLongestWaitUs = 250000;
// A poll this soon after a wait took the events takes none of its own.
constexpr int64_t ShortestPumpIntervalUs = 1000;

// SDL's stand-ins for a display: they show nothing. Without DISPLAY or
// WAYLAND_DISPLAY (over ssh, say) SDL falls back to one of them, and a game
// that nobody can see would wait for keys that never come.
bool IsInvisibleDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Why no window could be shown: the display named in the environment could
// not be opened, or none is named at all.
std::string NoDisplayReason() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* name = std::getenv(variable);
        if (name && *name) return "cannot open the display \"" + EscapedText(name) + "\" (" + variable + ")";
    }
    return "no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

// SDL_VIDEODRIVER names `driver` among its comma-separated choices.
bool DriverAskedFor(const char* driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked || !driver) return false;
    std::string list = std::string(",") + asked + ",";
    return list.find(std::string(",") + driver + ",") != std::string::npos;
}

// Microseconds of the wall clock, for the present log.
int64_t WallUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class SdlBackend final : public Backend {
public:
    ~SdlBackend() override { Shutdown(); }

    bool Open(std::string& error) override;
    void Close() override;
    int64_t Now() override { return pacing_.TimeOfDayUs(); }
    void Sleep(int64_t microseconds) override;
    void WaitRetrace() override;
    void Pump() override;
    void WaitForInput() override;
    void SpeakerOn(unsigned hz) override;
    void SpeakerOff() override;
    int64_t LogClockUs() override { return pacing_.ProgramUs(); }
    int64_t LastSpeakerStampMs() override { return speakerStampMs_; }
    void SetIcon(const uint32_t* argb, int width, int height) override {
        window_.SetIcon(argb, width, height);
    }
    void SetTitle(const std::string& title) override {
        if (window_.Window()) SDL_SetWindowTitle(window_.Window(), title.c_str());
    }
    // SDL's event queue may be pushed to from any thread; the event itself
    // means nothing, it only ends SDL_WaitEventTimeout.
    void Wake() override {
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        SDL_PushEvent(&event);
    }

private:
    // Starts the speaker once: it keeps running after the window closes,
    // until the program ends, so the farewell's clicks are heard.
    void OpenSpeaker();
    // Ends the speaker and SDL with the program.
    void Shutdown();
    // Closes the window for good.
    void CloseWindow();
    void LogSpeaker(const char* what, int64_t atUs);
    void LogPresent(int64_t startUs, int rows, const uint32_t* argb);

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
    // Shows the picture now if it changed (or the window needs it again).
    void PresentFrame();
    void NoWindowSleep(int64_t microseconds);
    // True once the display's connection is lost: the window is given up
    // without a call to the display, and the program is asked to end.
    bool DisplayGone();

    SdlPacing pacing_;
    SdlWindow window_;
    SdlKeyboard keyboard_;
    SdlMouse mouse_;
    SdlGamepads pads_;
    SdlSpeaker speaker_;
    FrameSource frame_;
    bool open_ = false;
    bool displayGone_ = false;  // the connection to the display was lost
    bool speakerTried_ = false;
    // The events were just taken by WaitForInput, at takenByWaitUs_; the
    // program's next poll takes none (see Pump).
    bool takenByWait_ = false;
    int64_t takenByWaitUs_ = 0;
    std::FILE* speakerLog_ = nullptr;
    int64_t speakerStampMs_ = 0;  // the last speaker event's, as logged
    std::FILE* presentLog_ = nullptr;
    int64_t lastFrameTick_ = -1;  // the frame tick last presented or found unchanged
    bool redraw_ = false;         // the window needs its picture again
    // A button changed since the program last polled: further events wait in
    // SDL's queue until it polls again, so a press and its release that come
    // in one batch (a touchpad tap, a quick click) are both seen. A release
    // that came too soon after its press is held back as well, and the
    // events behind it wait with it.
    bool buttonChanged_ = false;
    // The game has closed its graphics, and the window shows the console's
    // text screen (at the version drawn last).
    bool textScreen_ = false;
    uint64_t textVersion_ = 0;
};

bool SdlBackend::Open(std::string& error) {
    if (open_) return true;
    // The program handles Ctrl+C and kill itself (the normal way out, with
    // the score saved); SDL must not put its own handlers in their place.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    OfferComposeCache();
    int started;
    {
        QuietErrors quiet;
        started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (started != 0) {
        error = NoDisplayReason() + ": " + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsInvisibleDriver(driver) && !DriverAskedFor(driver)) {
        error = NoDisplayReason();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    if (!window_.Open(error)) {
        error = "cannot open the window: " + error;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    if (const char* log = std::getenv("BOOMVALE_PRESENT_LOG"); log && *log && !presentLog_) {
        presentLog_ = std::fopen(log, "w");
        if (presentLog_) setvbuf(presentLog_, nullptr, _IOLBF, 0);
        // The window shows by now: SDL waits until it is mapped.
        if (presentLog_) std::fprintf(presentLog_, "%lld mapped\n", static_cast<long long>(WallUs()));
    }
    SDL_ShowCursor(SDL_DISABLE);  // the driver draws its own cursor
    SDL_StartTextInput();
    WatchDisplayConnection(window_.Window());
    open_ = true;
    lastFrameTick_ = -1;
    PresentIfDue();
    return true;
}

void SdlBackend::OpenSpeaker() {
    if (speakerTried_ || !open_) return;
    speakerTried_ = true;
    if (const char* log = std::getenv("BOOMVALE_SPEAKER_LOG"); log && *log) {
        speakerLog_ = std::fopen(log, "w");
        if (speakerLog_) setvbuf(speakerLog_, nullptr, _IOLBF, 0);
    }
    // At volume 0 no sound device is opened at all; the log still gets
    // every event.
    const char* volumeSetting = std::getenv("BOOMVALE_VOLUME");
    int volume = VolumeFromSetting(volumeSetting);
    ReportUnlessWithin("BOOMVALE_VOLUME", volumeSetting, 0, 100, std::to_string(volume));
    if (volume == 0) return;
    // Without sound the game plays on silent; one line says so.
    if (!speaker_.Open(&pacing_, volume)) {
        std::fprintf(stderr, "boomvale: no sound device could be opened; playing without sound\n");
    }
}

void SdlBackend::Close() {
    if (!open_ || textScreen_) return;
    // Without a terminal (started from the menu) the farewell would be
    // typed into nothing: the window stays and shows the PC's text screen
    // instead, until the program ends.
    if (isatty(STDOUT_FILENO) != 1) {
        textScreen_ = true;
        textVersion_ = ConsoleTextVersion() - 1;
        mouse_.Release();
        return;
    }
    CloseWindow();
}

void SdlBackend::CloseWindow() {
    if (!open_) return;
    open_ = false;
    mouse_.Release();
    pads_.Close();
    SDL_StopTextInput();
    window_.Close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlBackend::Shutdown() {
    CloseWindow();
    speaker_.Close();
    if (speakerLog_) std::fclose(speakerLog_);
    speakerLog_ = nullptr;
    if (presentLog_) std::fclose(presentLog_);
    presentLog_ = nullptr;
    // SDL's end would close the window and the connection: X calls.
    if (displayGone_) return;
    SDL_Quit();
}

void SdlBackend::SpeakerOn(unsigned hz) {
    if (open_) OpenSpeaker();
    speaker_.On(hz);
    // The tone starts now: its log stamp and the account the next wait is
    // paid from are the same moment, so the log shows its whole length too.
    int64_t startUs = pacing_.ProgramUs();
    pacing_.CatchUp(startUs);
    LogSpeaker(std::to_string(hz).c_str(), startUs);
}

void SdlBackend::SpeakerOff() {
    if (open_) OpenSpeaker();
    speaker_.Off();
    LogSpeaker("off", pacing_.ProgramUs());
}

// For measurements: when each frame was shown (microseconds of the wall
// clock, comparable with the moment the program was started), how long
// showing it took, how many rows changed, and 1 when it went to a new
// framebuffer (the window's first frame, or one after a change of size),
// and a hash of the picture, which a replay of a recording repeats.
void SdlBackend::LogPresent(int64_t startUs, int rows, const uint32_t* argb) {
    if (!presentLog_) return;
    int64_t tookUs = pacing_.SteadyUs() - startUs;
    std::fprintf(presentLog_, "%lld %lld %d %d %s\n", static_cast<long long>(WallUs()),
                 static_cast<long long>(tookUs), rows, window_.DrewNewFramebuffer() ? 1 : 0,
                 FrameHashText(HashFrame(argb)).c_str());
}

// The same lines as the headless log, stamped with the clock the speaker's
// events are stamped with, so a recording can be laid beside them.
void SdlBackend::LogSpeaker(const char* what, int64_t atUs) {
    speakerStampMs_ = atUs / 1000;
    if (!speakerLog_) return;
    std::fprintf(speakerLog_, "%lld %s\n", static_cast<long long>(speakerStampMs_), what);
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
    int64_t nextTick = TickStartUs(TickAt(now) + 1);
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
    // After a wait the program looks at the keyboard and the mouse several
    // times over; the wait has just taken the events, so those looks take
    // none of their own.
    int64_t now = pacing_.SteadyUs();
    mouse_.FollowGame(window_.Window(), window_.PictureInWindow(), window_.HasFocus());
    if (!takenByWait_ || now - takenByWaitUs_ >= ShortestPumpIntervalUs) TakeEvents();
    takenByWait_ = false;
    if (!open_) return;  // the display was lost meanwhile
    mouse_.UpdateCapture(window_.HasFocus(), now);
    PresentIfDue();
}

void SdlBackend::WaitForInput() {
    int64_t now = pacing_.SteadyUs();
    int64_t nextFrame = TickStartUs(TickAt(now) + 1);
    if (!open_) {
        NoWindowSleep(nextFrame - now);
        return;
    }
    PresentIfDue();
    // The sound device is opened when the program first waits for the
    // player (or at its first tone, if that comes sooner): the first screen
    // shows without waiting for the sound servers to answer, even when it
    // was drawn within the frame just shown.
    if (!speakerTried_) {
        PresentFrame();
        OpenSpeaker();
    }
    pads_.Open();  // once, with the first screen shown
    if (buttonChanged_) return;  // the program has not seen that change yet
    mouse_.FollowGame(window_.Window(), window_.PictureInWindow(), window_.HasFocus());
    // Nothing to show: sleep until an event comes (a key, the mouse, the
    // window shown again), or the pointer is to be let go; a picture that
    // changed within this frame is shown at the next.
    int64_t until = now + IdleLongestWaitUs;
    int firstRow, lastRow;
    if (redraw_ || frame_.Changed(firstRow, lastRow)) until = nextFrame;
    until = std::min({until, mouse_.CaptureChangeDueUs(), pads_.NextDueUs()});
    int64_t left = std::max<int64_t>(until - now, 0);
    WaitEvents(static_cast<int>((left + 999) / 1000));
    takenByWait_ = true;
    takenByWaitUs_ = pacing_.SteadyUs();
    if (!open_) return;  // the display was lost meanwhile
    mouse_.UpdateCapture(window_.HasFocus(), takenByWaitUs_);
    PresentIfDue();
}

void SdlBackend::WaitUntil(int64_t untilUs, bool reach) {
    for (;;) {
        PresentIfDue();
        int64_t now = pacing_.SteadyUs();
        int64_t left = untilUs - now;
        if (left <= 0 || (!reach && left < ShortestSleepUs)) return;
        int64_t untilFrame = TickStartUs(TickAt(now) + 1) - now;
        int64_t ms;
        if (untilFrame < left) {
            ms = (untilFrame + 999) / 1000;  // wake just after the frame falls due
        } else {
            ms = reach ? (left + 999) / 1000 : left / 1000;
        }
        WaitEvents(static_cast<int>(ms));
    }
}

bool SdlBackend::DisplayGone() {
    if (displayGone_) return true;
    if (!DisplayLost()) return false;
    displayGone_ = true;
    open_ = false;
    window_.Abandon();
    RequestQuit();  // like a closed window: the lucky shots are saved
    return true;
}

void SdlBackend::TakeEvents() {
    if (DisplayGone()) return;
    if (pads_.Tick(pacing_.SteadyUs())) buttonChanged_ = true;
    int64_t dueUs;
    if (mouse_.ReleaseHeld(dueUs)) {
        if (mouse_.ApplyDueRelease(pacing_.SteadyUs())) buttonChanged_ = true;
        return;
    }
    // Events are taken with SDL_PeepEvents, not SDL_PollEvent: a poll loop
    // left early would leave SDL's end-of-poll marker at the head of the
    // queue and hide the events behind it from the next poll.
    pads_.ReadIfDue(pacing_.SteadyUs());
    SDL_PumpEvents();
    SDL_Event event;
    while (!buttonChanged_ &&
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        if (HandleEvent(event)) buttonChanged_ = true;
}

void SdlBackend::WaitEvents(int ms) {
    if (DisplayGone()) {
        NoWindowSleep(int64_t{ms > 0 ? ms : 1} * 1000);
        return;
    }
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
    // SDL sleeps until an event comes; a pad cannot wake it, so the sleep
    // ends when the pads are to be read (every frame while one is in use,
    // a few times a second while they rest, never without one).
    int64_t now = pacing_.SteadyUs();
    int64_t until = std::min(now + int64_t{ms > 0 ? ms : 1} * 1000, pads_.NextDueUs());
    for (;;) {
        int64_t wake = std::min(until, pads_.NextReadUs());
        int waitMs = static_cast<int>(std::max<int64_t>((wake - now + 999) / 1000, 1));
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, waitMs)) {
            if (HandleEvent(event)) buttonChanged_ = true;
            TakeEvents();
            return;
        }
        now = pacing_.SteadyUs();
        // A reading of the pads ends the wait as an event would: the
        // caller's next wait starts afresh, so its own longest sleep never
        // adds a wake of its own while pads are read.
        bool padsDue = now >= pads_.NextReadUs();
        pads_.ReadIfDue(now);  // without a pad, looks for one now and then
        if (padsDue || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            TakeEvents();
            return;
        }
        if (now >= until) return;
    }
}

void SdlBackend::PresentIfDue() {
    int64_t tick = TickAt(pacing_.SteadyUs());
    if (tick <= lastFrameTick_) return;  // one frame per tick at most
    lastFrameTick_ = tick;
    PresentFrame();
}

void SdlBackend::PresentFrame() {
    if (DisplayGone()) return;
    if (textScreen_ && textVersion_ != ConsoleTextVersion()) {
        textVersion_ = ConsoleTextVersion();
        DrawTextScreen();
    }
    int firstRow, lastRow;
    if (frame_.Changed(firstRow, lastRow)) {
        int64_t start = pacing_.SteadyUs();
        const uint32_t* argb = frame_.Render();
        const std::vector<RowRun>& runs = frame_.ChangedRuns();
        // A window exposed meanwhile gets all of its picture again.
        window_.PresentRuns(argb, runs.data(), static_cast<int>(runs.size()), redraw_);
        // The text screen is the window's own, not the game's picture: a
        // replay, headless, has none to compare.
        if (!textScreen_) {
            LogPresent(start, lastRow - firstRow + 1, argb);
            NoteFrameShown();
        }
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
        mouse_.Motion(event.motion, window_.PictureInWindow());
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return mouse_.Button(event.button, window_.PictureInWindow(), pacing_.SteadyUs());
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
    default:
        return pads_.HandleEvent(event, pacing_.SteadyUs());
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
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        mouse_.FocusGained(window_.PictureInWindow(), x, y);
        break;
    }
    default:
        break;
    }
}

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() {
    // What stops the game at its start is shown in a box when the game was
    // started from the desktop's menu.
    SetStartNoticeShower(ShowSdlStartNotice);
    return std::make_unique<SdlBackend>();
}

}  // namespace platform
