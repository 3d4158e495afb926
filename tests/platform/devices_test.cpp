// SPDX-License-Identifier: GPL-2.0-or-later
// The device layer over any backend: the BIOS key buffer, the int 33h mouse
// driver, the quit request, graphics start, the command line and the
// random generator.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <set>
#include <vector>

#include "platform/backend.h"
#include "platform/devices.h"
#include "platform/input_state.h"
#include "platform/random.h"
#include "support/fixture.h"

using namespace platform;

// ---- Keyboard ----

TEST_F(HeadlessTest, FullKeyBufferDropsNewKeysWithoutGrowing) {
    for (int i = 0; i < KeyBufferSize + 10; ++i) PushKey(static_cast<uint8_t>('A' + i % 26), 0);
    EXPECT_EQ(KeysPending(), KeyBufferSize);
    for (int i = 0; i < KeyBufferSize; ++i) {
        ASSERT_TRUE(KeyWaiting());
        EXPECT_EQ(ReadKey(), 'A' + i % 26);
    }
    EXPECT_FALSE(KeyWaiting());
    // Room again after reading: the buffer is a ring, not used up.
    for (int round = 0; round < 3; ++round) {
        PushKey('x', 0);
        PushKey('y', 0);
        EXPECT_EQ(ReadKey(), 'x');
        EXPECT_EQ(ReadKey(), 'y');
    }
    EXPECT_EQ(KeysPending(), 0);
}

TEST_F(HeadlessTest, ExtendedKeyIsReadAsZeroThenScanCode) {
    PushKey(0, 59);
    PushKey('q', 16);
    EXPECT_EQ(KeysPending(), 2);
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_TRUE(KeyWaiting());  // the scan code is still to come
    EXPECT_EQ(KeysPending(), 2);
    EXPECT_EQ(ReadKey(), 59);
    EXPECT_EQ(ReadKey(), 'q');  // an ordinary key yields its character only
    EXPECT_FALSE(KeyWaiting());
}

// ---- Mouse driver ----

TEST_F(HeadlessTest, MouseResetCentresShowsFullRangeAndHides) {
    EXPECT_TRUE(MouseReset());
    const MouseDevice& m = Mouse();
    EXPECT_EQ(m.x, 320);
    EXPECT_EQ(m.y, 240);
    EXPECT_EQ(m.minX, 0);
    EXPECT_EQ(m.maxX, 639);
    EXPECT_EQ(m.minY, 0);
    EXPECT_EQ(m.maxY, 479);
    EXPECT_FALSE(m.cursorShown);
}

TEST_F(HeadlessTest, MouseLimitsAreSwappedWhenReversedAndClampThePosition) {
    MouseSetPosition(600, 400);
    MouseHorizontalLimits(200, 100);
    MouseVerticalLimits(50, 300);
    const MouseDevice& m = Mouse();
    EXPECT_EQ(m.minX, 100);
    EXPECT_EQ(m.maxX, 200);
    EXPECT_EQ(m.minY, 50);
    EXPECT_EQ(m.maxY, 300);
    int x, y, b;
    MouseGetState(x, y, b);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 300);

    struct Case {
        int x, y, wantX, wantY;
    };
    for (Case c : {Case{150, 60, 150, 60}, Case{0, 0, 100, 50}, Case{999, 999, 200, 300},
                   Case{100, 300, 100, 300}, Case{-5, 301, 100, 300}}) {
        MouseSetPosition(c.x, c.y);
        MouseGetState(x, y, b);
        EXPECT_EQ(x, c.wantX) << c.x;
        EXPECT_EQ(y, c.wantY) << c.y;
    }
    // Motion of the backend is clamped the same way.
    MoveMouseBy(-1000, 1000);
    EXPECT_EQ(Mouse().x, 100);
    EXPECT_EQ(Mouse().y, 300);
}

