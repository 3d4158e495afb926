// SPDX-License-Identifier: GPL-2.0-or-later
#include "virtual_display.h"

#include "support/fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace desktoptest {

namespace {

// Generous: a machine under load may take seconds to map and move windows.
constexpr int GeometryPolls = 400;
// 400 polls of 50,000 µs add up to 20 s of sleep, and the loops that run to 2 * GeometryPolls
// sleep for 40 s; the time the polled commands take comes on top.
constexpr useconds_t GeometryPollMicroseconds = 50000;

bool OnPath(const char* tool) {
    std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

}  // namespace

// Only the exact word "required" counts; unset or any other value leaves the tests free to skip.
bool Required() {
    const char* required = std::getenv("BOOMVALE_DESKTOP_TESTS");
    return required && std::strcmp(required, "required") == 0;
}

std::string MissingTools(bool windowManager) {
    for (const char* tool : {"Xvfb", "xdotool"})
        if (!OnPath(tool)) return std::string(tool) + " is not installed";
    if (windowManager && !OnPath("openbox")) return "openbox is not installed";
    return "";
}

// Blocks until Xvfb has written its display number or has closed the pipe. When the pipe or the
// server fails, name_ stays empty and Running() is false, so callers check that before going on.
VirtualDisplay::VirtualDisplay(int width, int height, bool windowManager) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The child inherits the pipe's write end through fork and exec under the same number, so the
    // number can be handed over as text.
    std::string fd = std::to_string(pipeFds[1]);
    pid_ = fork();
    if (pid_ == 0) {
        close(pipeFds[0]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // Xvfb picks a free display number and writes it to the pipe.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        // Reached only when execlp fails. _exit skips the exit handlers and the buffered output
        // copied from the test process, which would otherwise be written twice.
        _exit(127);
    }
    // With the parent's copy of the write end still open, the read below would never see the end
    // of the pipe if Xvfb died without a word, and would hang.
    close(pipeFds[1]);
    std::string number;
    char c;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(pipeFds[0]);
    if (!number.empty()) name_ = ":" + number;
    if (windowManager && !name_.empty()) StartWindowManager();
}

void VirtualDisplay::StartWindowManager() {
    managerPid_ = fork();
    if (managerPid_ == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // Set after the fork, so the test process keeps its own DISPLAY.
        setenv("DISPLAY", name_.c_str(), 1);
        execlp("openbox", "openbox", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The manager has taken over once it names itself on the root window.
    for (int poll = 0; poll < 2 * GeometryPolls; ++poll) {
        if (OnDisplay(*this, "xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos)
            return;
        usleep(GeometryPollMicroseconds);
    }
}

void VirtualDisplay::KillServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    // Running() turns false, and the destructor won't signal a process number that may by now
    // belong to another process.
    pid_ = -1;
}

// The manager goes first, while its server may still be up, and also after KillServer(). Each
// waitpid collects the child so that no zombie stays.
VirtualDisplay::~VirtualDisplay() {
    if (managerPid_ > 0) {
        kill(managerPid_, SIGTERM);
        waitpid(managerPid_, nullptr, 0);
    }
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

// The shell parses the command unquoted, so pipes work, but DISPLAY then reaches only the first
// program of a pipeline. The exit status is dropped: a failure shows only as empty or partial
// output.
std::string OnDisplay(const VirtualDisplay& display, const std::string& command) {
    std::string full = "DISPLAY=" + display.Name() + " " + command + " 2>/dev/null";
    std::FILE* pipe = popen(full.c_str(), "r");
    if (!pipe) return "";
    std::string out;
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// The title is a regular expression anchored at both ends, so "BoomVale" does not match "Replay -
// game.bvr - BoomVale". It sits in single quotes and must hold none itself. Of several matches the
// first is taken.
std::string FindWindow(const VirtualDisplay& display, const std::string& title) {
    std::string out = OnDisplay(display, "timeout 30 xdotool search --sync --name '^" + title + "$'");
    std::istringstream lines(out);
    std::string window;
    std::getline(lines, window);
    return window;
}

// Reads lines of NAME=value: "WIDTH=1280" has its '=' at 5, and the number starts at 6. Fields
// that are not printed keep their -1, so a failed command never looks like a real size.
Geometry WindowGeometry(const VirtualDisplay& display, const std::string& window) {
    std::istringstream lines(OnDisplay(display, "xdotool getwindowgeometry --shell " + window));
    Geometry g;
    std::string line;
    while (std::getline(lines, line)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string name = line.substr(0, eq);
        int value = std::atoi(line.c_str() + eq + 1);
        if (name == "X") g.x = value;
        if (name == "Y") g.y = value;
        if (name == "WIDTH") g.width = value;
        if (name == "HEIGHT") g.height = value;
    }
    return g;
}

Geometry WaitForSize(const VirtualDisplay& display, const std::string& window, int width, int height) {
    Geometry g;
    for (int poll = 0; poll < GeometryPolls; ++poll) {
        g = WindowGeometry(display, window);
        if (g.width == width && g.height == height) break;
        usleep(GeometryPollMicroseconds);
    }
    return g;
}

// True means that the window had the focus and the keys were sent, not that the game has acted on
// them; callers wait for the effect themselves.
bool PressKeys(const VirtualDisplay& display, const std::string& window, const std::string& keys) {
    // A window manager gives the focus once it manages the window; until
    // then a request may be ignored, and keys would go elsewhere.
    for (int poll = 0; poll < GeometryPolls; ++poll) {
        OnDisplay(display, "xdotool windowactivate " + window + " windowfocus " + window);
        std::string focused = OnDisplay(display, "xdotool getwindowfocus");
        if (focused.substr(0, focused.find('\n')) == window) {
            // "Down Return" becomes "xdotool key Down key Return", one process pressing in order;
            // "alt+Return" has no space and stays one chord.
            std::string command = "xdotool";
            std::istringstream names(keys);
            std::string name;
            while (names >> name) command += " key " + name;
            OnDisplay(display, command);
            return true;
        }
        usleep(GeometryPollMicroseconds);
    }
    return false;
}

// Opens the file afresh at each poll, so it may appear or grow meanwhile. The text may stand
// anywhere, even within a line.
bool WaitForLine(const std::string& path, const std::string& text) {
    for (int poll = 0; poll < 2 * GeometryPolls; ++poll) {
        std::ifstream in(path);
        std::stringstream content;
        content << in.rdbuf();
        if (content.str().find(text) != std::string::npos) return true;
        usleep(GeometryPollMicroseconds);
    }
    return false;
}

std::map<std::string, std::string> WindowEnvironment(const VirtualDisplay& display) {
    // The games a window keeps go into the test files, not the tester's home.
    return {{"DISPLAY", display.Name()}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""},
            {"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0"},
            {"XDG_STATE_HOME", testsupport::TestFolderRoot() + "/window-state"}};
}

}  // namespace desktoptest
