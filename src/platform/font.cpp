// SPDX-License-Identifier: GPL-2.0-or-later
// Parses the text art of font_glyphs.inc once into a table of row bytes.
#include "platform/font.h"

#include <sstream>
#include <string>

namespace platform {

namespace {

const char* const FontArt =
#include "platform/font_glyphs.inc"
    ;

struct FontTable {
    uint8_t rows[256][8] = {};
    bool drawn[256] = {};
    int faults = 0;
};

// A row of art: exactly eight characters of '#' and '.'. Returns false for
// anything else, so a slip in the art shows up as a fault, not a wrong glyph.
bool ParseRow(const std::string& line, uint8_t& row) {
    if (line.size() != 8) return false;
    row = 0;
    for (size_t column = 0; column < 8; ++column) {
        if (line[column] == '#')
            row = static_cast<uint8_t>(row | (0x80 >> column));
        else if (line[column] != '.')
            return false;
    }
    return true;
}

FontTable ParseFontArt() {
    FontTable table;
    std::istringstream art(FontArt);
    std::string line;
    while (std::getline(art, line)) {
        if (line.empty()) continue;
        int code = -1;
        std::istringstream header(line);
        std::string word;
        if (!(header >> word >> code) || word != "glyph" || code < 0 || code > 255 ||
            table.drawn[code]) {
            ++table.faults;
            continue;
        }
        uint8_t rows[8];
        bool good = true;
        for (int r = 0; r < 8; ++r)
            if (!std::getline(art, line) || !ParseRow(line, rows[r])) good = false;
        if (!good) {
            ++table.faults;
            continue;
        }
        for (int r = 0; r < 8; ++r) table.rows[code][r] = rows[r];
        table.drawn[code] = true;
    }
    return table;
}

const FontTable& Font() {
    static const FontTable table = ParseFontArt();
    return table;
}

}  // namespace

const uint8_t* GlyphRows(uint8_t code) { return Font().rows[code]; }
bool GlyphIsDrawn(uint8_t code) { return Font().drawn[code]; }
int FontArtFaults() { return Font().faults; }

}  // namespace platform
