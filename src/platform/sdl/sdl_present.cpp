// Change detection and rendering of the presented image.
#include "platform/sdl/sdl_present.h"

#include <cstring>

#include "platform/snapshot.h"

namespace platform {

namespace {

// Runs of changed rows at most this many unchanged rows apart are shown as
// one: each update of a window costs a request to the display.
constexpr int JoinedGapRows = 8;
// More runs than this and the rest of the frame goes as one.
constexpr size_t LargestRunCount = 16;

}  // namespace

SdlFrameSource::SdlFrameSource()
    : argb_(static_cast<size_t>(ScreenWidth) * ScreenHeight), shown_(std::make_unique<Screen>()) {
    runs_.reserve(LargestRunCount);
}

bool SdlFrameSource::Changed(int& firstRow, int& lastRow) const {
    firstRow = 0;
    lastRow = ScreenHeight - 1;
    if (!valid_) return true;
    const Screen& now = TheScreen();
    const MouseDevice& mouse = Mouse();
    if (mouse.cursorShown != mouse_.cursorShown) return true;
    if (mouse.cursorShown && (mouse.x != mouse_.x || mouse.y != mouse_.y)) return true;
    // Only the pixels and the two palette stages make the image; the drawing
    // state of the library does not. A palette change shows everywhere.
    if (std::memcmp(now.paletteEntry, shown_->paletteEntry, sizeof now.paletteEntry) != 0 ||
        std::memcmp(now.registers, shown_->registers, sizeof now.registers) != 0) {
        return true;
    }
    auto rowDiffers = [&](int y) {
        return std::memcmp(now.pixels[y], shown_->pixels[y], sizeof now.pixels[y]) != 0;
    };
    while (firstRow <= lastRow && !rowDiffers(firstRow)) ++firstRow;
    if (firstRow > lastRow) return false;
    while (!rowDiffers(lastRow)) --lastRow;
    return true;
}

void SdlFrameSource::RenderRow(int y, const uint32_t* colours) {
    const uint8_t* in = TheScreen().pixels[y];
    uint32_t* out = argb_.data() + static_cast<size_t>(y) * ScreenWidth;
    for (int x = 0; x < ScreenWidth; ++x) out[x] = colours[in[x]];
}

void SdlFrameSource::AddRun(int y) {
    if (!runs_.empty() && (y - runs_.back().last - 1 <= JoinedGapRows || runs_.size() == LargestRunCount)) {
        runs_.back().last = y;
        return;
    }
    runs_.push_back({y, y});
}

const uint32_t* SdlFrameSource::Render() {
    const Screen& now = TheScreen();
    const MouseDevice& mouse = Mouse();
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = PresentedColour(now, static_cast<uint8_t>(i));
    // The palette or the cursor changes every row; otherwise the rows that
    // differ from the last rendered screen are all that changed (the
    // cursor stands where it stood and is drawn again over them).
    bool everything = !valid_ || mouse.cursorShown != mouse_.cursorShown ||
                      (mouse.cursorShown && (mouse.x != mouse_.x || mouse.y != mouse_.y)) ||
                      std::memcmp(now.paletteEntry, shown_->paletteEntry, sizeof now.paletteEntry) != 0 ||
                      std::memcmp(now.registers, shown_->registers, sizeof now.registers) != 0;
    runs_.clear();
    for (int y = 0; y < ScreenHeight; ++y) {
        if (!everything && std::memcmp(now.pixels[y], shown_->pixels[y], sizeof now.pixels[y]) == 0) continue;
        RenderRow(y, colours);
        std::memcpy(shown_->pixels[y], now.pixels[y], sizeof now.pixels[y]);
        AddRun(y);
    }
    if (mouse.cursorShown) DrawCursorOverlay(argb_.data(), mouse.x, mouse.y);
    std::memcpy(shown_->paletteEntry, now.paletteEntry, sizeof now.paletteEntry);
    std::memcpy(shown_->registers, now.registers, sizeof now.registers);
    mouse_ = mouse;
    valid_ = true;
    return argb_.data();
}

}  // namespace platform
