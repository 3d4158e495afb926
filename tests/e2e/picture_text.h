// SPDX-License-Identifier: GPL-2.0-or-later
// Reading text back from a snapshot of the program: the letters are drawn
// in process with the program's own font and compared pixel by pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// Empty when the 640 x 480 picture shows `text` at (x, y) in text size
// `size` and in `colour` of the standard palette: exactly the letter pixels
// of its cells in that colour. Otherwise names the first pixel that differs.
std::string TextDifference(const std::vector<uint32_t>& picture, int x, int y, const std::string& text,
                           uint8_t colour, int size = 1);

}  // namespace e2e
