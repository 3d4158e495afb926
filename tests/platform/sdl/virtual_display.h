// SPDX-License-Identifier: GPL-2.0-or-later
// A virtual X display (Xvfb) of a given size for the tests that run the real
// window, and the X tools that look at it. Where Xvfb is not installed those
// tests are skipped with a message, unless BOOMVALE_DESKTOP_TESTS=required
// (as in CI), where its absence fails them.
#pragma once

#include <map>
#include <string>

namespace desktoptest {

class VirtualDisplay {
public:
    // With `windowManager`, openbox runs on it: full screen needs one.
    VirtualDisplay(int width, int height, bool windowManager = false);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Running() const { return pid_ > 0 && !name_.empty(); }
    // Kills the X server at once (as a crash or a logout would end it).
    void KillServer();
    // ":N", for DISPLAY.
    const std::string& Name() const { return name_; }

private:
    void StartWindowManager();

    int pid_ = -1;
    int managerPid_ = -1;
    std::string name_;
};

// Why the real-window tests cannot run here, or "" when they can.
std::string MissingTools(bool windowManager = false);
// Skips the test (or fails it where the tests are required) without Xvfb.
#define SKIP_WITHOUT_VIRTUAL_DISPLAY(windowManager)                                         \
    do {                                                                                    \
        std::string missing = desktoptest::MissingTools(windowManager);                     \
        if (!missing.empty()) {                                                             \
            if (desktoptest::Required()) FAIL() << missing << " (BOOMVALE_DESKTOP_TESTS=required)"; \
            GTEST_SKIP() << "real-window test skipped: " << missing;                        \
        }                                                                                   \
    } while (0)
bool Required();

// The environment of the game shown in `display`: no Wayland, SDL's own
// choice of video driver, no sound (SDL_AUDIODRIVER=dummy, which a test of
// the sound sets again), and no leak report (SDL and the X libraries keep
// memory to the end).
std::map<std::string, std::string> WindowEnvironment(const VirtualDisplay& display);

// Runs a shell command with DISPLAY set; its standard output.
std::string OnDisplay(const VirtualDisplay& display, const std::string& command);

struct Geometry {
    int x = -1, y = -1, width = -1, height = -1;
};
// The window called `title` once it is mapped (waits up to 30 s); "" if none.
std::string FindWindow(const VirtualDisplay& display, const std::string& title);
Geometry WindowGeometry(const VirtualDisplay& display, const std::string& window);
// Polls the geometry until it has `width` x `height` or 20 s have passed;
// the last geometry read.
Geometry WaitForSize(const VirtualDisplay& display, const std::string& window, int width, int height);

// Gives the window the keyboard focus, and presses `keys` (xdotool's names,
// separated by spaces) there; false when the focus did not come in 20 s.
bool PressKeys(const VirtualDisplay& display, const std::string& window, const std::string& keys);
// Polls the file until it holds `text` or 40 s have passed.
bool WaitForLine(const std::string& path, const std::string& text);

}  // namespace desktoptest
