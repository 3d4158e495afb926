// SPDX-License-Identifier: GPL-2.0-or-later
// What the remote pages were last sent of the screen: its bytes, its shown
// colours and the cursor. Comparing the screen with it gives the records
// that bring a page up to date: only the rows whose bytes changed, the
// colours when one changed, the cursor when it moved, appeared or went.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/input_state.h"
#include "platform/screen.h"

namespace platform::host {

class ScreenMirror {
public:
    ScreenMirror();
    // The records that bring a page that has the last state sent up to
    // `screen` and `mouse`; empty when nothing changed. Remembers the state.
    std::string Update(const Screen& screen, const MouseDevice& mouse);
    // The records of the whole state, for a page that has nothing yet:
    // hello, colours, every row, cursor. Remembers the state.
    std::string Whole(const Screen& screen, const MouseDevice& mouse);

private:
    using Colours = std::array<uint32_t, ColourCount>;
    static Colours ShownColours(const Screen& screen);

    std::unique_ptr<uint8_t[][ScreenWidth]> pixels_;
    Colours colours_{};
    int cursorX_ = -1, cursorY_ = -1;
    bool cursorShown_ = false;
    bool valid_ = false;
};

}  // namespace platform::host
