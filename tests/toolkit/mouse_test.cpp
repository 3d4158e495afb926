// SPDX-License-Identifier: GPL-2.0-or-later
// The cursor's nested hiding, the glide, hot zones and the mouse driver calls.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/devices.h"
#include "platform/input_state.h"
#include "support/fake_backends.h"
#include "toolkit/hot_zones.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/timing.h"
#include "toolkit_fixture.h"

namespace {

// Drives the toolkit's mouse calls and compares the result with the simulated driver's own state.
// The basic fixture starts the toolkit anew for each test and leaves the cursor switched off, so a
// test that needs an active mouse first calls MouseCursor(CursorOn). The hot zone fixture builds
// on it and switches the cursor on, because zones answer only while the mouse is active. The tests
// work on shared globals such as MouseActive, HideDepth and HotZoneCount, so the toolkit has to be
// started before any of them is changed.
class MouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        toolkittest::StartToolkit();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // mouse driver.
        ASSERT_TRUE(MousePresent);
    }
};

TEST_F(MouseTest, StartsKnownButSwitchedOff) {
    EXPECT_FALSE(MouseActive);
    // Switched off counts as a depth of 255 and not 0, so a single CursorShow cannot bring the
    // cursor on.
    EXPECT_EQ(HideDepth, 255);
    EXPECT_EQ(HotZoneCount, 0);
    EXPECT_FALSE(platform::Mouse().cursorShown);
}

// One step of the cursor's state table: the call, then HideDepth and
// whether the cursor is on afterwards.
struct CursorStep {
    uint8_t mode;
    int depth;
    bool active;
};

// The steps carry on from the state the test is in, and each row builds on the one before. A wrong
// depth does not stop the run, so one error can show up again in later steps; the first reported
// number is the one to look at.
void RunCursorSteps(const std::vector<CursorStep>& steps) {
    int n = 0;
    for (const CursorStep& step : steps) {
        MouseCursor(step.mode);
        ++n;
        EXPECT_EQ(HideDepth, step.depth) << "step " << n;
        EXPECT_EQ(MouseActive, step.active) << "step " << n;
        // The driver shows its cursor exactly while the mouse is active.
        EXPECT_EQ(platform::Mouse().cursorShown, step.active) << "step " << n;
    }
}

TEST_F(MouseTest, HidingNestsAndTheLastShowShowsAgain) {
    RunCursorSteps({
        {CursorOn, 0, true},
        {CursorHide, 1, false},
        {CursorHide, 2, false},
        {CursorHide, 3, false},
        {CursorShow, 2, false},
        {CursorShow, 1, false},
        {CursorShow, 0, true},
        {CursorShow, 0, true},  // an extra show changes nothing
        {CursorOn, 0, true},    // already on: nothing
    });
}

// The depth stops at 255 instead of wrapping to 0, and a show takes it only to 254. A hide and
// show pair made while the mouse is off therefore never reaches 0, whereas CursorOn goes from 254
// straight to 0.
TEST_F(MouseTest, OffStaysOffThroughAnyNumberOfPairs) {
    RunCursorSteps({
        {CursorHide, 255, false},
        {CursorShow, 254, false},
        {CursorHide, 255, false},
        {CursorShow, 254, false},
        {CursorOn, 0, true},
        {CursorOff, 255, false},
        {CursorShow, 254, false},
        {CursorHide, 255, false},
        {CursorOff, 255, false},
    });
}

// CursorOff acts only on an active cursor. Here it leaves the depth at 2, so the two shows that
// are still due count down 2, 1, 0 and the cursor comes back.
TEST_F(MouseTest, OffWhileHiddenForDrawingLeavesTheDepth) {
    RunCursorSteps({
        {CursorOn, 0, true},
        {CursorHide, 1, false},
        {CursorHide, 2, false},
        {CursorOff, 2, false},  // not active: nothing
        {CursorShow, 1, false},
        {CursorShow, 0, true},
    });
}

TEST_F(MouseTest, WithoutADriverTheCursorNeverComesOn) {
    MousePresent = false;
    MouseCursor(CursorOn);
    EXPECT_FALSE(MouseActive);
    EXPECT_FALSE(platform::Mouse().cursorShown);
    // The button is held down at the driver, yet the toolkit must report none while MousePresent
    // is false.
    platform::SetMouseButton(0, true);
    EXPECT_FALSE(MouseButtonDown());
    MouseGlideTo(5, 5);
    EXPECT_EQ(HotZoneAt(), 0);
}

