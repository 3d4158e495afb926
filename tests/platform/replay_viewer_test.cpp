// SPDX-License-Identifier: GPL-2.0-or-later
// The controls of a replay in the window: the speed and the pause its keys
// choose, the clock that follows them, the title that tells them, and the
// notice of a replay that stopped.
#include <gtest/gtest.h>

#include <string>

#include "platform/bios_keys.h"
#include "platform/record/replay_viewer.h"
#include "platform/screen.h"
#include "support/fixture.h"
#include "support/screen_reading.h"

using namespace platform;

namespace {

constexpr BiosKey Space = KeyOfSpace, Right = {0, ScanRight}, Left = {0, ScanLeft};
constexpr BiosKey Plus = {'+', 13}, Minus = {'-', 12}, Dot = {'.', 52};

}  // namespace

TEST(ReplayViewer, KeysChooseTheSpeedFromAQuarterToSixteenAndThePause) {
    struct Case {
        std::vector<BiosKey> keys;
        int shift;
        bool paused;
        std::string title;
    };
    const Case cases[] = {
        {{}, 0, false, "Replay - g.bvr - BoomVale"},
        {{Right}, 1, false, "Replay (x2) - g.bvr - BoomVale"},
        {{Plus, Plus, Right, Right, Plus, Plus}, 4, false, "Replay (x16) - g.bvr - BoomVale"},
        {{Left}, -1, false, "Replay (x1/2) - g.bvr - BoomVale"},
        {{Minus, Minus, Left, Left}, -2, false, "Replay (x1/4) - g.bvr - BoomVale"},
        {{Space}, 0, true, "Replay (paused) - g.bvr - BoomVale"},
        {{Space, Plus, Space}, 1, false, "Replay (x2) - g.bvr - BoomVale"},
        {{Space, Dot, Dot}, 0, true, "Replay (paused) - g.bvr - BoomVale"},
        {{{'x', 45}, {0, ScanUp}}, 0, false, "Replay - g.bvr - BoomVale"},
    };
    for (const Case& c : cases) {
        ReplayViewer viewer;
        for (BiosKey k : c.keys) EXPECT_EQ(viewer.TakeKey(k.character, k.scan), ViewerGoOn);
        EXPECT_EQ(viewer.SpeedShift(), c.shift) << c.title;
        EXPECT_EQ(viewer.Paused(), c.paused) << c.title;
        EXPECT_EQ(viewer.Title("g.bvr"), c.title);
        EXPECT_EQ(viewer.TakeTitleChange(), c.title != cases[0].title);
        EXPECT_FALSE(viewer.TakeTitleChange());
    }
    ReplayViewer viewer;
    EXPECT_EQ(viewer.TakeKey(KeyOfEsc.character, KeyOfEsc.scan), ViewerStop);
}

TEST(ReplayViewer, TheClockRunsAtTheSpeedStandsWhilePausedAndStepsOneFrame) {
    ReplayViewer viewer;
    EXPECT_EQ(viewer.ViewUs(5000000), 0);  // it starts where the real clock stands
    EXPECT_EQ(viewer.ViewUs(5001000), 1000);
    viewer.TakeKey(Plus.character, Plus.scan);
    EXPECT_EQ(viewer.ViewUs(5002000), 3000);
    EXPECT_EQ(viewer.RealFor(8000), 4000);
    viewer.TakeKey(Minus.character, Minus.scan);
    viewer.TakeKey(Minus.character, Minus.scan);
    EXPECT_EQ(viewer.ViewUs(5004000), 4000);
    EXPECT_EQ(viewer.RealFor(8000), 16000);
    viewer.TakeKey(Space.character, Space.scan);
    EXPECT_EQ(viewer.ViewUs(6000000), 4000);  // paused
    viewer.TakeKey(Dot.character, Dot.scan);  // one frame: 16667 us
    EXPECT_EQ(viewer.ViewUs(6010000), 9000);
    EXPECT_EQ(viewer.ViewUs(9000000), 4000 + 16667);
    EXPECT_EQ(viewer.ViewUs(9500000), 4000 + 16667);
    viewer.TakeKey(Space.character, Space.scan);
    EXPECT_EQ(viewer.ViewUs(9502000), 4000 + 16667 + 1000);
    // A clock that goes back lets no time pass.
    EXPECT_EQ(viewer.ViewUs(1000), 4000 + 16667 + 1000);
}

TEST(ReplayViewer, TheNoticeIsWrittenOverThePictureInItsBrightestColourOnItsDarkest) {
    testsupport::ResetGlobals();
    for (int i = 0; i < ColourCount; ++i) SetColourRegister(i, 20, 20, 20);
    SetColourRegister(4, 0, 0, 0);
    SetColourRegister(9, 63, 63, 63);
    SetFillColour(3);
    FillBar(0, 0, ScreenWidth - 1, ScreenHeight - 1);
    SetDrawColour(7);
    DrawReplayNotice(std::string(74, 'a') + " the recording is cut short");
    // Two lines, cut at the blank, at the foot; the rest of the picture stays.
    EXPECT_EQ(testsupport::TextDifference(16, 444, std::string(74, 'a'), 9), "");
    EXPECT_EQ(testsupport::TextDifference(16, 454, "the recording is cut short", 9), "");
    EXPECT_EQ(GetPixel(320, 100), 3);
    EXPECT_EQ(GetPixel(10, ScreenHeight - 12), 4);
    EXPECT_EQ(GetDrawColour(), 7);  // the drawing state stays the game's

    // A word longer than a line (a file's path) is cut where the line ends.
    FillBar(0, 0, ScreenWidth - 1, ScreenHeight - 1);
    DrawReplayNotice(" " + std::string(100, 'p'));
    EXPECT_EQ(testsupport::TextDifference(16, 444, " " + std::string(75, 'p'), 9), "");
    EXPECT_EQ(testsupport::TextDifference(16, 454, std::string(25, 'p'), 9), "");
}
