// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer: code page 437 and UTF-8. Any bytes turned into UTF-8 come back
// as the same bytes; any text decodes without reading past its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (platform::Cp437FromUtf8(platform::Utf8FromCp437(bytes)) != bytes) std::abort();
    std::string decoded = platform::Cp437FromUtf8(bytes);
    if (decoded.size() > bytes.size()) std::abort();
    for (char c : bytes) {
        auto byte = static_cast<uint8_t>(c);
        int back = platform::Cp437FromUnicode(platform::UnicodeFromCp437(byte));
        if (back != byte) std::abort();
        (void)platform::Utf8Glyph(byte);
    }
    return 0;
}
