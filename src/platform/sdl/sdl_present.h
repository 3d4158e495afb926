// What the window shows: the screen's bytes with the palette applied and the
// mouse cursor on top. The image is rendered again only when something it is
// made of has changed, so an idle program does not redraw 60 times a second,
// and then only the rows that changed are converted and shown.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/input_state.h"
#include "platform/screen.h"

namespace platform {

// Rows first..last of the screen, both included.
struct RowRun {
    int first;
    int last;
};

class SdlFrameSource {
public:
    SdlFrameSource();
    // The presented image may differ from the last one rendered: true, with
    // the first and last rows that may differ.
    bool Changed(int& firstRow, int& lastRow) const;
    // Renders the presented image (640 * 480 ARGB values) and remembers
    // what it was made of. Only the rows that changed are converted.
    const uint32_t* Render();
    // The runs of rows the last Render changed, top to bottom; runs a few
    // rows apart are joined, so a window gets few, larger updates.
    const std::vector<RowRun>& ChangedRuns() const { return runs_; }

private:
    // Converts one row through the palette into argb_.
    void RenderRow(int y, const uint32_t* colours);
    void AddRun(int y);

    std::vector<uint32_t> argb_;
    std::unique_ptr<Screen> shown_;  // the screen as last rendered
    MouseDevice mouse_{};
    bool valid_ = false;
    std::vector<RowRun> runs_;
};

}  // namespace platform
