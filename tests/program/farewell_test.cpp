// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "platform/devices.h"
#include "program/farewell.h"
#include "support/fixture.h"
#include "toolkit/graphics.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/timing.h"

namespace {

// A reading on the full second: the fourth field stays 0, so the expected texts depend on hours,
// minutes and seconds alone.
ClockReading At(uint16_t h, uint16_t m, uint16_t s) { return {h, m, s, 0}; }

// Holds 15 printable characters, the leading space included, and two line-end characters; both
// counts go into FullPaceHundredths below.
const std::string Version = " BoomVale V2.07\n\r";

// Whole lists are compared, so order and omissions count: a part that is zero has no text. From
// 12:00:50 to 12:06:10 the seconds give 10 - 50 + 60 = 20 and the minutes 6 - 1 = 5, one short of
// "Nice game". Passing midnight does not by itself bring the tomorrow line: 23:50 to 0:10 goes
// without it, 23:59:50 to 0:00:10 has it.
TEST(FarewellTextsTest, TellsTheTimePlayedByTheBorrowingRule) {
    struct Case {
        const char* name;
        ClockReading start, now;
        std::vector<std::string> texts;
    } cases[] = {
        {"over midnight, no tomorrow line", At(23, 50, 0), At(0, 10, 0),
         {"You played", " 20 minutes", Version, "Nice game, isn't it ?"}},
        {"the tomorrow line", At(22, 30, 0), At(0, 10, 0),
         {"Oooops, it is already \"tomorrow\" !", "You played", " 1 hour,", " 40 minutes", Version,
          "It seems to me that you like it."}},
        {"exactly one hour", At(12, 0, 0), At(13, 0, 0),
         {"You played", " 1 hour,", Version, "It seems to me that you like it."}},
        {"no time at all", At(12, 0, 0), At(12, 0, 0), {"You played", Version, "Not your game ?"}},
        {"one second", At(12, 0, 0), At(12, 0, 1),
         {"You played", "  1 second", Version, "Not your game ?"}},
        {"seconds borrowed from the minutes", At(12, 0, 50), At(12, 6, 10),
         {"You played", "  5 minutes", " and", " 20 seconds", Version, "Not your game ?"}},
        {"six minutes", At(9, 59, 0), At(10, 5, 0),
         {"You played", "  6 minutes", Version, "Nice game, isn't it ?"}},
        {"one minute and a second", At(8, 0, 0), At(8, 1, 1),
         {"You played", "  1 minute", " and", "  1 second", Version, "Not your game ?"}},
        {"seconds over midnight", At(23, 59, 50), At(0, 0, 10),
         {"Oooops, it is already \"tomorrow\" !", "You played", " 20 seconds", Version,
          "Not your game ?"}},
        {"hours, minutes and seconds", At(1, 2, 3), At(3, 4, 5),
         {"You played", " 2 hours,", "  2 minutes", " and", "  2 seconds", Version,
          "Well, you could have done your homework, washed the dishes, cleaned the windows, \n\r"
          "made your flat looking like the polished chrome of a Harley Davidson \n\r"
          ". . . and in between  40 times have pleased your wife (husband ?) !\n\r\n\r"
          "But boy, you chose the right thing."}},
    };
    for (const Case& c : cases) EXPECT_EQ(FarewellTexts(c.start, c.now), c.texts) << c.name;
}

// Tries each limit from both sides: 5 and 6, 59 and 60, 119 and 120 minutes.
TEST(FarewellTextsTest, TheCommentFollowsTheMinutesPlayed) {
    struct Case {
        int minutes;
        const char* start;  // of the comment
    } cases[] = {
        {5, "Not your game ?"},        {6, "Nice game"},   {59, "Nice game"},
        {60, "It seems to me"},        {119, "It seems"},  {120, "Well, you could"},
        {23 * 60 + 59, "Well, you could"},
    };
    for (const Case& c : cases) {
        // 119 minutes become 1:59:30; the 30 seconds must not lift a value into the next comment.
        ClockReading now = At(static_cast<uint16_t>(c.minutes / 60), static_cast<uint16_t>(c.minutes % 60), 30);
        std::vector<std::string> texts = FarewellTexts(At(0, 0, 0), now);
        // A search backwards from position 0 can match only at the very start, which makes this a
        // prefix test. The comment is the last text of the list.
        EXPECT_EQ(texts.back().rfind(c.start, 0), 0u) << c.minutes;
    }
    // A day less a second: 479 times, written in full past its three places.
    std::vector<std::string> texts = FarewellTexts(At(0, 0, 0), At(23, 59, 59));
    // 1439 whole minutes divided by 3 give 479, just as the 122 minutes of 2:02:02 give the 40
    // expected above.
    EXPECT_NE(texts.back().find("in between 479 times"), std::string::npos);
}

// The virtual time a whole farewell takes on a machine started at noon, with
// StartTime noon too: "You played", the version and "Not your game ?".
struct FarewellRun {
    int32_t hundredths;
    bool keyWaiting;  // afterwards
};

FarewellRun RunFarewell(const std::string& script, uint8_t demo) {
    testsupport::StartHeadless(script, "12:00:00");
    ToolkitInit();
    platform::KeyWaiting();  // a key of the script arrives before the farewell
    // Equal to the machine's clock, so the "no time at all" texts are typed, the ones
    // FullPaceHundredths adds up.
    StartTime = {12, 0, 0, 0};
    DemoMode = demo;
    int32_t start = ClockHundredths();
    Farewell();
    // Braces evaluate from left to right: the clock is read before the keyboard is asked. Both
    // must happen before ResetDevices.
    FarewellRun run{ElapsedHundredths(start, ClockHundredths()), platform::KeyWaiting()};
    platform::ResetDevices();
    return run;
}

// 40 letters of 61 ms, two line-end characters of 10 ms, 300 ms after each
// of the three texts, and the closing second.
constexpr int32_t FullPaceHundredths = (40 * 61 + 2 * 10 + 3 * 300 + 1000) / 10;

TEST(FarewellTest, AKeyWaitingBeforeTheFarewellIsDiscardedFirst) {
    FarewellRun run = RunFarewell("key x\n", 0);
    // The full pace is 436 hundredths. A key left waiting would cut each letter to 11 ms and drop
    // the 300 ms pauses, about 146 in all.
    EXPECT_GE(run.hundredths, FullPaceHundredths) << "the old key must not hurry the typing";
    EXPECT_LE(run.hundredths, FullPaceHundredths + 3);
    EXPECT_FALSE(run.keyWaiting);
}

TEST(FarewellTest, AKeyDuringTheTypingHurriesItAndIsDiscardedAtTheEnd) {
    FarewellRun run = RunFarewell("wait 100\nkey x\n", 0);
    // The key comes within the first few letters, so most of the 50 ms pauses and the pauses after
    // the texts fall away, far more than the one second asked for here.
    EXPECT_LT(run.hundredths, FullPaceHundredths - 100);
    EXPECT_GE(run.hundredths, 100) << "the closing second is always waited";
    EXPECT_FALSE(run.keyWaiting) << "discarded before the closing pause";
}

// The click that ended the game is still down when the window closes, and
// no release can come from a closed window: the farewell keeps its pace.
TEST(FarewellTest, AButtonDownAsTheGraphicsCloseDoesNotHurryIt) {
    // The script never releases the button, and its wait of 100 seconds far outlasts the farewell.
    testsupport::StartHeadless("press left\nwait 100000\n", "12:00:00");
    ToolkitInit();
    ASSERT_TRUE(StartGraphics(ProgramColourScheme));
    // Without a button that is really down here, the rest of the test would prove nothing.
    ASSERT_TRUE(MouseButtonDown());
    platform::CloseGraphics();
    // A button still counted as down would skip 40 pauses of 50 ms and end the farewell 200
    // hundredths early.
    EXPECT_FALSE(MouseButtonDown());
    StartTime = {12, 0, 0, 0};
    DemoMode = 0;
    int32_t start = ClockHundredths();
    Farewell();
    int32_t took = ElapsedHundredths(start, ClockHundredths());
    platform::ResetDevices();
    EXPECT_GE(took, FullPaceHundredths);
    EXPECT_LE(took, FullPaceHundredths + 3);
}

TEST(FarewellTest, TheDemonstrationOnlyPausesForASecond) {
    FarewellRun run = RunFarewell("key x\n", 1);
    EXPECT_GE(run.hundredths, 100);
    // Even one typed letter, 61 ms, would break this limit.
    EXPECT_LE(run.hundredths, 101);
    EXPECT_FALSE(run.keyWaiting);
}

}  // namespace
