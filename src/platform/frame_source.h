// SPDX-License-Identifier: GPL-2.0-or-later
// What a window shows: the screen's bytes with the palette applied and the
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

class FrameSource {
public:
    FrameSource();
    // The presented image differs from the last one rendered: true, with
    // the first and last rows Render will convert. A palette change counts
    // only where a row shows a colour that changed, a cursor move only on
    // the rows the cursor covered and covers.
    bool Changed(int& firstRow, int& lastRow) const;
    // Renders the presented image (640 * 480 ARGB values) and remembers
    // what it was made of. Only the rows that changed are converted: rows
    // whose bytes changed, rows showing a colour that changed, and the rows
    // of the cursor when it moved, appeared or went.
    const uint32_t* Render();
    // The runs of rows the last Render changed, top to bottom; runs a few
    // rows apart are joined, so a window gets few, larger updates.
    const std::vector<RowRun>& ChangedRuns() const { return runs_; }

private:
    // Up to this many changed colours are looked for by compares, more
    // through a table.
    static constexpr int FewColours = 4;
    // What changed since the last render that can change rows whose bytes
    // stayed: presented colours and the cursor.
    struct Changes {
        bool everything;             // nothing rendered yet
        bool colours;                // some index shows another colour
        uint8_t colourChanged[256];  // 1 where index i shows another colour
        // The indices 0..15 that show another colour, when there are at
        // most FewColours (a palette ramp changes one); else fewCount is 0.
        int fewCount;
        uint8_t few[FewColours];
        RowRun oldCursor, newCursor; // rows to render for the cursor, may be empty
    };
    // Compares the palette's colours and the cursor with the last render's.
    void FindChanges(Changes& changes) const;
    // Row y of the presented image differs from the last one rendered.
    bool RowChanged(const Changes& changes, int y) const;
    // The row shows an index whose colour changed.
    static bool ShowsChangedColour(const Changes& changes, const uint8_t* row);
    // Converts one row through the palette into argb_.
    void RenderRow(int y, const uint32_t* colours);
    // Adds row y to the runs (rows come top to bottom).
    void AddRun(int y);

    std::vector<uint32_t> argb_;
    std::unique_ptr<Screen> shown_;  // the screen as last rendered
    MouseDevice mouse_{};
    bool valid_ = false;
    std::vector<RowRun> runs_;
};

}  // namespace platform
