// SPDX-License-Identifier: GPL-2.0-or-later
#include "screens/screen_text.h"

#include <cstring>

#include "core/credits.h"
#include "platform/screen.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"

namespace {
// The credit text starts this far right of the mark's corner: the mark is
// nine pixels wide, three more keep it apart from the first letter.
constexpr int16_t CreditTextOffset = 12;
}  // namespace

void PutText(int16_t x, int16_t y, const std::string& text, uint8_t colour) {
    MouseCursor(CursorHide);
    platform::SetDrawColour(colour);
    platform::DrawText(x, y, text);
    MouseCursor(CursorShow);
}

void PutShadowText(int16_t x, int16_t y, const std::string& text, uint8_t shadow, uint8_t colour) {
    PutText(x + 1, y + 1, text, shadow);
    PutText(x, y, text, colour);
}

void DrawCreditLine(int16_t x, int16_t y, uint8_t colour) {
    platform::SetTextSize(1);
    DrawCreditMark(x, y, colour);
    PutText(x + CreditTextOffset, y, CreditLine, colour);
}

int16_t CreditLineWidth() {
    return static_cast<int16_t>(CreditTextOffset + 8 * std::strlen(CreditLine));
}