TEST_F(HeadlessTest, MouseCursorFollowsTheDriversCounter) {
    // Starts hidden; shown while the counter is 0; show stops at 0.
    struct Step {
        char call;  // 's' show, 'h' hide
        bool shown;
    };
    const std::vector<Step> steps = {
        {'s', true},  {'s', true},  {'h', false}, {'s', true},  {'h', false}, {'h', false},
        {'h', false}, {'s', false}, {'s', false}, {'s', true},  {'s', true},  {'h', false},
    };
    EXPECT_FALSE(Mouse().cursorShown);
    int i = 0;
    for (const Step& step : steps) {
        if (step.call == 's') {
            MouseShow();
        } else {
            MouseHide();
        }
        EXPECT_EQ(Mouse().cursorShown, step.shown) << "step " << i;
        ++i;
    }
    MouseReset();
    EXPECT_FALSE(Mouse().cursorShown);
    MouseShow();
    EXPECT_TRUE(Mouse().cursorShown);
}

TEST_F(HeadlessTest, MouseButtonsAreBitsLeftAndRight) {
    SetMouseButton(1, true);
    int x, y, b;
    MouseGetState(x, y, b);
    EXPECT_EQ(b, 2);
    SetMouseButton(0, true);
    MouseGetState(x, y, b);
    EXPECT_EQ(b, 3);
    SetMouseButton(1, false);
    MouseGetState(x, y, b);
    EXPECT_EQ(b, 1);
}

// ---- Quit request ----

namespace {

using Poll = void (*)();
struct PollCase {
    const char* name;
    Poll call;
};
const PollCase PollCases[] = {
    {"KeyWaiting", [] { KeyWaiting(); }},
    {"ReadKey", [] { ReadKey(); }},
    {"MouseGetState", [] { int x, y, b; MouseGetState(x, y, b); }},
    {"SleepMilliseconds", [] { SleepMilliseconds(10); }},
    {"SleepMicroseconds", [] { SleepMicroseconds(10); }},
    {"WaitVerticalRetrace", [] { WaitVerticalRetrace(); }},
    {"WaitForInput", [] { WaitForInput(); }},
};

}  // namespace

TEST(DevicesQuit, EveryPollingCallThrowsOnceThenNeverAgain) {
    for (const PollCase& first : PollCases) {
        testsupport::StartHeadless("key a\nkey b\n");
        RequestQuit();
        EXPECT_NO_THROW(GetTimeOfDay()) << first.name;  // reading the clock is no poll
        EXPECT_THROW(first.call(), QuitRequested) << first.name;
        for (const PollCase& later : PollCases) {
            EXPECT_NO_THROW(later.call()) << first.name << " then " << later.name;
        }
        // Keys still waiting can be read on the way out; then ReadKey gives 0.
        while (KeyWaiting()) ReadKey();
        EXPECT_EQ(ReadKey(), 0);
    }
}

TEST(DevicesQuit, CtrlCRequestsTheQuit) {
    testsupport::StartHeadless("key a\n");
    std::raise(SIGINT);
    EXPECT_TRUE(QuitWasRequested());
    EXPECT_THROW(KeyWaiting(), QuitRequested);
    ResetDevices();
    EXPECT_FALSE(QuitWasRequested());
}

// The window closed (or the script ended), and a kill or hang-up comes while
// the program is on its way out: that first signal asks for the quit like
// any first one, and only a second one ends the program at once.
TEST(DevicesQuitDeathTest, TheFirstSignalOnTheWayOutIsNoSecondOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        EXPECT_EXIT(
            {
                testsupport::StartHeadless("key a\n");
                RequestQuit();  // the window was closed
                std::raise(sig);
                std::_Exit(QuitWasRequested() ? 7 : 8);
            },
            ::testing::ExitedWithCode(7), "");
        EXPECT_EXIT(
            {
                testsupport::StartHeadless("key a\n");
                RequestQuit();
                std::raise(sig);
                std::raise(sig);
                std::_Exit(9);
            },
            ::testing::KilledBySignal(sig), "");
    }
}

TEST(DevicesQuit, WithoutABackendTheScriptIsEmpty) {
    ResetDevices();
    EXPECT_FALSE(KeyWaiting());
    EXPECT_EQ(OpenGraphics(), 0);
    EXPECT_THROW(WaitForInput(), QuitRequested);
    ResetDevices();
}

