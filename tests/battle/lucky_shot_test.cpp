// SPDX-License-Identifier: GPL-2.0-or-later
// A shot entering the table of lucky shots: its place, the shift of the
// entries below it, the name revealed by the colour ramps, and the wait.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/lucky_shot.h"
#include "core/score_file.h"
#include "core/state.h"
#include "firing_fixture.h"
#include "platform/devices.h"
#include "platform/headless/headless_backend.h"
#include "platform/input_state.h"
#include "platform/screen.h"
#include "support/fake_backends.h"
#include "support/file_test_support.h"
#include "toolkit/mouse.h"
#include "toolkit/timing.h"

using namespace firingtest;

namespace {

class LuckyPlaceTest : public FiringTest, public ::testing::WithParamInterface<std::pair<int32_t, int>> {};

// The default table holds 10000, 9000, ..., 1000.
TEST_P(LuckyPlaceTest, GoesDirectlyBelowTheLastEntryThatIsAtLeastAsGood) {
    auto [score, place] = GetParam();
    EXPECT_EQ(LuckyShotPlace(score), place);
}

INSTANTIATE_TEST_SUITE_P(DefaultTable, LuckyPlaceTest,
                         ::testing::Values(std::make_pair(45000, 1), std::make_pair(10001, 1),
                                           std::make_pair(10000, 2), std::make_pair(5001, 6),
                                           std::make_pair(5000, 7), std::make_pair(1001, 10),
                                           std::make_pair(1000, 11)));

// Notes the colour of player 3 and whether its name is on the screen at
// every retrace.
class RampBackend : public testsupport::ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;
    void WaitRetrace() override {
        platform::ColourRegister c = platform::GetColourRegister(3);
        bool named = CountColour(154, 6, 154 + 8 * 8 - 1, 13, 3) > 0;  // entry 1
        frames.push_back({c.red, c.green, c.blue, named});
        ForwardingBackend::WaitRetrace();
    }
    struct Frame {
        int red, green, blue;
        bool named;
    };
    std::vector<Frame> frames;
};

class EnterLuckyShotTest : public FiringTest {
protected:
    void SetUp() override {
        FiringTest::SetUp();
        Players[3].Name = "Lucky Me";
        ScoreTable[6].Score = 6000;  // entries 5 and 6 now both hold 6000
    }
    // A backend that watches the retraces, with `script` as its input.
    RampBackend* Watch(const std::string& script = "") {
        platform::HeadlessOptions options;
        options.script = script;
        std::string error;
        auto backend = std::make_unique<RampBackend>(
            std::make_unique<testsupport::SpinGuardBackend>(platform::MakeHeadlessBackend(options, error)));
        RampBackend* raw = backend.get();
        platform::InstallBackend(std::move(backend));
        return raw;
    }
};

TEST_F(EnterLuckyShotTest, AnEqualScoreGoesBelowAndTheEntriesBelowMoveDown) {
    EnterLuckyShot(3, 6000);
    EXPECT_EQ(ScoreTable[5].Name, "Tank 5");
    EXPECT_EQ(ScoreTable[6].Name, "Tank 6");
    EXPECT_EQ(ScoreTable[6].Score, 6000);
    EXPECT_EQ(ScoreTable[7].Name, "Lucky Me");
    EXPECT_EQ(ScoreTable[7].Score, 6000);
    EXPECT_EQ(ScoreTable[8].Name, "Tank 7");
    EXPECT_EQ(ScoreTable[8].Score, 4000);
    EXPECT_EQ(ScoreTable[10].Name, "Tank 9");
    EXPECT_EQ(ScoreTable[10].Score, 2000);
    // The table is up on the top bar, the new name in the player's colour at
    // its place in the right column.
    EXPECT_GT(CountColour(10, 13, 130, 20, 12), 100);
    EXPECT_GT(CountColour(409, 16, 409 + 8 * 8 - 1, 23, 3), 40);
    EXPECT_EQ(CountColour(4, 4, 635, 54, 3), CountColour(409, 16, 409 + 8 * 8 - 1, 23, 3));
}

