// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/sdl_message_box.h"

#include <SDL.h>

#include <cstdlib>

namespace platform {

namespace {

const char* const BoxTitle = "BoomVale";

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// A display to show the box on, and no driver that shows nothing asked for
// (the tests run the window backend on SDL's dummy driver).
bool DisplayForBox() {
    if (!Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    std::string asked = driver ? driver : "";
    return asked.find("dummy") == std::string::npos && asked.find("offscreen") == std::string::npos;
}

}  // namespace

void ShowSdlStartNotice(StartNoticeKind kind, const std::string& message) {
    if (!DisplayForBox()) return;
    Uint32 flags = kind == StartNoticeError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    // A box that cannot be shown (the display went away) leaves the line on
    // the standard error, which the caller has written already.
    SDL_ShowSimpleMessageBox(flags, BoxTitle, message.c_str(), nullptr);
}

}  // namespace platform
