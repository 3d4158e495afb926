// SPDX-License-Identifier: GPL-2.0-or-later
// The presented image: the screen's bytes with the palette applied and the
// mouse cursor drawn on top when the driver shows it. Every backend presents
// this image; the headless backend writes it as PNG.
#pragma once

#include <cstdint>

namespace platform {

// The mouse cursor covers this many columns right of its tip and rows down
// from it, the tip's own included.
constexpr int CursorWidth = 11;
constexpr int CursorHeight = 17;

// 640 * 480 values 0xAARRGGBB.
void RenderPresented(uint32_t* argb);
// Draws the mouse cursor with its tip at (x, y) into a presented image.
void DrawCursorOverlay(uint32_t* argb, int x, int y);

}  // namespace platform
