// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/frame_hash.h"

#include <cstdio>

#include "platform/screen.h"

namespace platform {

uint64_t HashFrame(const uint32_t* argb) {
    // FNV-1a over whole pixels: fast enough for every frame of a logged run,
    // and any changed pixel changes the hash.
    uint64_t hash = 0xcbf29ce484222325ULL;
    const size_t pixels = static_cast<size_t>(ScreenWidth) * ScreenHeight;
    for (size_t i = 0; i < pixels; ++i) {
        hash ^= argb[i];
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string FrameHashText(uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace platform
