// Numbers, flags and padded columns as texts; numbers read out of free text.
#pragma once

#include <cstdint>
#include <string>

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
