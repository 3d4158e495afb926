// SPDX-License-Identifier: GPL-2.0-or-later


#include "field/panel_text.h"

#include "platform/screen.h"
#include "toolkit/mouse.h"

// Draws the text between a cursor hide and its matching show; the draw colour stays at `colour`
// for whatever follows.
void WritePanelText(int x, int y, const std::string& text, uint8_t colour, int size) {
    MouseCursor(CursorHide);
    platform::SetDrawColour(colour);
    platform::SetTextSize(size);
    platform::DrawText(x, y, text);
    platform::SetTextSize(1);
    MouseCursor(CursorShow);
}
