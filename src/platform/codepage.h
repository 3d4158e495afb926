// SPDX-License-Identifier: GPL-2.0-or-later
// Code page 437, the character set of the game's texts, and Unicode.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The Unicode code point that code page 437 shows for a byte.
uint32_t UnicodeFromCp437(uint8_t byte);
// The byte for a code point, or -1 when code page 437 has none.
int Cp437FromUnicode(uint32_t codePoint);
// Bytes below 128 stay as they are (ASCII, control bytes included).
std::string Utf8FromCp437(const std::string& bytes);
// The UTF-8 of the glyph the screen shows for a byte, control bytes too.
std::string Utf8Glyph(uint8_t byte);
// Decodes UTF-8 into code page 437, leaving out what it cannot show.
std::string Cp437FromUtf8(const std::string& utf8);

}  // namespace platform
