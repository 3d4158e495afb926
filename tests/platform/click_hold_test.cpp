// SPDX-License-Identifier: GPL-2.0-or-later
// The shortest click: releases that come too soon after their press are
// held back until the click has lasted ShortestClickUs, and only then.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/click_hold.h"
#include "platform/input_state.h"

namespace {

using platform::ClickHold;
using platform::ShortestClickUs;

TEST(ClickHoldTest, AReleaseTooSoonIsHeldUntilTheShortestClickHasPassed) {
    struct Case {
        const char* what;
        int bit;
        int64_t releaseAfterUs;
        bool held;
    };
    const Case cases[] = {
        {"at once", 0, 0, true},
        {"one microsecond short", 1, ShortestClickUs - 1, true},
        {"exactly the shortest click", 0, ShortestClickUs, false},
        {"long after", 1, 10 * ShortestClickUs, false},
    };
    const int64_t t = 1000000;
    for (const Case& c : cases) {
        ClickHold hold;
        EXPECT_TRUE(hold.Change(c.bit, true, t)) << c.what << ": the press counts at once";
        // Change tells whether the change counts at once, so a held release gives false. At
        // ShortestClickUs - 1 it must be held, and one microsecond later it must pass.
        EXPECT_EQ(hold.Change(c.bit, false, t + c.releaseAfterUs), !c.held) << c.what;
        int64_t dueUs = 0;
        EXPECT_EQ(hold.ReleaseHeld(dueUs), c.held) << c.what;
        int bit = -1;
        if (c.held) {
            // The due time runs from the press, not from the release: a release at t and one at t
            // + ShortestClickUs - 1 both fall due at t + ShortestClickUs.
            EXPECT_EQ(dueUs, t + ShortestClickUs) << c.what;
            EXPECT_FALSE(hold.TakeDueRelease(dueUs - 1, bit)) << c.what << ": not before it is due";
            EXPECT_TRUE(hold.TakeDueRelease(dueUs, bit)) << c.what;
            EXPECT_EQ(bit, c.bit) << c.what;
        }
        EXPECT_FALSE(hold.ReleaseHeld(dueUs)) << c.what << ": nothing held afterwards";
        // No due time can be later than INT64_MAX, so a release left behind would show up here.
        // Each held release comes out once.
        EXPECT_FALSE(hold.TakeDueRelease(INT64_MAX, bit)) << c.what;
    }
}

TEST(ClickHoldTest, OnlyTheLeftAndRightButtonsCount) {
    ClickHold hold;
    // Bits 0 and 1 are the ones used above; 2 and -1 lie just outside them on either side, and
    // neither may leave a release waiting.
    EXPECT_FALSE(hold.Change(2, true, 0));
    EXPECT_FALSE(hold.Change(-1, false, 0));
    int64_t dueUs;
    EXPECT_FALSE(hold.ReleaseHeld(dueUs));
}

}  // namespace
