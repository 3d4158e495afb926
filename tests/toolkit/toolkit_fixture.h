// A fresh headless machine with the toolkit started, for the toolkit's tests.
#pragma once

#include <string>

#include "platform/screen.h"
#include "support/fixture.h"
#include "toolkit/graphics.h"
#include "toolkit/input.h"

namespace toolkittest {

// Starts the headless backend with `script`, then the toolkit and the
// graphics with the program's colour scheme.
inline void StartToolkit(const std::string& script = "", const std::string& clock = "12:00:00",
                         const std::string& speakerLog = "") {
    testsupport::StartHeadless(script, clock, speakerLog);
    ToolkitInit();
    ASSERT_TRUE(StartGraphics(ProgramColourScheme));
}

inline int Pixel(int x, int y) { return platform::GetPixel(x, y); }

// How many pixels of `colour` the rectangle (both corners included) holds.
inline int CountColour(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == colour;
    }
    return n;
}

}  // namespace toolkittest
