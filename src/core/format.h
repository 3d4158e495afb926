// SPDX-License-Identifier: GPL-2.0-or-later
// Numbers, flags and padded columns as texts; numbers read out of free text.
#pragma once

#include <cstdint>
#include <string>

// Lines the program writes on the text screen end in a line feed followed by
// a carriage return.
constexpr const char* TextLineBreak = "\n\r";
// A carriage return and a line feed: the line end of the console's own line
// output and of the settings file.
constexpr const char* DosLineEnd = "\r\n";

// " Yes" for a set flag, "  No" for a clear one.
std::string YesNoText(uint8_t flag);
// The wall mode 0, 1, 2 as "  No", " RND", " Yes".
std::string NoRndYesText(uint8_t mode);
// A whole number right-aligned in `width` columns (wider when it needs to be).
std::string FormatInt(int32_t value, uint8_t width);
// A real with `decimals` decimals, right-aligned in `width` columns.
std::string FormatReal(double value, uint8_t width, uint8_t decimals);
// `count` times the character `ch`.
std::string RepeatChar(char ch, uint8_t count);
// The number of decimal digits of n (1 for 0).
int DigitCount(uint16_t n);
// "s" unless n is 1, for "1 Win" and "2 Wins".
std::string PluralS(int16_t n);
// The text with a..z made upper case.
std::string UpperText(const std::string& text);
// The text without its character at position `pos` (counting from 1).
std::string DeleteChar(const std::string& text, uint8_t pos);
// The size of the number in a text such as the switch "F25": characters that
// stop the conversion are dropped one by one; 0 when none is left.
int32_t ParseNumber(const std::string& text);
