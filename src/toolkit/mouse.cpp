// SPDX-License-Identifier: GPL-2.0-or-later
// The int 33h mouse driver calls and the cursor that drawing code hides and
// shows in nested pairs.
#include "toolkit/mouse.h"

#include <algorithm>

#include "platform/devices.h"
#include "platform/screen.h"
#include "toolkit/graphics.h"

bool MousePresent = false;
bool MouseActive = false;
uint8_t HideDepth = 255;

namespace {

// Each step of a glide is shown for this long, so a glide across the whole
// screen stays visible and still takes no more than about a tenth of a second.
constexpr int64_t GlideStepMicroseconds = 150;

// The last column and row of the screen, the cursor's full range.
constexpr int LastColumn = platform::ScreenWidth - 1;
constexpr int LastRow = platform::ScreenHeight - 1;

// The cursor's limits as last set, so a glide aims at a point it can reach.
int rangeX1 = 0, rangeY1 = 0, rangeX2 = LastColumn, rangeY2 = LastRow;

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

bool MouseReset() {
    rangeX1 = 0;
    rangeY1 = 0;
    rangeX2 = LastColumn;
    rangeY2 = LastRow;
    return platform::MouseReset();
}

void MouseCursor(uint8_t mode) {
    switch (mode) {
    case CursorOn:
        if (!MousePresent) {
            MouseActive = false;
        } else if (!MouseActive) {
            platform::MouseShow();
            MouseActive = true;
            HideDepth = 0;
        }
        break;
    case CursorOff:
        if (MouseActive) {
            platform::MouseHide();
            MouseActive = false;
            HideDepth = 255;
        }
        break;
    case CursorHide:
        if (MouseActive) {
            platform::MouseHide();
            MouseActive = false;
        }
        HideDepth = static_cast<uint8_t>(Min(255, HideDepth + 1));
        break;
    case CursorShow:
        HideDepth = static_cast<uint8_t>(Max(0, HideDepth - 1));
        if (HideDepth == 0 && !MouseActive) {
            platform::MouseShow();
            MouseActive = true;
        }
        break;
    default:
        break;
    }
}

void MouseSetPos(int16_t x, int16_t y) { platform::MouseSetPosition(x, y); }

void MouseGetState(uint16_t& x, uint16_t& y, uint16_t& buttons) {
    int mx = 0, my = 0, mb = 0;
    platform::MouseGetState(mx, my, mb);
    x = static_cast<uint16_t>(mx);
    y = static_cast<uint16_t>(my);
    buttons = static_cast<uint16_t>(mb);
}

void MouseSetRange(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    platform::MouseHorizontalLimits(x1, x2);
    platform::MouseVerticalLimits(y1, y2);
    rangeX1 = std::min<int>(x1, x2);
    rangeX2 = std::max<int>(x1, x2);
    rangeY1 = std::min<int>(y1, y2);
    rangeY2 = std::max<int>(y1, y2);
}

void MouseFullRange() { MouseSetRange(0, 0, LastColumn, LastRow); }

uint16_t MouseButtons() {
    uint16_t x, y, buttons;
    MouseGetState(x, y, buttons);
    return buttons;
}

uint16_t MouseX() {
    uint16_t x, y, buttons;
    MouseGetState(x, y, buttons);
    return x;
}

uint16_t MouseY() {
    uint16_t x, y, buttons;
    MouseGetState(x, y, buttons);
    return y;
}

bool MouseButtonDown() { return MousePresent && MouseButtons() != 0; }

// One pixel per step on each axis that still differs: diagonally first,
// straight at the end. A target outside the cursor's limits is replaced by
// the nearest point inside them, and a cursor that stops moving ends the
// glide, so the glide always ends.
void MouseGlideTo(int16_t x, int16_t y) {
    if (!MouseActive) return;
    int tx = std::clamp<int>(x, rangeX1, rangeX2);
    int ty = std::clamp<int>(y, rangeY1, rangeY2);
    int px = -1, py = -1;
    for (;;) {
        uint16_t ux, uy, buttons;
        MouseGetState(ux, uy, buttons);
        int cx = ux, cy = uy;
        if ((cx == tx && cy == ty) || (cx == px && cy == py)) return;
        px = cx;
        py = cy;
        MouseSetPos(static_cast<int16_t>(cx + Sign(tx - cx)), static_cast<int16_t>(cy + Sign(ty - cy)));
        platform::SleepMicroseconds(GlideStepMicroseconds);
    }
}
