// The presented image (platform/presented.h) written as a PNG file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/presented.h"

namespace platform {

// Writes a width x height image as a PNG file; false with the reason.
bool WritePng(const std::string& path, const uint32_t* argb, int width, int height,
              std::string& error);
// RenderPresented, written as a PNG file.
bool WriteSnapshot(const std::string& path, std::string& error);

}  // namespace platform
