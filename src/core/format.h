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

std::string YesNoText(uint8_t flag);
std::string NoRndYesText(uint8_t mode);
std::string FormatInt(int32_t value, uint8_t width);
std::string FormatReal(double value, uint8_t width, uint8_t decimals);
std::string RepeatChar(char ch, uint8_t count);
int DigitCount(uint16_t n);
std::string PluralS(int16_t n);
std::string UpperText(const std::string& text);
std::string DeleteChar(const std::string& text, uint8_t pos);
int32_t ParseNumber(const std::string& text);
