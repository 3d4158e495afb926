// SPDX-License-Identifier: GPL-2.0-or-later
// The device calls of the game: each goes to the installed backend, with the
// keyboard buffer and the mouse driver's state kept here (input_state.cpp)
// so that both backends behave alike. The quit request turns the next
// polling or waiting call into a QuitRequested exception, once; after that
// those calls neither throw nor block, so the program's way out runs freely.
#include "platform/devices.h"

#include "platform/console.h"
#include "platform/random.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/input_state.h"

namespace platform {

namespace {


std::unique_ptr<Backend> installed;
bool graphicsOpen = false;
std::string graphicsError;
std::vector<std::string> arguments;

// Set by the first termination signal; lock free, as a signal handler sets it.
std::atomic<bool> signalTaken{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The first Ctrl+C (or kill, or hang-up) asks the program to end its normal
// way; a second one ends it at once, in case it does not get to poll. A quit
// requested otherwise (the window closed, the script's end) does not count:
// the first signal during that way out is only a first one, and the score
// file being saved meanwhile is not lost to it.
void HandleTerminationSignal(int sig) {
    if (signalTaken.exchange(true)) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    RequestQuit();
}

void InstallSignalHandlers() {
    static bool done = false;
    if (done) return;
    done = true;
    std::signal(SIGINT, HandleTerminationSignal);
    std::signal(SIGTERM, HandleTerminationSignal);
    // A closed terminal ends the game like Ctrl+C: the table saved, the
    // farewell written (the default would end it at once and lose both).
    std::signal(SIGHUP, HandleTerminationSignal);
    // A closed pipe on stdout shows as a write error that the console reports.
    std::signal(SIGPIPE, SIG_IGN);
}

// Throws once when a quit is requested; the callers return at once
// afterwards (QuitWasThrown) instead of waiting.
void ThrowIfQuitRequested() {
    if (input::TakeQuitToThrow()) throw QuitRequested{};
}

}  // namespace

void InstallBackend(std::unique_ptr<Backend> backend) {
    InstallSignalHandlers();
    installed = std::move(backend);
}

Backend& TheBackend() {
    if (!installed) {
        std::string error;
        installed = MakeHeadlessBackend(HeadlessOptions{}, error);
        if (!installed) {
            std::fprintf(stderr, "boomvale: %s\n", error.c_str());
            std::exit(2);
        }
    }
    return *installed;
}

void ResetDevices() {
    installed.reset();
    signalTaken.store(false);
    graphicsOpen = false;
    graphicsError.clear();
    arguments.clear();
    input::ResetInput();
    detail::ResetConsole();
    detail::ResetRandom();
}

// ---- Graphics start ----

int OpenGraphics() {
    std::string error;
    if (!TheBackend().Open(error)) {
        graphicsError = error.empty() ? "the screen could not be opened" : error;
        return GraphicsNotDetected;
    }
    graphicsOpen = true;
    graphicsError.clear();
    return 0;
}

void CloseGraphics() {
    if (!graphicsOpen) return;
    TheBackend().Close();
    graphicsOpen = false;
    // A closed window sends no release: a button held as it closed (the
    // click that ended the game) would stay down for the rest of the run.
    SetMouseButton(0, false);
    SetMouseButton(1, false);
}

bool GraphicsOpen() { return graphicsOpen; }

std::string GraphicsError() { return graphicsError; }

void SetWindowIcon(const uint32_t* argb, int width, int height) {
    if (graphicsOpen) TheBackend().SetIcon(argb, width, height);
}

// ---- BIOS keyboard ----

bool KeyWaiting() {
    TheBackend().Pump();
    ThrowIfQuitRequested();
    return KeysPending() > 0;
}

uint8_t ReadKey() {
    int& scan = input::PendingScanCode();
    for (;;) {
        TheBackend().Pump();
        ThrowIfQuitRequested();
        if (scan >= 0) {
            auto code = static_cast<uint8_t>(scan);
            scan = -1;
            return code;
        }
        uint8_t character, scanCode;
        if (input::PopKey(character, scanCode)) {
            if (character == 0) scan = scanCode;
            return character;
        }
        if (input::QuitWasThrown()) return 0;
        TheBackend().WaitForInput();
    }
}

// ---- int 33h mouse driver ----

bool MouseReset() {
    input::ResetMouse();
    return true;
}

void MouseShow() { input::ChangeCursorCounter(+1); }

void MouseHide() { input::ChangeCursorCounter(-1); }

void MouseGetState(int& x, int& y, int& buttons) {
    TheBackend().Pump();
    ThrowIfQuitRequested();
    const MouseDevice& m = Mouse();
    x = m.x;
    y = m.y;
    buttons = m.buttons;
}

void MouseSetPosition(int x, int y) { MoveMouseTo(x, y); }

void MouseHorizontalLimits(int low, int high) { input::SetMouseLimitsX(low, high); }

void MouseVerticalLimits(int low, int high) { input::SetMouseLimitsY(low, high); }

// ---- Clock and waits ----

TimeOfDay GetTimeOfDay() {
    int64_t us = TheBackend().Now() % MicrosecondsPerDay;
    if (us < 0) us += MicrosecondsPerDay;
    int64_t hundredths = us / ClockResolutionUs;
    TimeOfDay t;
    t.hundredth = static_cast<uint16_t>(hundredths % 100);
    t.second = static_cast<uint16_t>(hundredths / 100 % 60);
    t.minute = static_cast<uint16_t>(hundredths / 6000 % 60);
    t.hour = static_cast<uint16_t>(hundredths / 360000);
    return t;
}

void SleepMicroseconds(int64_t us) {
    if (input::QuitWasThrown()) return;
    ThrowIfQuitRequested();
    if (us > 0) TheBackend().Sleep(us);
    ThrowIfQuitRequested();
}

void SleepMilliseconds(unsigned ms) { SleepMicroseconds(static_cast<int64_t>(ms) * 1000); }

void WaitVerticalRetrace() {
    if (input::QuitWasThrown()) return;
    ThrowIfQuitRequested();
    TheBackend().WaitRetrace();
    ThrowIfQuitRequested();
}

void WaitForInput() {
    if (input::QuitWasThrown()) return;
    ThrowIfQuitRequested();
    // The backend takes the input itself: a pump here could take a button's
    // press that the backend's wait would then overtake with its release.
    // With keys waiting the program is waiting for something else (a
    // button's release): time must still pass and events come in, or such a
    // loop would spin for ever. A frame is the most it waits then.
    if (KeysPending() > 0) {
        TheBackend().WaitRetrace();
    } else {
        TheBackend().WaitForInput();
    }
    ThrowIfQuitRequested();
}

// ---- Speaker ----

void SpeakerOn(unsigned hz) { TheBackend().SpeakerOn(hz); }

void SpeakerOff() { TheBackend().SpeakerOff(); }

// ---- Command line ----

void SetCommandLine(int argc, char** argv) {
    arguments.clear();
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
}

int ArgumentCount() { return static_cast<int>(arguments.size()); }

std::string Argument(int index) {
    if (index < 1 || index > ArgumentCount()) return "";
    return arguments[static_cast<size_t>(index - 1)];
}

}  // namespace platform
