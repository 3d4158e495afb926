// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/sdl_message_box.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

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

// SDL's box on X breaks lines only at line ends, and a message of one long
// line would make a box wider than the screen: the words are put on lines
// of at most this many characters (a longer word keeps a line of its own).
constexpr size_t BoxLineLength = 60;

std::string WrappedForBox(const std::string& message) {
    std::string wrapped, word;
    size_t lineLength = 0;
    auto put = [&] {
        if (word.empty()) return;
        if (lineLength > 0 && lineLength + 1 + word.size() > BoxLineLength) {
            wrapped += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            wrapped += ' ';
            ++lineLength;
        }
        wrapped += word;
        lineLength += word.size();
        word.clear();
    };
    for (char c : message) {
        if (c == ' ' || c == '\n') {
            put();
            if (c == '\n') wrapped += '\n', lineLength = 0;
        } else {
            word += c;
        }
    }
    put();
    return wrapped;
}

}  // namespace

void ShowSdlStartNotice(StartNoticeKind kind, const std::string& message) {
    if (!DisplayForBox()) return;
    Uint32 flags = kind == StartNoticeError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    // A box that cannot be shown (the display went away) leaves the line on
    // the standard error, which the caller has written already.
    SDL_ShowSimpleMessageBox(flags, BoxTitle, WrappedForBox(message).c_str(), nullptr);
}

}  // namespace platform
