// Graphics start, the colour scheme, the standard palette and the small
// drawing helpers every screen uses.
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

bool StartGraphics(const ColourSchemeRecord& scheme);
void SetStandardPalette();
void DrawBevel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool sunken);
void DrawThickBevel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool sunken);
void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void TextInBox(int16_t x, int16_t y, const std::string& text, uint8_t colour);
void ClearScreen(uint8_t colour);
void DrawCreditMark(int16_t x, int16_t y, uint8_t colour);
void WaitRetrace();
int32_t Max(int32_t a, int32_t b);
int32_t Min(int32_t a, int32_t b);
