// SPDX-License-Identifier: GPL-2.0-or-later
// Graphics start, the colour scheme, the standard palette, the retrace wait
// and the small integer helpers every screen uses.
#pragma once

#include <cstdint>
#include <string>

struct ColourSchemeRecord {
    uint8_t Background;
    uint8_t ItemText;
    uint8_t ItemShadow;
    uint8_t SelText;
    uint8_t SelShadow;
    uint8_t TitleText;
    uint8_t TitleShadow;
    uint8_t BevelLight;
    uint8_t BevelDark;
};

// The scheme the program passes to StartGraphics.
constexpr ColourSchemeRecord ProgramColourScheme = {11, 15, 14, 6, 14, 12, 14, 15, 14};

extern ColourSchemeRecord ColourScheme;
extern bool GraphicsStarted;

// The line written to the text screen when the graphics cannot start.
extern const char* const GraphicsFailureMessage;

// Opens the 640 x 480 screen with `scheme`; false, with the message written,
// when the graphics cannot start.
bool StartGraphics(const ColourSchemeRecord& scheme);
// Loads the sixteen colours of the standard palette into the colour registers.
void SetStandardPalette();
// Waits for the next frame of the display.
void WaitRetrace();
// The larger of two numbers.
int32_t Max(int32_t a, int32_t b);
// The smaller of two numbers.
int32_t Min(int32_t a, int32_t b);
