// SPDX-License-Identifier: GPL-2.0-or-later
// The VGA screen of the old PC as plain data: 640 x 480 colour indices, the
// sixteen palette entries, the sixteen colour registers of 64 levels, and the
// BGI-style drawing operations the game uses. Drawing changes bytes only; the
// palette is applied when a backend presents the frame.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
constexpr int ColourCount = 16;

enum WriteMode : uint8_t { WriteCopy = 0, WriteXor = 1 };

struct ColourRegister {
    uint8_t red, green, blue;  // 0..63 each
};

struct Screen {
    uint8_t pixels[ScreenHeight][ScreenWidth];  // colour indices 0..15
    uint8_t paletteEntry[ColourCount];          // index -> colour register, as shown
    uint8_t programmedEntry[ColourCount];       // as SetPaletteEntry left them
    ColourRegister registers[ColourCount];
    // Drawing state of the library.
    uint8_t drawColour;
    uint8_t fillColour;
    uint8_t writeMode;
    uint8_t textSize;  // 1 or 2
    int currentX, currentY;
};

// The one screen of the program.
Screen& TheScreen();

// Brings the screen into its power-on state: all pixels 0, palette entry i
// showing register i, every register black, colour 15, copy mode, size 1.
void ResetScreen();

// Palette: entry `index` shows colour register `reg`.
void SetPaletteEntry(int index, int reg);
// Red, green and blue (0..63) of colour register `reg`.
void SetColourRegister(int reg, int red, int green, int blue);
// What colour register `reg` holds.
ColourRegister GetColourRegister(int reg);
// Pixel value 0 shows what colour index `colour` shows, now and after later
// changes of that colour's register. Colour 0 brings back the register that
// SetPaletteEntry last gave entry 0.
void SetBackgroundColour(int colour);

// The colour of lines, circles, pixels set by lines and text.
void SetDrawColour(int colour);
// The current drawing colour.
int GetDrawColour();
void SetFillColour(int colour);  // solid fill style in this colour
void SetWriteMode(WriteMode mode);  // XOR applies to lines only
void SetTextSize(int size);         // 1 or 2

// Both end points are drawn; a line whose ends coincide is one pixel.
void DrawLine(int x1, int y1, int x2, int y2);
// Moves the current point of LineTo.
void MoveTo(int x, int y);
void LineTo(int x, int y);  // draws, then moves the current point

// Outside the screen: setting does nothing, reading yields 0.
void PutPixel(int x, int y, int colour);
// The colour index at (x, y).
int GetPixel(int x, int y);

// Solid bar in the fill colour, both corners included, any corner order.
void FillBar(int x1, int y1, int x2, int y2);
// Outline of radius r about (x, y) in the drawing colour, square pixels.
void DrawCircle(int x, int y, int r);
// Fills, in the fill colour, the area that holds (x, y) and is bounded by
// pixels of the border colour (and the screen's edges).
void FloodFill(int x, int y, int border);
// Text in the 8 x 8 font at the text size; (x, y) is the upper left corner.
// Only the pixels of the letters are drawn, in the drawing colour. The text
// is in code page 437.
void DrawText(int x, int y, const std::string& text);
// Every pixel becomes 0.
void ClearDevice();

// The presented image: each pixel as 0xAARRGGBB, palette applied
// (a 6-bit level v becomes (v << 2) | (v >> 4)).
uint32_t PresentedColour(const Screen& screen, uint8_t index);
void RenderArgb(const Screen& screen, uint32_t* argb);  // 640 * 480 values

}  // namespace platform
