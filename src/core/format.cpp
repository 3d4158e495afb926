// SPDX-License-Identifier: GPL-2.0-or-later
// Numbers and flags as fixed-width texts, and numbers read out of free text.
#include "core/format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace {

// Working texts hold at most this many characters.
constexpr size_t WorkingTextLength = 80;

std::string PadLeft(const std::string& text, uint8_t width) {
    size_t wanted = width > WorkingTextLength ? WorkingTextLength : width;
    if (text.size() >= wanted) return text;
    return std::string(wanted - text.size(), ' ') + text;
}

// The outcome of one conversion attempt: the value, or the 1-based position
// of the character where it failed (possibly one past the end of the text,
// when the text ends before a digit came).
struct Conversion {
    bool ok;
    int64_t value;
    size_t failedAt;
};

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Leading blanks, an optional sign, then decimal digits up to the end of the
// text. Digits beyond the 32-bit range saturate instead of wrapping.
Conversion ConvertDecimal(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size()) return {false, 0, text.size() + 1};
    constexpr int64_t Limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return {false, 0, i + 1};
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > Limit) magnitude = Limit;
    }
    int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
    return {true, value, 0};
}

}  // namespace

std::string YesNoText(uint8_t flag) { return flag != 0 ? " Yes" : "  No"; }

std::string NoRndYesText(uint8_t mode) {
    if (mode == 0) return "  No";
    if (mode == 1) return " RND";
    return " Yes";
}

std::string FormatInt(int32_t value, uint8_t width) {
    return PadLeft(std::to_string(value), width);
}

std::string FormatReal(double value, uint8_t width, uint8_t decimals) {
    // Halves round away from zero, as everywhere else in the game; printf's
    // own rounding would take 0.125 to "0.12".
    double scale = std::pow(10.0, decimals);
    double scaled = value * scale;
    char buffer[400];
    if (std::isfinite(scaled) && std::fabs(scaled) < 9.0e15) {
        double rounded = std::round(scaled);
        if (rounded == 0.0) rounded = 0.0;  // no "-0.00"
        std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(decimals), rounded / scale);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(decimals), value);
    }
    return PadLeft(buffer, width);
}

std::string RepeatChar(char ch, uint8_t count) { return std::string(count, ch); }

int DigitCount(uint16_t n) {
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

std::string PluralS(int16_t n) { return n == 1 ? "" : "s"; }

std::string UpperText(const std::string& text) {
    std::string upper = text.substr(0, WorkingTextLength);
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return upper;
}

std::string DeleteChar(const std::string& text, uint8_t pos) {
    if (pos < 1 || pos > text.size()) return text;
    std::string shorter = text;
    shorter.erase(pos - 1, 1);
    return shorter;
}

int32_t ParseNumber(const std::string& text) {
    std::string work = text.substr(0, WorkingTextLength);
    Conversion conversion = ConvertDecimal(work);
    // Every round removes one character, so this ends for every text. Where
    // the conversion ran out of text ("F-", blanks, a lone sign) the failing
    // position lies past the end; the last character goes instead.
    while (!conversion.ok && !work.empty()) {
        size_t pos = conversion.failedAt <= work.size() ? conversion.failedAt : work.size();
        work = DeleteChar(work, static_cast<uint8_t>(pos));
        conversion = ConvertDecimal(work);
    }
    if (!conversion.ok) return 0;
    int64_t magnitude = conversion.value < 0 ? -conversion.value : conversion.value;
    if (magnitude > std::numeric_limits<int32_t>::max()) magnitude = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(magnitude);
}
