// SPDX-License-Identifier: GPL-2.0-or-later
// The browser page's side of the browser backend, for native tests: a clock
// that only waits move, a canvas that keeps the rows put on it, and logs of
// the waits and the speaker's events. Linked in place of web_page.cpp.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace testsupport {

struct FakePage {
    double nowMs = 1000.0;                       // the page's steady clock
    std::vector<std::pair<double, bool>> waits;  // each PageWait: ms, wakes on input
    std::vector<std::pair<unsigned, double>> speaker;  // hz, at ms
    std::vector<uint8_t> canvas;                 // 640 x 480 RGBA
    int rowsPut = 0;                             // rows put since the last reset
};

// The page the fake functions use; Reset gives a fresh one.
FakePage& TheFakePage();
void ResetFakePage();

}  // namespace testsupport
