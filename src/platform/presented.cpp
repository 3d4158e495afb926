// SPDX-License-Identifier: GPL-2.0-or-later
// The presented image. The cursor is drawn only here, on the presented copy,
// so the screen's bytes stay the battlefield's data.
#include "platform/presented.h"

#include "platform/input_state.h"
#include "platform/screen.h"

namespace platform {

namespace {

// The pointer, tip at the top left: 'B' black outline, 'W' white, '.' clear.
const char* const CursorArt[CursorHeight] = {
    "B..........",
    "BB.........",
    "BWB........",
    "BWWB.......",
    "BWWWB......",
    "BWWWWB.....",
    "BWWWWWB....",
    "BWWWWWWB...",
    "BWWWWWWWB..",
    "BWWWWWWWWB.",
    "BWWWWWBBBBB",
    "BWWBWWB....",
    "BWB.BWWB...",
    "BB..BWWB...",
    "B....BWWB..",
    ".....BWWB..",
    "......BB...",
};

}  // namespace

void RenderPresented(uint32_t* argb) {
    RenderArgb(TheScreen(), argb);
    const MouseDevice& mouse = Mouse();
    if (mouse.cursorShown) DrawCursorOverlay(argb, mouse.x, mouse.y);
}

void DrawCursorOverlay(uint32_t* argb, int x, int y) {
    for (int row = 0; row < CursorHeight; ++row)
        for (int column = 0; column < CursorWidth; ++column) {
            char dot = CursorArt[row][column];
            if (dot == '.') continue;
            int64_t px = int64_t{x} + column, py = int64_t{y} + row;
            if (px < 0 || px >= ScreenWidth || py < 0 || py >= ScreenHeight) continue;
            argb[py * ScreenWidth + px] = dot == 'W' ? 0xFFFFFFFFu : 0xFF000000u;
        }
}

}  // namespace platform
