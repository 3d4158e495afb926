// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/sdl_display_loss.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/regular_file.h"

namespace platform {

namespace {

std::atomic<bool> lost{false};

// Xlib calls this first, with the connection already unusable: no X call
// here. DisplayString only reads the name the connection was opened with.
int NoteLostDisplay(Display* display) {
    if (!lost.exchange(true)) {
        const char* name = display ? DisplayString(display) : nullptr;
        std::fprintf(stderr, "boomvale: the connection to the display \"%s\" was lost; the game ends\n",
                     EscapedText(name ? name : "").c_str());
    }
    return 0;
}

// Called where Xlib would exit: returning leaves the connection marked as
// broken, and Xlib's calls on it return at once from then on.
void KeepRunning(Display* display, void*) { NoteLostDisplay(display); }

}  // namespace

void WatchDisplayConnection(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    XSetIOErrorHandler(NoteLostDisplay);
    XSetIOErrorExitHandler(info.info.x11.display, KeepRunning, nullptr);
}

bool DisplayLost() { return lost.load(); }

}  // namespace platform
