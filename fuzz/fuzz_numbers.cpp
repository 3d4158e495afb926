// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer: numbers read out of free text and written into columns.
// ParseNumber ends for every text and yields no negative number; what
// FormatInt writes reads back as the same number's magnitude.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "core/format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    int32_t number = ParseNumber(text);
    if (number < 0) std::abort();

    if (size >= 4 + 8 + 2) {
        int32_t value;
        double real;
        std::memcpy(&value, data, 4);
        std::memcpy(&real, data + 4, 8);
        uint8_t width = data[12], decimals = data[13];
        // Columns are working texts: padded to at most 80 characters.
        size_t padded = width < 80 ? width : 80;
        std::string column = FormatInt(value, width);
        if (column.size() < padded) std::abort();
        int64_t magnitude = value < 0 ? -int64_t{value} : value;
        if (magnitude > std::numeric_limits<int32_t>::max()) magnitude = std::numeric_limits<int32_t>::max();
        if (ParseNumber(column) != magnitude) std::abort();
        std::string realColumn = FormatReal(real, width, decimals);
        if (realColumn.size() < padded) std::abort();
    }
    return 0;
}
