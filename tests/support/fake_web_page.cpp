// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/fake_web_page.h"

#include <cstring>

#include "platform/screen.h"
#include "platform/web/web_page.h"

namespace testsupport {

namespace {
// Stands in for the browser page: the functions of platform::web read and write this one shared
// record, and tests inspect it through TheFakePage. ResetFakePage gives the canvas its size, so it
// comes before any PagePutRows.
FakePage page;
}

FakePage& TheFakePage() { return page; }

void ResetFakePage() {
    page = FakePage{};
    page.canvas.assign(static_cast<size_t>(platform::ScreenWidth) * platform::ScreenHeight * 4, 0);
}

}  // namespace testsupport

namespace platform::web {

double PageNowMs() { return testsupport::TheFakePage().nowMs; }

// Noon plus the time waited: after 1500 ms of waits it returns 43201500.
double PageTimeOfDayMs() { return 12 * 3600 * 1000.0 + testsupport::TheFakePage().nowMs; }

// Time passes only here, as in the browser while the program yields.
void PageWait(double ms, bool wakeOnInput) {
    testsupport::FakePage& page = testsupport::TheFakePage();
    page.waits.emplace_back(ms, wakeOnInput);
    page.nowMs += ms;
}

// The source starts at the first row to copy, not at the top of the picture; firstRow + rows must
// not exceed ScreenHeight.
void PagePutRows(const uint8_t* rgba, int firstRow, int rows) {
    testsupport::FakePage& page = testsupport::TheFakePage();
    std::memcpy(page.canvas.data() + static_cast<size_t>(firstRow) * ScreenWidth * 4, rgba,
                static_cast<size_t>(rows) * ScreenWidth * 4);
    page.rowsPut += rows;
}

void PageSpeaker(unsigned hz, double atMs) { testsupport::TheFakePage().speaker.emplace_back(hz, atMs); }

void PageShowGraphics(bool) {}

void PageSetIcon(const uint8_t*, int, int) {}

void PageRecordingWritten() {}

void PageEnded(int) {}

}  // namespace platform::web
