// SPDX-License-Identifier: GPL-2.0-or-later
// The screen as the pages last got it, and the records of what changed.
#include "platform/host/screen_mirror.h"

#include <cstring>

#include "platform/host/host_protocol.h"

namespace platform::host {

// The pixels are not initialised here; Whole fills them before it sets valid_, and Update compares
// against them only after that.
ScreenMirror::ScreenMirror() : pixels_(new uint8_t[ScreenHeight][ScreenWidth]) {}

ScreenMirror::Colours ScreenMirror::ShownColours(const Screen& screen) {
    Colours colours;
    for (int i = 0; i < ColourCount; ++i)
        colours[static_cast<size_t>(i)] = PresentedColour(screen, static_cast<uint8_t>(i));
    return colours;
}

// Gives an empty string when nothing changed.
std::string ScreenMirror::Update(const Screen& screen, const MouseDevice& mouse) {
    if (!valid_) return Whole(screen, mouse);
    std::string out;
    Colours colours = ShownColours(screen);
    if (colours != colours_) {
        AppendPalette(out, screen);
        colours_ = colours;
    }
    // Runs of changed rows, each one record.
    int first = -1;
    // Goes one step past the last row, which counts as unchanged, to end a run that reaches the
    // bottom. If rows 5 to 7 changed, first is 5 and y = 8 writes one record of 3 rows.
    for (int y = 0; y <= ScreenHeight; ++y) {
        auto row = static_cast<size_t>(y);
        bool changed = y < ScreenHeight &&
                       std::memcmp(pixels_[row], screen.pixels[row], ScreenWidth) != 0;
        if (changed && first < 0) first = y;
        if (!changed && first >= 0) {
            AppendRows(out, screen.pixels, first, y - first);
            std::memcpy(pixels_[static_cast<size_t>(first)], screen.pixels[first],
                        static_cast<size_t>(y - first) * ScreenWidth);
            first = -1;
        }
    }
    // Moves of a hidden cursor give no record; showing it again does, with its position at that
    // time.
    if (mouse.cursorShown != cursorShown_ ||
        (mouse.cursorShown && (mouse.x != cursorX_ || mouse.y != cursorY_))) {
        AppendCursor(out, mouse.x, mouse.y, mouse.cursorShown);
        cursorX_ = mouse.x;
        cursorY_ = mouse.y;
        cursorShown_ = mouse.cursorShown;
    }
    return out;
}

// Also brings the mirror up to this screen, so the next Update leaves out whatever changed before
// this call. Pages that follow by updates need theirs made before a Whole meant for another page.
std::string ScreenMirror::Whole(const Screen& screen, const MouseDevice& mouse) {
    std::string out;
    AppendHello(out);
    AppendPalette(out, screen);
    AppendRows(out, screen.pixels, 0, ScreenHeight);
    AppendCursor(out, mouse.x, mouse.y, mouse.cursorShown);
    std::memcpy(pixels_.get(), screen.pixels, sizeof screen.pixels);
    colours_ = ShownColours(screen);
    cursorX_ = mouse.x;
    cursorY_ = mouse.y;
    cursorShown_ = mouse.cursorShown;
    valid_ = true;
    return out;
}

}  // namespace platform::host