TEST_F(EnterLuckyShotTest, TheNameAppearsFromTheSkyAndRampsBackToThePlayersColour) {
    RampBackend* watch = Watch();
    EnterLuckyShot(3, 40000);
    ASSERT_EQ(ScoreTable[1].Name, "Lucky Me");
    // Entry 1's name lies at (154, 6), over the rows the watch looks at.
    const std::vector<RampBackend::Frame>& f = watch->frames;
    // The first frame with the name shows it in the sky's colour.
    size_t first = 0;
    while (first < f.size() && !f[first].named) ++first;
    ASSERT_EQ(f.size() - first, 65u);
    EXPECT_EQ(f[first].red, 16);
    EXPECT_EQ(f[first].green, 51);
    EXPECT_EQ(f[first].blue, 63);
    // Sky to white, down to black, up to grey 60, and to the standard colour.
    EXPECT_EQ(f[first + 1].red, 16);
    EXPECT_EQ(f[first + 16].red, 63);
    EXPECT_EQ(f[first + 16].green, 63);
    EXPECT_EQ(f[first + 8].red, 38);  // round(16 + 47 * 7 / 15)
    EXPECT_EQ(f[first + 8].green, 57);  // round(51 + 12 * 7 / 15)
    EXPECT_EQ(f[first + 17].red, 60);
    EXPECT_EQ(f[first + 32].red, 0);
    EXPECT_EQ(f[first + 48].red, 60);
    EXPECT_EQ(f[first + 49].red, 63);
    EXPECT_EQ(f[first + 64].red, StandardPalette.Red[3]);
    EXPECT_EQ(f[first + 64].green, StandardPalette.Green[3]);
    EXPECT_EQ(f[first + 64].blue, StandardPalette.Blue[3]);
}

// Every frame of the highlight of player 3 (standard colour 63, 63, 0): the
// name in the sky's colour, then the four ramps of 16 steps.
TEST_F(EnterLuckyShotTest, TheHighlightStepByStep) {
    RampBackend* watch = Watch();
    EnterLuckyShot(3, 40000);
    const std::vector<RampBackend::Frame>& f = watch->frames;
    size_t first = 0;
    while (first < f.size() && !f[first].named) ++first;
    ASSERT_EQ(f.size() - first, 65u);
    const int skyToWhiteRed[16] = {16, 19, 22, 25, 29, 32, 35, 38, 41, 44, 47, 50, 54, 57, 60, 63};
    const int skyToWhiteGreen[16] = {51, 52, 53, 53, 54, 55, 56, 57, 57, 58, 59, 60, 61, 61, 62, 63};
    const int whiteToYellowBlue[16] = {63, 59, 55, 50, 46, 42, 38, 34, 29, 25, 21, 17, 13, 8, 4, 0};
    auto expect = [&](size_t frame, int red, int green, int blue) {
        EXPECT_EQ(f[first + frame].red, red) << frame;
        EXPECT_EQ(f[first + frame].green, green) << frame;
        EXPECT_EQ(f[first + frame].blue, blue) << frame;
    };
    expect(0, 16, 51, 63);
    for (size_t i = 0; i < 16; ++i) {
        expect(1 + i, skyToWhiteRed[i], skyToWhiteGreen[i], 63);
        int down = 4 * (15 - static_cast<int>(i)), up = 4 * static_cast<int>(i);
        expect(17 + i, down, down, down);
        expect(33 + i, up, up, up);
        expect(49 + i, 63, 63, whiteToYellowBlue[i]);
    }
}

// Notes the clock at the end of every retrace, so the hold after the last
// step of the highlight can be measured.
class RetraceClock : public testsupport::ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;
    void WaitRetrace() override {
        ForwardingBackend::WaitRetrace();
        lastRetraceEnd = ClockHundredths();
    }
    int32_t lastRetraceEnd = 0;
};

// The hold lasts until more than 200 hundredths have passed, in
// demonstrations until at least 50 have.
class HoldTest : public EnterLuckyShotTest, public ::testing::WithParamInterface<std::pair<uint8_t, int32_t>> {};

TEST_P(HoldTest, TheTableIsHeldAfterTheLastStep) {
    auto [demo, hold] = GetParam();
    DemoMode = demo;
    platform::HeadlessOptions options;
    std::string error;
    auto backend = std::make_unique<RetraceClock>(platform::MakeHeadlessBackend(options, error));
    RetraceClock* clock = backend.get();
    platform::InstallBackend(std::move(backend));
    EnterLuckyShot(3, 7000);
    EXPECT_EQ(ClockHundredths() - clock->lastRetraceEnd, hold);
}

