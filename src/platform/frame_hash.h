// SPDX-License-Identifier: GPL-2.0-or-later
// A hash of a presented image, so that two runs can show they presented the
// same frames without keeping the pictures.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A 64-bit hash of a 640 * 480 ARGB image.
uint64_t HashFrame(const uint32_t* argb);
// The hash as 16 hexadecimal digits.
std::string FrameHashText(uint64_t hash);

}  // namespace platform
