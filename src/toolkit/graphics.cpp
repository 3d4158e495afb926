// SPDX-License-Identifier: GPL-2.0-or-later
// Graphics start, the standard palette, the display's retrace, and the two
// clamping helpers Max and Min.
#include "toolkit/graphics.h"

#include <iostream>

#include "core/format.h"
#include "core/state.h"
#include "platform/console.h"
#include "platform/devices.h"
#include "platform/screen.h"
#include "platform/start_notice.h"

ColourSchemeRecord ColourScheme = ProgramColourScheme;
bool GraphicsStarted = false;

const char* const GraphicsFailureMessage =
    "Grafiktreiber EGAVGA.OBJ wurde nicht gefunden (evtl. Verzeichniswechsel)";

namespace {

// Red, green and blue (0..63) of the sixteen colours, by colour index.
constexpr uint8_t PaletteRed[16] = {0, 63, 0, 63, 0, 36, 63, 44, 63, 35, 59, 10, 63, 0, 0, 48};
constexpr uint8_t PaletteGreen[16] = {0, 0, 0, 63, 36, 16, 63, 0, 28, 54, 0, 20, 0, 63, 0, 48};
constexpr uint8_t PaletteBlue[16] = {0, 0, 43, 0, 16, 12, 63, 55, 0, 0, 47, 63, 0, 0, 0, 48};

}  // namespace

bool StartGraphics(const ColourSchemeRecord& scheme) {
    if (GraphicsStarted) return true;
    if (platform::OpenGraphics() < 0) {
        platform::ConsoleWriteText(std::string(GraphicsFailureMessage) + TextLineBreak);
        std::cerr << platform::GraphicsError() << '\n';
        platform::ShowStartNotice(platform::StartNoticeError, platform::GraphicsError());
        return false;
    }
    ColourScheme = scheme;
    // Every index shows its own colour register, so later colour changes set
    // the register of that index directly.
    for (int i = 0; i < platform::ColourCount; ++i) platform::SetPaletteEntry(i, i);
    platform::SetColourRegister(ColourScheme.Background, 0, 0, 0);
    platform::SetBackgroundColour(ColourScheme.Background);
    GraphicsStarted = true;
    return true;
}

void SetStandardPalette() {
    for (int i = 0; i < platform::ColourCount; ++i) {
        StandardPalette.Red[i] = PaletteRed[i];
        StandardPalette.Green[i] = PaletteGreen[i];
        StandardPalette.Blue[i] = PaletteBlue[i];
    }
    for (int i = 0; i < platform::ColourCount; ++i) {
        platform::SetColourRegister(i, StandardPalette.Red[i], StandardPalette.Green[i],
                                    StandardPalette.Blue[i]);
    }
}

// One frame per call: the animations that pace by the retrace expect each
// step to be shown for a frame, however fast the machine draws.
void WaitRetrace() { platform::WaitVerticalRetrace(); }

int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }

int32_t Min(int32_t a, int32_t b) { return a > b ? b : a; }
