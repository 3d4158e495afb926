// SPDX-License-Identifier: GPL-2.0-or-later
// The browser page's input as the program takes it (platform/web/web_input,
// which needs no browser): keys through the browser key table, buttons with
// the shortest click held, and the mark that a button changed.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/bios_keys.h"
#include "platform/browser_keys.h"
#include "platform/devices.h"
#include "platform/input_state.h"
#include "platform/web/web_input.h"
#include "support/fixture.h"

namespace {

using platform::ShortestClickUs;

class WebInputTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::web::ResetWebInput();
    }
    void TearDown() override {
        platform::web::ResetWebInput();
        HeadlessTest::TearDown();
    }
};

TEST_F(WebInputTest, KeysGoThroughTheBrowserKeyTable) {
    platform::web::TakeKey("ArrowLeft", "ArrowLeft", 0);
    platform::web::TakeKey("KeyA", "a", platform::BrowserShift);
    platform::web::TakeKey("ShiftLeft", "Shift", platform::BrowserShift);
    ASSERT_EQ(platform::KeysPending(), 2);
    EXPECT_EQ(platform::ReadKey(), 0);
    EXPECT_EQ(platform::ReadKey(), platform::ScanLeft);
    EXPECT_EQ(platform::ReadKey(), 'a');
}

// A quick click: the press shows at once and is marked; the release waits
// for the shortest click, and a new press lets go of it first.
TEST_F(WebInputTest, AQuickClickIsHeldForTheShortestClick) {
    const int64_t t = 5000000;
    platform::web::TakeButton(0, true, t);
    EXPECT_EQ(platform::Mouse().buttons, 1);
    EXPECT_TRUE(platform::web::TakeButtonChanged());
    EXPECT_FALSE(platform::web::TakeButtonChanged()) << "the mark is cleared when taken";

    platform::web::TakeButton(0, false, t + 1000);
    EXPECT_EQ(platform::Mouse().buttons, 1) << "the release is held back";
    EXPECT_FALSE(platform::web::TakeButtonChanged());
    int64_t dueUs = 0;
    ASSERT_TRUE(platform::web::ReleaseHeld(dueUs));
    EXPECT_EQ(dueUs, t + ShortestClickUs);
    EXPECT_FALSE(platform::web::ApplyDueRelease(dueUs - 1));
    EXPECT_TRUE(platform::web::ApplyDueRelease(dueUs));
    EXPECT_EQ(platform::Mouse().buttons, 0);
    EXPECT_TRUE(platform::web::TakeButtonChanged());

    // The right button pressed and let go at once, then pressed again.
    platform::web::TakeButton(1, true, t + 2 * ShortestClickUs);
    platform::web::TakeButton(1, false, t + 2 * ShortestClickUs + 10);
    platform::web::TakeButton(1, true, t + 2 * ShortestClickUs + 20);
    EXPECT_EQ(platform::Mouse().buttons, 2);
    EXPECT_FALSE(platform::web::ReleaseHeld(dueUs)) << "the new press took the held release first";

    // A release after the shortest click is at once.
    platform::web::TakeButton(1, false, t + 4 * ShortestClickUs);
    EXPECT_EQ(platform::Mouse().buttons, 0);
    EXPECT_FALSE(platform::web::ReleaseHeld(dueUs));
}

}  // namespace
