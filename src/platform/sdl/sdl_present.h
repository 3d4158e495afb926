// What the window shows: the screen's bytes with the palette applied and the
// mouse cursor on top. The image is rendered again only when something it is
// made of has changed, so an idle program does not redraw 60 times a second.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/input_state.h"
#include "platform/screen.h"

namespace platform {

class SdlFrameSource {
public:
    SdlFrameSource();
    // The presented image may differ from the last one rendered: true, with
    // the first and last rows that may differ.
    bool Changed(int& firstRow, int& lastRow) const;
    // Renders the presented image (640 * 480 ARGB values) and remembers
    // what it was made of.
    const uint32_t* Render();

private:
    std::vector<uint32_t> argb_;
    std::unique_ptr<Screen> shown_;  // the screen as last rendered
    MouseDevice mouse_{};
    bool valid_ = false;
};

}  // namespace platform