INSTANTIATE_TEST_SUITE_P(Modes, HoldTest, ::testing::Values(std::make_pair(uint8_t{0}, 201), std::make_pair(uint8_t{1}, 50)));

// A button pressed during the hold ends it, and the table goes as soon as
// the button is let go: a short click and a longer hold. A key comes ten
// seconds later, which a table that waits for more input would take up.
class HeldButtonTest : public EnterLuckyShotTest, public ::testing::WithParamInterface<int> {};

TEST_P(HeldButtonTest, EndsTheWaitAndTheTableGoesWhenItIsReleased) {
    int held = GetParam();
    // The hold begins about 2.1 s in; the button goes down at 2.5 s.
    Watch("wait 2500\npress left\nwait " + std::to_string(held) + "\nrelease left\nwait 10000\nkey x\n");
    ASSERT_TRUE(MousePresent);
    int32_t start = ClockHundredths();
    EnterLuckyShot(3, 7000);
    int32_t took = ClockHundredths() - start;
    EXPECT_GE(took, 250 + held / 10);
    EXPECT_LT(took, 260 + held / 10);
    EXPECT_FALSE(MouseButtonDown());
    EXPECT_EQ(ScoreTable[5].Name, "Lucky Me");
}

INSTANTIATE_TEST_SUITE_P(Presses, HeldButtonTest, ::testing::Values(100, 500));

// A key typed while the button is held is taken up, and the table still
// waits for the release two seconds later.
TEST_F(EnterLuckyShotTest, AButtonHeldWithAKeyTypedIsWaitedOut) {
    Watch("wait 2500\npress left\nwait 100\nkey x\nwait 2000\nrelease left\nwait 10000\nkey y\n");
    int32_t start = ClockHundredths();
    EXPECT_NO_THROW(EnterLuckyShot(3, 7000)) << "the wait for the release spun";
    int32_t took = ClockHundredths() - start;
    EXPECT_GE(took, 460);
    EXPECT_LT(took, 480);
    EXPECT_FALSE(MouseButtonDown());
    EXPECT_FALSE(platform::KeyWaiting());
}

TEST_F(EnterLuckyShotTest, TheTableStaysTwoSecondsAfterTheHighlight) {
    int32_t start = ClockHundredths();
    EnterLuckyShot(3, 7000);
    int32_t took = ClockHundredths() - start;
    // One second, 66 frames of highlight, then more than two seconds.
    EXPECT_GT(took, 100 + 110 + 200);
    EXPECT_LT(took, 100 + 110 + 215);
}

TEST_F(EnterLuckyShotTest, InDemonstrationsHalfASecond) {
    DemoMode = 1;
    int32_t start = ClockHundredths();
    EnterLuckyShot(3, 7000);
    int32_t took = ClockHundredths() - start;
    EXPECT_GE(took, 100 + 110 + 50);
    EXPECT_LT(took, 100 + 110 + 65);
}

TEST_F(EnterLuckyShotTest, AKeyEndsTheWaitAndIsTakenUp) {
    Watch("wait 2500\nkey x\nkey y\n");
    int32_t start = ClockHundredths();
    EnterLuckyShot(3, 7000);
    int32_t took = ClockHundredths() - start;
    EXPECT_GE(took, 250);
    EXPECT_LT(took, 265);
    EXPECT_FALSE(platform::KeyWaiting());
    EXPECT_EQ(ScoreTable[5].Name, "Lucky Me");
}

TEST_F(EnterLuckyShotTest, KeysWaitingBeforeTheTableAreDropped) {
    Watch("key x\n");
    ASSERT_TRUE(platform::KeyWaiting());
    int32_t start = ClockHundredths();
    EnterLuckyShot(3, 7000);
    EXPECT_GT(ClockHundredths() - start, 400);
}

// The window is closed at a retrace of the highlight.
class ClosingBackend : public testsupport::ForwardingBackend {
public:
    ClosingBackend(std::unique_ptr<platform::Backend> inner, int at) : ForwardingBackend(std::move(inner)), at_(at) {}
    void WaitRetrace() override {
        if (++count_ == at_) platform::RequestQuit();
        ForwardingBackend::WaitRetrace();
    }

private:
    int at_;
    int count_ = 0;
};

