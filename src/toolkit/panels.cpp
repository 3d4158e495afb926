// SPDX-License-Identifier: GPL-2.0-or-later
// The small drawing helpers of every screen: bevelled frames, filled boxes,
// text strips, clearing the screen and the credit mark. Each hides the mouse
// cursor while it draws, in the nested pairs of the cursor bookkeeping.
#include "toolkit/panels.h"

#include "toolkit/graphics.h"

#include <string>

#include "platform/screen.h"
#include "toolkit/mouse.h"

void DrawBevel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool sunken) {
    uint8_t upperLeft = sunken ? ColourScheme.BevelDark : ColourScheme.BevelLight;
    uint8_t lowerRight = sunken ? ColourScheme.BevelLight : ColourScheme.BevelDark;
    MouseCursor(CursorHide);
    // Left and top edge first, so the corners (x2, y1) and (x1, y2) end in
    // the colour of the right and bottom edges.
    platform::SetDrawColour(upperLeft);
    platform::MoveTo(x1, y2);
    platform::LineTo(x1, y1);
    platform::LineTo(x2, y1);
    platform::SetDrawColour(lowerRight);
    platform::LineTo(x2, y2);
    platform::LineTo(x1, y2);
    MouseCursor(CursorShow);
}

void DrawThickBevel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool sunken) {
    for (int16_t i = 0; i <= 3; ++i) {
        DrawBevel(static_cast<int16_t>(x1 + i), static_cast<int16_t>(y1 + i),
                  static_cast<int16_t>(x2 - i), static_cast<int16_t>(y2 - i), sunken);
    }
}

void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    platform::SetFillColour(colour);
    MouseCursor(CursorHide);
    platform::FillBar(x1, y1, x2, y2);
    MouseCursor(CursorShow);
}

void TextInBox(int16_t x, int16_t y, const std::string& text, uint8_t colour) {
    int n = static_cast<int>(text.size());
    FillBox(x, y, static_cast<int16_t>(x + 8 * n), static_cast<int16_t>(y + 6), 0);
    platform::SetDrawColour(colour);
    platform::SetTextSize(1);
    MouseCursor(CursorHide);
    platform::DrawText(x, y, text);
    MouseCursor(CursorShow);
}

void ClearScreen(uint8_t colour) {
    MouseCursor(CursorHide);
    ColourScheme.Background = colour;
    platform::SetBackgroundColour(colour);
    platform::ClearDevice();
    MouseCursor(CursorShow);
}

void DrawCreditMark(int16_t x, int16_t y, uint8_t colour) {
    MouseCursor(CursorHide);
    platform::SetDrawColour(colour);
    platform::DrawCircle(x + 3, y + 3, 4);
    platform::DrawCircle(x + 3, y + 3, 2);
    // A short black stroke opens the inner circle on its right side.
    platform::SetDrawColour(0);
    platform::DrawLine(x + 5, y + 2, x + 5, y + 4);
    MouseCursor(CursorShow);
}
