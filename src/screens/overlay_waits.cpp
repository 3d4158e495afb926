// SPDX-License-Identifier: GPL-2.0-or-later
// The short waits of the information screens and the top bar they draw on.
#include "screens/overlay_waits.h"

#include "platform/devices.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/timing.h"

namespace {
// Sleep between two looks at the clock, keyboard and mouse.
constexpr uint16_t PollMilliseconds = 10;
}  // namespace

void WaitForKeyOrClick(int32_t hundredths) {
    int32_t start = ClockHundredths();
    while (ElapsedHundredths(start, ClockHundredths()) < hundredths) {
        if (platform::KeyWaiting() || MouseButtonDown()) return;
        Delay(PollMilliseconds);
    }
}

void ReadPendingKeys() {
    while (platform::KeyWaiting()) ReadKeyCode();
}

void ClearTopBar() { FillBox(4, 4, 635, 54, 0); }
