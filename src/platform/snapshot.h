// SPDX-License-Identifier: GPL-2.0-or-later
// The presented image (platform/presented.h) written as a PNG file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/presented.h"

namespace platform {

// What a PNG file keeps of the ARGB values: the colours only, or the alpha
// too (an icon's transparent background).
enum PngChannels : uint8_t { PngOpaque, PngWithAlpha };

// Writes a width x height image as a PNG file; false with the reason.
bool WritePng(const std::string& path, const uint32_t* argb, int width, int height,
              std::string& error, PngChannels channels = PngOpaque);
// RenderPresented, written as a PNG file.
bool WriteSnapshot(const std::string& path, std::string& error);

}  // namespace platform
