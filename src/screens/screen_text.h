// SPDX-License-Identifier: GPL-2.0-or-later
// Small drawing helpers shared by the setup screen and the dialogs.
#pragma once

#include <cstdint>
#include <string>

// Draws `text` in the current text size with its upper left corner at (x, y).
void PutText(int16_t x, int16_t y, const std::string& text, uint8_t colour);
// The same text twice: the shadow one pixel right and down, then the text.
void PutShadowText(int16_t x, int16_t y, const std::string& text, uint8_t shadow, uint8_t colour);
// The credit mark followed by the credit line at size 1, the mark's corner at (x, y).
void DrawCreditLine(int16_t x, int16_t y, uint8_t colour);
// Width in pixels of DrawCreditLine's drawing.
int16_t CreditLineWidth();