class ClosedDuringHighlightTest : public EnterLuckyShotTest, public ::testing::WithParamInterface<int> {};

TEST_P(ClosedDuringHighlightTest, TheShotIsKeptWithItsName) {
    platform::HeadlessOptions options;
    std::string error;
    platform::InstallBackend(std::make_unique<ClosingBackend>(platform::MakeHeadlessBackend(options, error), GetParam()));
    EXPECT_THROW(EnterLuckyShot(3, 7000), platform::QuitRequested);
    EXPECT_EQ(ScoreTable[5].Name, "Lucky Me");
    EXPECT_EQ(ScoreTable[5].Score, 7000);
    EXPECT_EQ(ScoreTable[6].Name, "Tank 5");
}

// Before the name is written, just after, and in the last ramp.
INSTANTIATE_TEST_SUITE_P(Retraces, ClosedDuringHighlightTest, ::testing::Values(1, 2, 60));

// Reads the score file at the first retrace of the highlight.
class FileAtFirstFrame : public testsupport::ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;
    void WaitRetrace() override {
        if (!seen) {
            seen = true;
            std::ifstream in(ScoreFileName, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        ForwardingBackend::WaitRetrace();
    }
    bool seen = false;
    std::string bytes;
};

// The table reaches its file as the shot enters it, before the highlight
// and long before the program ends, with the name whole; a file that could
// not be read at start is left alone.
TEST_F(EnterLuckyShotTest, TheScoreFileHoldsTheShotAsItEntersTheTable) {
    struct Case {
        uint8_t kept;
        bool written;
    };
    for (Case c : {Case{0, true}, Case{1, false}}) {
        std::filesystem::remove(ScoreFileName);
        ScoreFileKept = c.kept;
        std::string error;
        auto backend = std::make_unique<FileAtFirstFrame>(platform::MakeHeadlessBackend({}, error));
        FileAtFirstFrame* watch = backend.get();
        platform::InstallBackend(std::move(backend));
        EnterLuckyShot(3, 40000);
        ASSERT_TRUE(watch->seen);
        EXPECT_EQ(std::filesystem::exists(ScoreFileName), c.written) << int{c.kept};
        if (!c.written) continue;
        ASSERT_EQ(watch->bytes.size(), 200u);
        std::string expected = std::string(1, '\x08') + "Lucky Me" + std::string(7, '\0') + std::string("\x40\x9c\x00\x00", 4);
        EXPECT_EQ(watch->bytes.substr(0, 20), expected);
        EXPECT_EQ(watch->bytes.substr(20, 7), std::string("\x06Tank 1"));
    }
}

// The name lights up in its own place: places 1 to 5 in the left column,
// 6 to 10 in the right one, in letters of size 1 whatever size was set.
TEST_F(EnterLuckyShotTest, TheNameIsWrittenAtItsPlaceInSmallLetters) {
    struct Case {
        int32_t score;
        int place, x, y;
    };
    for (Case c : {Case{40000, 1, 154, 6}, Case{6500, 5, 154, 46}, Case{5500, 6, 409, 6}, Case{2500, 9, 409, 36}}) {
        testsupport::StartHeadless();
        firingtest::StartFiringField();
        Players[3].Name = "Lucky Me";
        platform::SetTextSize(2);
        EnterLuckyShot(3, c.score);
        ASSERT_EQ(ScoreTable[c.place].Name, "Lucky Me") << c.place;
        int inPlace = CountColour(c.x, c.y, c.x + 8 * 8 - 1, c.y + 7, 3);
        EXPECT_GT(inPlace, 40) << c.place;
        EXPECT_EQ(CountColour(4, 4, 635, 54, 3), inPlace) << c.place;
    }
}

// A full disk when the shot enters the table stops nothing: the table
// stays in memory for the save at the end, and no half file is left.
TEST_F(EnterLuckyShotTest, AFullDiskLeavesTheGameRunning) {
    {
        FileSizeLimit limit(100);
        EXPECT_NO_THROW(EnterLuckyShot(3, 40000));
    }
    EXPECT_EQ(ScoreTable[1].Name, "Lucky Me");
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::current_path()));
}

}  // namespace
