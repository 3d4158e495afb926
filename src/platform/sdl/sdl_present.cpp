// Change detection and rendering of the presented image.
#include "platform/sdl/sdl_present.h"

#include <cstring>

#include "platform/snapshot.h"

namespace platform {

SdlFrameSource::SdlFrameSource()
    : argb_(static_cast<size_t>(ScreenWidth) * ScreenHeight), shown_(std::make_unique<Screen>()) {}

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

const uint32_t* SdlFrameSource::Render() {
    RenderPresented(argb_.data());
    const Screen& now = TheScreen();
    std::memcpy(shown_->pixels, now.pixels, sizeof now.pixels);
    std::memcpy(shown_->paletteEntry, now.paletteEntry, sizeof now.paletteEntry);
    std::memcpy(shown_->registers, now.registers, sizeof now.registers);
    mouse_ = Mouse();
    valid_ = true;
    return argb_.data();
}

}  // namespace platform