TEST_F(MouseTest, DrawingHidesTheCursorAndShowsItAgain) {
    MouseCursor(CursorOn);
    FillBox(0, 0, 10, 10, 3);
    DrawBevel(0, 0, 10, 10, false);
    TextInBox(0, 20, "Hi", 15);
    // Each drawing call has to balance its hides and shows. One missing show would leave the depth
    // at 1 and the cursor off.
    EXPECT_EQ(HideDepth, 0);
    EXPECT_TRUE(MouseActive);
    EXPECT_TRUE(platform::Mouse().cursorShown);
}

TEST_F(MouseTest, GlideToOwnPositionStaysPut) {
    MouseCursor(CursorOn);
    MouseSetPos(200, 100);
    MouseGlideTo(200, 100);
    EXPECT_EQ(MouseX(), 200);
    EXPECT_EQ(MouseY(), 100);
}

// A backend that notes where the cursor stands whenever the program sleeps:
// the glide sleeps once after each step.
class PathBackend : public testsupport::ClockOnlyBackend {
public:
    std::vector<std::pair<int, int>> path;
    void Sleep(int64_t microseconds) override {
        ClockOnlyBackend::Sleep(microseconds);
        // The position is read when the glide sleeps, so the path holds the target but not the
        // starting point.
        path.emplace_back(platform::Mouse().x, platform::Mouse().y);
    }
};

TEST_F(MouseTest, GlideMovesOnePixelPerAxisDiagonallyFirst) {
    auto owned = std::make_unique<PathBackend>();
    // InstallBackend takes over ownership, so a plain pointer is kept to read the path after the
    // glide.
    PathBackend* backend = owned.get();
    platform::InstallBackend(std::move(owned));
    MouseCursor(CursorOn);
    MouseSetPos(200, 100);
    MouseGlideTo(210, 103);
    // The way is 10 across and 3 down: three diagonal steps use up the vertical distance, then
    // seven go straight. The longer axis sets the number of steps.
    const std::vector<std::pair<int, int>> expected = {
        {201, 101}, {202, 102}, {203, 103}, {204, 103}, {205, 103},
        {206, 103}, {207, 103}, {208, 103}, {209, 103}, {210, 103},
    };
    EXPECT_EQ(backend->path, expected);
    EXPECT_EQ(MouseX(), 210);
    EXPECT_EQ(MouseY(), 103);
}

TEST_F(MouseTest, GlideDoesNothingWhileTheMouseIsOff) {
    MouseSetPos(200, 100);
    MouseGlideTo(300, 300);
    EXPECT_EQ(MouseX(), 200);
    EXPECT_EQ(MouseY(), 100);
}

// Each axis is limited by itself: (500, 20) ends at (300, 100) and (-40, 900) at (100, 200). The
// glide must also return, although the cursor can never stand on such a target.
TEST_F(MouseTest, GlideToATargetOutsideTheRangeEndsAtTheNearestPoint) {
    MouseCursor(CursorOn);
    MouseSetRange(100, 100, 300, 200);
    MouseSetPos(150, 150);
    MouseGlideTo(500, 20);
    EXPECT_EQ(MouseX(), 300);
    EXPECT_EQ(MouseY(), 100);
    MouseGlideTo(-40, 900);
    EXPECT_EQ(MouseX(), 100);
    EXPECT_EQ(MouseY(), 200);
}

TEST_F(MouseTest, GlideAcrossTheScreenTakesAtMostATenthOfASecond) {
    MouseCursor(CursorOn);
    MouseSetPos(0, 0);
    int32_t start = ClockHundredths();
    MouseGlideTo(639, 479);
    EXPECT_EQ(MouseX(), 639);
    EXPECT_EQ(MouseY(), 479);
    // The longer axis needs 639 steps, so a step may take less than 0.2 ms on average. The
    // eleventh hundredth allows for a start in the middle of a clock tick.
    EXPECT_LE(ElapsedHundredths(start, ClockHundredths()), 11);
}

TEST_F(MouseTest, MouseFullRangeCoversTheScreen) {
    // A narrow range is set first, so that the limits checked below can only come from
    // MouseFullRange.
    MouseSetRange(10, 10, 20, 20);
    MouseFullRange();
    EXPECT_EQ(platform::Mouse().minX, 0);
    EXPECT_EQ(platform::Mouse().maxX, 639);
    EXPECT_EQ(platform::Mouse().minY, 0);
    EXPECT_EQ(platform::Mouse().maxY, 479);
}

TEST_F(MouseTest, ButtonDownLooksAtTheButtonsOnly) {
    EXPECT_FALSE(MouseButtonDown());
    platform::SetMouseButton(1, true);
    EXPECT_TRUE(MouseButtonDown());
    // Button numbers count from 0 and each has its own bit, so button 1 reads as 2.
    EXPECT_EQ(MouseButtons(), 2);
    EXPECT_FALSE(MouseActive);
}

