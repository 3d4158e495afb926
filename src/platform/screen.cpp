// SPDX-License-Identifier: GPL-2.0-or-later
// The screen's drawing operations. Every operation works on the bytes of
// TheScreen() only and clips against its edges; coordinates may lie anywhere
// in the range of int, so positions are widened to 64 bits before any sum.
#include "platform/screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/font.h"

namespace platform {

namespace {

Screen theScreen;

using Wide = int64_t;
__extension__ typedef unsigned __int128 Huge;  // circle radii up to 2^31 squared

bool OnScreen(Wide x, Wide y) {
    return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight;
}

// Colours are kept to the sixteen indices so every byte stays a valid index.
uint8_t ColourIndex(int colour) { return static_cast<uint8_t>(colour & (ColourCount - 1)); }

void PlotCopy(Wide x, Wide y, uint8_t colour) {
    if (OnScreen(x, y)) theScreen.pixels[y][x] = colour;
}

// step * minor / major as quotient and remainder, exact for any int line:
// step and minor are below 2^32, so their product fits in 64 bits unsigned.
struct Ratio {
    uint64_t quotient, remainder;
};
Ratio StepRatio(uint64_t step, uint64_t minor, uint64_t major) {
    uint64_t product = step * minor;
    return Ratio{product / major, product % major};
}

Wide ClampWide(Wide v, Wide lo, Wide hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

Screen& TheScreen() { return theScreen; }

void ResetScreen() {
    std::memset(theScreen.pixels, 0, sizeof theScreen.pixels);
    for (int i = 0; i < ColourCount; ++i) {
        theScreen.paletteEntry[i] = static_cast<uint8_t>(i);
        theScreen.programmedEntry[i] = static_cast<uint8_t>(i);
        theScreen.registers[i] = ColourRegister{0, 0, 0};
    }
    theScreen.drawColour = 15;
    theScreen.fillColour = 15;
    theScreen.writeMode = WriteCopy;
    theScreen.textSize = 1;
    theScreen.currentX = 0;
    theScreen.currentY = 0;
}

void SetPaletteEntry(int index, int reg) {
    theScreen.paletteEntry[ColourIndex(index)] = ColourIndex(reg);
    theScreen.programmedEntry[ColourIndex(index)] = ColourIndex(reg);
}

void SetColourRegister(int reg, int red, int green, int blue) {
    auto level = [](int v) { return static_cast<uint8_t>(v & 63); };
    theScreen.registers[ColourIndex(reg)] = ColourRegister{level(red), level(green), level(blue)};
}

ColourRegister GetColourRegister(int reg) { return theScreen.registers[ColourIndex(reg)]; }

// The VGA way: entry 0 is pointed at the register that index `colour` uses, so
// a later change of that register shows on every pixel of value 0 as well.
// The entries are taken as programmed, so background 0 after background 11
// shows register 0 again rather than staying on 11.
void SetBackgroundColour(int colour) {
    theScreen.paletteEntry[0] = theScreen.programmedEntry[ColourIndex(colour)];
}

void SetDrawColour(int colour) { theScreen.drawColour = ColourIndex(colour); }
int GetDrawColour() { return theScreen.drawColour; }
void SetFillColour(int colour) { theScreen.fillColour = ColourIndex(colour); }
void SetWriteMode(WriteMode mode) { theScreen.writeMode = mode == WriteXor ? WriteXor : WriteCopy; }
void SetTextSize(int size) { theScreen.textSize = size >= 2 ? 2 : 1; }

// Bresenham's line: along the major axis every step is one pixel, and the
// minor offset is step * minor / major rounded to nearest. The line always
// runs from the end with the smaller major coordinate, so a line drawn either
// way round sets the same pixels. Only the steps whose major coordinate lies
// on the screen are visited, so a line of any length costs at most one screen
// width of work. Lines are the one operation where XOR mode counts.
void DrawLine(int x1, int y1, int x2, int y2) {
    Wide dx = Wide{x2} - x1, dy = Wide{y2} - y1;
    bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    Wide a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;  // a: major, b: minor
    Wide a2 = xMajor ? x2 : y2, b2 = xMajor ? y2 : x2;
    if (a2 < a1) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    Wide major = a2 - a1, minor = b2 > b1 ? b2 - b1 : b1 - b2;
    Wide minorSign = b2 >= b1 ? 1 : -1;
    Wide majorLimit = (xMajor ? ScreenWidth : ScreenHeight) - 1;
    Wide firstA = ClampWide(a1, 0, majorLimit), lastA = ClampWide(a2, 0, majorLimit);
    if (a2 < 0 || a1 > majorLimit) return;
    // The minor offset is step * minor / major rounded, halves up; it is
    // worked out once for the first visible step and then carried along.
    uint64_t umajor = static_cast<uint64_t>(major), uminor = static_cast<uint64_t>(minor);
    Ratio ratio = major > 0 ? StepRatio(static_cast<uint64_t>(firstA - a1), uminor, umajor)
                            : Ratio{0, 0};
    Wide minorLimit = (xMajor ? ScreenHeight : ScreenWidth) - 1;
    uint8_t colour = theScreen.drawColour;
    bool useXor = theScreen.writeMode == WriteXor;
    for (Wide a = firstA; a <= lastA; ++a) {
        Wide offset = static_cast<Wide>(ratio.quotient + (2 * ratio.remainder >= umajor ? 1 : 0));
        Wide b = b1 + minorSign * (major > 0 ? offset : 0);
        if (b >= 0 && b <= minorLimit) {
            uint8_t& pixel = xMajor ? theScreen.pixels[b][a] : theScreen.pixels[a][b];
            pixel = useXor ? static_cast<uint8_t>(pixel ^ colour) : colour;
        }
        ratio.remainder += uminor;
        if (ratio.remainder >= umajor && major > 0) {
            ratio.remainder -= umajor;
            ++ratio.quotient;
        }
    }
}

void MoveTo(int x, int y) {
    theScreen.currentX = x;
    theScreen.currentY = y;
}

void LineTo(int x, int y) {
    DrawLine(theScreen.currentX, theScreen.currentY, x, y);
    MoveTo(x, y);
}

void PutPixel(int x, int y, int colour) { PlotCopy(x, y, ColourIndex(colour)); }

int GetPixel(int x, int y) { return OnScreen(x, y) ? theScreen.pixels[y][x] : 0; }

void FillBar(int x1, int y1, int x2, int y2) {
    Wide left = std::min(x1, x2), right = std::max(x1, x2);
    Wide top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (right < 0 || left >= ScreenWidth || bottom < 0 || top >= ScreenHeight) return;
    left = ClampWide(left, 0, ScreenWidth - 1);
    right = ClampWide(right, 0, ScreenWidth - 1);
    top = ClampWide(top, 0, ScreenHeight - 1);
    bottom = ClampWide(bottom, 0, ScreenHeight - 1);
    for (Wide y = top; y <= bottom; ++y)
        std::memset(&theScreen.pixels[y][left], theScreen.fillColour,
                    static_cast<size_t>(right - left + 1));
}

namespace {

// The midpoint circle algorithm in closed form. In the octant from the top
// point (0, r) to the diagonal, the algorithm picks at column u the row v with
// (v - 1/2)^2 < r^2 - u^2 <= (v + 1/2)^2, i.e. (2v - 1)^2 < 4g <= (2v + 1)^2.
// Computing v directly lets the drawing visit only the columns that can fall
// on the screen, however large the circle.
template <typename Unsigned, typename Real>
Wide OctantRowIn(Wide radius, Wide u) {
    Unsigned fourG = 4 * (static_cast<Unsigned>(radius) * static_cast<Unsigned>(radius) -
                          static_cast<Unsigned>(u) * static_cast<Unsigned>(u));
    Wide v = static_cast<Wide>(std::sqrt(static_cast<Real>(fourG)) / 2);
    auto odd = [](Wide w) {
        return static_cast<Unsigned>(2 * w + 1) * static_cast<Unsigned>(2 * w + 1);
    };
    while (v > 0 && odd(v - 1) >= fourG) --v;  // (2v - 1)^2 must lie below 4g
    while (odd(v) < fourG) ++v;                 // (2v + 1)^2 must reach 4g
    return v;
}

// Radii below 2^30 keep every square within 64 bits; larger ones need 128.
Wide OctantRow(Wide radius, Wide u) {
    if (radius < (Wide{1} << 30)) return OctantRowIn<uint64_t, double>(radius, u);
    return OctantRowIn<Huge, long double>(radius, u);
}

// The last column of the octant: the algorithm plots columns while the column
// is still left of the row it picked before stepping on.
Wide OctantEnd(Wide radius) {
    Wide u = static_cast<Wide>(static_cast<long double>(radius) / std::sqrt(2.0L));
    while (u > 0 && u - 1 >= OctantRow(radius, u - 1)) --u;
    while (u < OctantRow(radius, u)) ++u;
    return u;
}

}  // namespace

void DrawCircle(int x, int y, int r) {
    if (r < 0) return;
    Wide cx = x, cy = y, radius = r;
    if (cx + radius < 0 || cx - radius >= ScreenWidth || cy + radius < 0 ||
        cy - radius >= ScreenHeight)
        return;
    uint8_t colour = theScreen.drawColour;
    Wide end = OctantEnd(radius);
    // A circle of ordinary size: each row of the octant once, eight mirror
    // images, each clipped.
    if (end < 2 * ScreenWidth) {
        for (Wide u = 0; u <= end; ++u) {
            Wide v = OctantRow(radius, u);
            for (Wide sign = -1; sign <= 1; sign += 2) {
                PlotCopy(cx + sign * u, cy - v, colour);
                PlotCopy(cx + sign * u, cy + v, colour);
                PlotCopy(cx - v, cy + sign * u, colour);
                PlotCopy(cx + v, cy + sign * u, colour);
            }
        }
        return;
    }
    // A huge one: the mirror images (cx +- u, cy +- v) walk across columns, so
    // only u that land on a column are visited; (cx +- v, cy +- u) walk across
    // rows.
    for (int sign = -1; sign <= 1; sign += 2) {
        Wide from = sign > 0 ? -cx : cx - (ScreenWidth - 1);
        Wide to = sign > 0 ? (ScreenWidth - 1) - cx : cx;
        for (Wide u = std::max<Wide>(0, from); u <= std::min(end, to); ++u) {
            Wide v = OctantRow(radius, u);
            PlotCopy(cx + sign * u, cy - v, colour);
            PlotCopy(cx + sign * u, cy + v, colour);
        }
        from = sign > 0 ? -cy : cy - (ScreenHeight - 1);
        to = sign > 0 ? (ScreenHeight - 1) - cy : cy;
        for (Wide u = std::max<Wide>(0, from); u <= std::min(end, to); ++u) {
            Wide v = OctantRow(radius, u);
            PlotCopy(cx - v, cy + sign * u, colour);
            PlotCopy(cx + v, cy + sign * u, colour);
        }
    }
}

namespace {

// Flood fill marks the pixels it has taken by bit 4, which no colour index has.
constexpr uint8_t Taken = 0x10;
constexpr uint64_t EveryByte = 0x0101010101010101ull;

uint64_t EightPixels(const uint8_t* pixels) {
    uint64_t word;
    std::memcpy(&word, pixels, sizeof word);
    return word;
}

// Eight pixels at once, so long open or taken runs cost one test per eight.
bool EightOpen(const uint8_t* pixels, uint64_t borderWord) {
    uint64_t word = EightPixels(pixels);
    if (word & (0xF0 * EveryByte)) return false;  // some pixel taken already
    uint64_t equal = word ^ borderWord;            // a zero byte where border
    return ((equal - EveryByte) & ~equal & (0x80 * EveryByte)) == 0;
}

bool EightTaken(const uint8_t* pixels) {
    return (EightPixels(pixels) & (Taken * EveryByte)) == Taken * EveryByte;
}

}  // namespace

// Scan-line flood fill with an explicit stack of seeds, so it needs no
// recursion. Pixels taken into the area are marked by bit 4 while the fill
// runs, so it ends even where the fill colour equals the border colour or
// already lies inside the area; one pass over the touched rows clears the
// marks at the end.
void FloodFill(int x, int y, int border) {
    if (!OnScreen(x, y)) return;
    uint8_t borderColour = ColourIndex(border);
    uint64_t borderWord = borderColour * EveryByte;
    uint8_t marked = static_cast<uint8_t>(theScreen.fillColour | Taken);
    auto open = [borderColour](uint8_t pixel) { return pixel < Taken && pixel != borderColour; };
    if (!open(theScreen.pixels[y][x])) return;
    static std::vector<int> seeds;  // pairs x, y
    seeds.clear();
    seeds.push_back(x);
    seeds.push_back(y);
    int top = y, bottom = y;
    while (!seeds.empty()) {
        int sy = seeds.back();
        seeds.pop_back();
        int sx = seeds.back();
        seeds.pop_back();
        uint8_t* row = theScreen.pixels[sy];
        if (!open(row[sx])) continue;
        int left = sx, right = sx;
        while (left >= 8 && EightOpen(row + left - 8, borderWord)) left -= 8;
        while (left > 0 && open(row[left - 1])) --left;
        while (right + 8 < ScreenWidth && EightOpen(row + right + 1, borderWord)) right += 8;
        while (right < ScreenWidth - 1 && open(row[right + 1])) ++right;
        std::memset(row + left, marked, static_cast<size_t>(right - left + 1));
        top = std::min(top, sy);
        bottom = std::max(bottom, sy);
        // One seed for each run of open pixels next to the span, above and below.
        for (int ny = sy - 1; ny <= sy + 1; ny += 2) {
            if (ny < 0 || ny >= ScreenHeight) continue;
            const uint8_t* next = theScreen.pixels[ny];
            bool inRun = false;
            int nx = left;
            while (nx <= right) {
                if (nx + 8 <= right + 1 &&
                    (inRun ? EightOpen(next + nx, borderWord) : EightTaken(next + nx))) {
                    nx += 8;
                    continue;
                }
                bool isOpen = open(next[nx]);
                if (isOpen && !inRun) {
                    seeds.push_back(nx);
                    seeds.push_back(ny);
                }
                inRun = isOpen;
                ++nx;
            }
        }
    }
    uint8_t* first = theScreen.pixels[top];
    size_t count = static_cast<size_t>(bottom - top + 1) * ScreenWidth;
    for (size_t i = 0; i < count; ++i) first[i] &= ColourCount - 1;
}

void DrawText(int x, int y, const std::string& text) {
    Wide size = theScreen.textSize == 2 ? 2 : 1;
    Wide cell = 8 * size;
    uint8_t colour = theScreen.drawColour;
    Wide top = y;
    if (top + cell <= 0 || top >= ScreenHeight) return;
    for (size_t i = 0; i < text.size(); ++i) {
        Wide left = Wide{x} + static_cast<Wide>(i) * cell;
        if (left >= ScreenWidth) break;
        if (left + cell <= 0) continue;
        const uint8_t* rows = GlyphRows(static_cast<uint8_t>(text[i]));
        for (Wide row = 0; row < 8; ++row)
            for (Wide column = 0; column < 8; ++column) {
                if (!(rows[row] & (0x80 >> column))) continue;
                for (Wide dy = 0; dy < size; ++dy)
                    for (Wide dx = 0; dx < size; ++dx)
                        PlotCopy(left + column * size + dx, top + row * size + dy, colour);
            }
    }
}

void ClearDevice() { std::memset(theScreen.pixels, 0, sizeof theScreen.pixels); }

uint32_t PresentedColour(const Screen& screen, uint8_t index) {
    const ColourRegister& reg = screen.registers[screen.paletteEntry[index & 15] & 15];
    auto level = [](uint8_t v) {
        uint32_t six = v & 63u;
        return (six << 2) | (six >> 4);
    };
    return 0xFF000000u | (level(reg.red) << 16) | (level(reg.green) << 8) | level(reg.blue);
}

void RenderArgb(const Screen& screen, uint32_t* argb) {
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = PresentedColour(screen, static_cast<uint8_t>(i));
    const uint8_t* pixel = &screen.pixels[0][0];
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) argb[i] = colours[pixel[i]];
}

}  // namespace platform
