// SPDX-License-Identifier: GPL-2.0-or-later
// Change detection and rendering of the presented image.
#include "platform/frame_source.h"

#include <algorithm>
#include <cstring>

#include "platform/presented.h"

namespace platform {

namespace {

// Runs of changed rows at most this many unchanged rows apart are shown as
// one: each update of a window costs a request to the display.
constexpr int JoinedGapRows = 8;
// More runs than this and the rest of the frame goes as one.
constexpr size_t LargestRunCount = 16;
constexpr RowRun NoRows{0, -1};

bool Holds(RowRun run, int y) { return run.first <= y && y <= run.last; }

// The rows a shown cursor covers, cut at the screen's edges.
RowRun CursorRows(const MouseDevice& mouse) {
    if (!mouse.cursorShown) return NoRows;
    int tip = std::clamp(mouse.y, -CursorHeight, ScreenHeight);
    return {std::max(tip, 0), std::min(tip + CursorHeight - 1, ScreenHeight - 1)};
}

// The row holds an index marked in `marked`. Looked at a block at a time:
// a block without a branch goes fast, and a row showing the colour is
// usually known after its first blocks.
bool ShowsAnyMarked(const uint8_t* row, const uint8_t* marked) {
    constexpr int Block = 64;
    static_assert(ScreenWidth % Block == 0);
    for (int start = 0; start < ScreenWidth; start += Block) {
        uint8_t hit = 0;
        for (int x = start; x < start + Block; ++x) hit = static_cast<uint8_t>(hit | marked[row[x]]);
        if (hit) return true;
    }
    return false;
}

// The row holds `index`; `above15` tells whether it holds an index above
// 15 too. Compares without a table, in one pass: vector code.
bool ShowsIndex(const uint8_t* row, uint8_t index, bool& above15) {
    constexpr int Block = 128;
    static_assert(ScreenWidth % Block == 0);
    uint8_t all = 0;
    for (int start = 0; start < ScreenWidth; start += Block) {
        uint8_t hit = 0;
        for (int x = start; x < start + Block; ++x) {
            hit = static_cast<uint8_t>(hit | (row[x] == index));
            all = static_cast<uint8_t>(all | row[x]);
        }
        if (hit) return true;
    }
    above15 = above15 || all > 15;
    return false;
}

}  // namespace

FrameSource::FrameSource()
    : argb_(static_cast<size_t>(ScreenWidth) * ScreenHeight), shown_(std::make_unique<Screen>()) {
    runs_.reserve(LargestRunCount);
}

void FrameSource::FindChanges(Changes& changes) const {
    const Screen& now = TheScreen();
    changes.everything = !valid_;
    changes.colours = false;
    // Only the pixels and the two palette stages make the image; the drawing
    // state of the library does not. The colours are compared as shown, so
    // a register set to what it held, or one no entry shows, costs nothing.
    if (std::memcmp(now.paletteEntry, shown_->paletteEntry, sizeof now.paletteEntry) != 0 ||
        std::memcmp(now.registers, shown_->registers, sizeof now.registers) != 0) {
        for (int i = 0; i < 256; ++i) {
            auto index = static_cast<uint8_t>(i);
            bool differs = PresentedColour(now, index) != PresentedColour(*shown_, index);
            changes.colourChanged[i] = differs ? 1 : 0;
            changes.colours = changes.colours || differs;
        }
    }
    changes.fewCount = 0;
    if (changes.colours) {
        for (int i = 0; i < ColourCount; ++i) {
            if (!changes.colourChanged[i]) continue;
            if (changes.fewCount == FewColours) {
                changes.fewCount = 0;
                break;
            }
            changes.few[changes.fewCount++] = static_cast<uint8_t>(i);
        }
    }
    const MouseDevice& mouse = Mouse();
    bool cursorMoved = mouse.cursorShown != mouse_.cursorShown ||
                       (mouse.cursorShown && (mouse.x != mouse_.x || mouse.y != mouse_.y));
    // The old cursor's rows are rendered again to take it away, the new
    // one's to draw it.
    changes.oldCursor = cursorMoved ? CursorRows(mouse_) : NoRows;
    changes.newCursor = cursorMoved ? CursorRows(mouse) : NoRows;
}

bool FrameSource::RowChanged(const Changes& changes, int y) const {
    const uint8_t* row = TheScreen().pixels[y];
    return changes.everything || Holds(changes.oldCursor, y) || Holds(changes.newCursor, y) ||
           std::memcmp(row, shown_->pixels[y], ScreenWidth) != 0 ||
           (changes.colours && ShowsChangedColour(changes, row));
}

bool FrameSource::ShowsChangedColour(const Changes& changes, const uint8_t* row) {
    // Indices above 15 are not among the few; a row holding one is looked
    // at through the table.
    if (changes.fewCount > 0) {
        bool above15 = false;
        for (int i = 0; i < changes.fewCount; ++i)
            if (ShowsIndex(row, changes.few[i], above15)) return true;
        if (!above15) return false;
    }
    return ShowsAnyMarked(row, changes.colourChanged);
}

bool FrameSource::Changed(int& firstRow, int& lastRow) const {
    Changes changes;
    FindChanges(changes);
    firstRow = 0;
    lastRow = ScreenHeight - 1;
    while (firstRow <= lastRow && !RowChanged(changes, firstRow)) ++firstRow;
    if (firstRow > lastRow) return false;
    while (!RowChanged(changes, lastRow)) --lastRow;
    return true;
}

void FrameSource::RenderRow(int y, const uint32_t* colours) {
    const uint8_t* in = TheScreen().pixels[y];
    uint32_t* out = argb_.data() + static_cast<size_t>(y) * ScreenWidth;
    for (int x = 0; x < ScreenWidth; ++x) out[x] = colours[in[x]];
}

void FrameSource::AddRun(int y) {
    if (!runs_.empty() && (y - runs_.back().last - 1 <= JoinedGapRows || runs_.size() == LargestRunCount)) {
        runs_.back().last = y;
        return;
    }
    runs_.push_back({y, y});
}

const uint32_t* FrameSource::Render() {
    const Screen& now = TheScreen();
    const MouseDevice& mouse = Mouse();
    Changes changes;
    FindChanges(changes);
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = PresentedColour(now, static_cast<uint8_t>(i));
    runs_.clear();
    for (int y = 0; y < ScreenHeight; ++y) {
        if (!RowChanged(changes, y)) continue;
        RenderRow(y, colours);
        std::memcpy(shown_->pixels[y], now.pixels[y], sizeof now.pixels[y]);
        AddRun(y);
    }
    // Drawn again where it stood, too: rows rendered under it lost it.
    if (mouse.cursorShown) DrawCursorOverlay(argb_.data(), mouse.x, mouse.y);
    std::memcpy(shown_->paletteEntry, now.paletteEntry, sizeof now.paletteEntry);
    std::memcpy(shown_->registers, now.registers, sizeof now.registers);
    mouse_ = mouse;
    valid_ = true;
    return argb_.data();
}

}  // namespace platform