class HotZoneTest : public MouseTest {
protected:
    void SetUp() override {
        MouseTest::SetUp();
        MouseCursor(CursorOn);
    }
    // Moves the real cursor and leaves it there. Coordinates must fit in 16 signed bits, and the
    // driver's current range applies to them.
    uint8_t ZoneAt(int x, int y) {
        MouseSetPos(static_cast<int16_t>(x), static_cast<int16_t>(y));
        return HotZoneAt();
    }
};

TEST_F(HotZoneTest, HighestNumberWinsAndBordersAreInside) {
    AddHotZone(3, 10, 10, 50, 50);
    AddHotZone(7, 40, 40, 90, 90);
    // The count is the highest zone number in use, not how many zones there are: zones 3 and 7
    // give 7.
    EXPECT_EQ(HotZoneCount, 7);
    struct Case {
        int x, y;
        uint8_t zone;
    };
    // (45, 45) lies in both zones and goes to 7; (90, 90) is the last pixel inside and (91, 90)
    // the first outside. (60, 20) fits zone 7 across and zone 3 down, which is not enough: one
    // zone must match on both axes.
    const Case cases[] = {
        {10, 10, 3}, {50, 50, 7}, {45, 45, 7}, {39, 39, 3}, {90, 90, 7},
        {91, 90, 0}, {9, 10, 0},  {60, 20, 0}, {50, 10, 3}, {40, 90, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(ZoneAt(c.x, c.y), c.zone) << c.x << "," << c.y;
}

TEST_F(HotZoneTest, NothingAnswersWhileTheMouseIsOff) {
    AddHotZone(1, 0, 0, 639, 479);
    EXPECT_EQ(ZoneAt(5, 5), 1);
    MouseCursor(CursorHide);
    EXPECT_EQ(ZoneAt(5, 5), 0);
    // The show is needed before CursorOff, which does nothing while the cursor is merely hidden.
    MouseCursor(CursorShow);
    MouseCursor(CursorOff);
    EXPECT_EQ(ZoneAt(5, 5), 0);
}

TEST_F(HotZoneTest, CountDropsByOneOnlyForTheHighestZone) {
    AddHotZone(2, 0, 0, 10, 10);
    AddHotZone(4, 0, 0, 10, 10);
    AddHotZone(5, 0, 0, 10, 10);
    RemoveHotZone(2);
    EXPECT_EQ(HotZoneCount, 5);
    RemoveHotZone(5);
    EXPECT_EQ(HotZoneCount, 4);
    // Zone 3 was never active; removing 4 still lowers the count by one only.
    RemoveHotZone(4);
    EXPECT_EQ(HotZoneCount, 3);
    EXPECT_EQ(ZoneAt(5, 5), 0);
    // Adding a zone below the count does not lower it; the count stays 3 and the search still gets
    // down to zone 1.
    AddHotZone(1, 0, 0, 10, 10);
    EXPECT_EQ(HotZoneCount, 3);
    EXPECT_EQ(ZoneAt(5, 5), 1);
}

TEST_F(HotZoneTest, ZoneAboveTheCountIsNotTried) {
    AddHotZone(9, 0, 0, 100, 100);
    AddHotZone(10, 200, 200, 300, 300);
    RemoveHotZone(10);
    RemoveHotZone(9);
    EXPECT_EQ(HotZoneCount, 8);
    // The count has gone from 10 to 9 to 8. Zone 2 now covers the rectangle zone 9 had, so an
    // answer of 2 shows that the removed zone no longer wins.
    AddHotZone(2, 0, 0, 100, 100);
    EXPECT_EQ(ZoneAt(50, 50), 2);
}

TEST_F(HotZoneTest, ClearLeavesEveryZoneInactiveAndTheCountZero) {
    for (uint8_t id = 1; id <= HotZoneLimit; ++id) AddHotZone(id, 0, 0, 639, 479);
    EXPECT_EQ(HotZoneCount, 50);
    ClearHotZones();
    EXPECT_EQ(HotZoneCount, 0);
    // A count of 0 alone would not do: a flag left set would bring its zone back as soon as a
    // higher number raised the count again.
    for (int id = 1; id <= HotZoneLimit; ++id) EXPECT_FALSE(HotZones[id].Active) << id;
    EXPECT_EQ(ZoneAt(100, 100), 0);
}

// Valid numbers run from 1 to HotZoneLimit, which is 50. Removing 0 while the count is 0 must not
// be taken for removing the highest zone, or the count would drop below zero.
TEST_F(HotZoneTest, IdsOutsideTheTableAreIgnored) {
    AddHotZone(0, 0, 0, 10, 10);
    AddHotZone(51, 0, 0, 10, 10);
    RemoveHotZone(0);
    EXPECT_EQ(HotZoneCount, 0);
    EXPECT_EQ(ZoneAt(5, 5), 0);
}

}  // namespace