// ---- Graphics, time, command line ----

TEST(DevicesGraphics, OpenReportsSuccessOrANegativeCodeWithItsCause) {
    testsupport::StartHeadless();
    EXPECT_FALSE(GraphicsOpen());
    EXPECT_EQ(OpenGraphics(), 0);
    EXPECT_TRUE(GraphicsOpen());
    CloseGraphics();
    EXPECT_FALSE(GraphicsOpen());

    HeadlessOptions options;
    options.openFailure = "no display";
    testsupport::StartHeadlessWith(options);
    EXPECT_LT(OpenGraphics(), 0);
    EXPECT_FALSE(GraphicsOpen());
    EXPECT_EQ(GraphicsError(), "no display");
}

TEST(DevicesClock, TimeOfDayHasHundredths) {
    testsupport::StartHeadless("", "13:45:30");
    SleepMilliseconds(59 * 1000 + 990);
    TimeOfDay t = GetTimeOfDay();
    EXPECT_EQ(t.hour, 13);
    EXPECT_EQ(t.minute, 46);
    EXPECT_EQ(t.second, 29);
    EXPECT_EQ(t.hundredth, 99);
}

TEST(DevicesCommandLine, ArgumentsWithoutTheProgramName) {
    ResetDevices();
    char prog[] = "boomvale", a[] = "D", b[] = "F25";
    char* argv[] = {prog, a, b, nullptr};
    SetCommandLine(3, argv);
    EXPECT_EQ(ArgumentCount(), 2);
    EXPECT_EQ(Argument(1), "D");
    EXPECT_EQ(Argument(2), "F25");
    EXPECT_EQ(Argument(0), "");
    EXPECT_EQ(Argument(3), "");
    ResetDevices();
    EXPECT_EQ(ArgumentCount(), 0);
}

// ---- Random numbers ----

TEST(DevicesRandom, RangeAndEmptyRange) {
    ResetDevices();
    for (int n : {0, -1, -100}) EXPECT_EQ(Random(n), 0) << n;
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random(1), 0);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int r = Random(7);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 7u);
    double low = 1, high = 0;
    for (int i = 0; i < 10000; ++i) {
        double r = RandomReal();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        low = std::min(low, r);
        high = std::max(high, r);
    }
    EXPECT_LT(low, 0.01);
    EXPECT_GT(high, 0.99);
}

TEST(DevicesRandom, SameSeedSameSequence) {
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 50; ++i) v.push_back(Random(1000000));
        return v;
    };
    SeedRandom(1234);
    auto a = draw();
    SeedRandom(1234);
    EXPECT_EQ(draw(), a);
    SeedRandom(1235);
    EXPECT_NE(draw(), a);
}

TEST(DevicesRandom, RandomizeFollowsTheVirtualClock) {
    auto run = [](const char* clock) {
        testsupport::StartHeadless("", clock);
        SleepMilliseconds(1234);
        Randomize();
        std::vector<int> v;
        for (int i = 0; i < 20; ++i) v.push_back(Random(1000));
        return v;
    };
    auto a = run("09:00:00");
    EXPECT_EQ(run("09:00:00"), a);
    EXPECT_NE(run("09:00:01"), a);
}

// Seeded from the time of day to the hundredth: two seedings within one
// hundredth repeat the numbers, the next hundredth gives new ones.
TEST(DevicesRandom, RandomizeTakesTheClockToTheHundredth) {
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 20; ++i) v.push_back(Random(1000000));
        return v;
    };
    testsupport::StartHeadless("", "09:00:00");
    SleepMilliseconds(1234);
    Randomize();
    auto a = draw();
    SleepMicroseconds(5000);  // still 09:00:01.23
    Randomize();
    EXPECT_EQ(draw(), a);
    SleepMicroseconds(1000);  // 09:00:01.24
    Randomize();
    auto b = draw();
    EXPECT_NE(b, a);
    // The seed is the hundredth of the day itself.
    SeedRandom(((9 * 60 + 0) * 60 + 1) * 100 + 24);
    EXPECT_EQ(draw(), b);
}
