// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/state.h"
#include "platform/devices.h"
#include "program/farewell.h"
#include "support/fixture.h"
#include "support/speaker_log.h"
#include "toolkit/keyboard.h"
#include "toolkit/timing.h"

namespace {

struct Typed {
    int32_t hundredths;  // virtual time the typing took
    int clicks;          // 200 Hz tones in the speaker log
    bool keyWaiting;     // a key is still waiting afterwards
    // The speaker's events: milliseconds since the typing began, and what.
    std::vector<std::pair<long long, std::string>> speaker;
};

// Types `text` on the headless backend; the script may put a key in waiting
// or hold a mouse button down.
Typed TypeOnHeadless(const std::string& text, const std::string& script) {
    // A folder per test: ctest runs the tests side by side.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string log = testsupport::FreshFolder(std::string("game-typewriter-") + info->name()) + "/speaker.log";
    testsupport::StartHeadless(script, "12:00:00", log);
    ToolkitInit();           // the mouse driver, for the held button
    platform::KeyWaiting();  // takes the script's events, if any
    int32_t start = ClockHundredths();
    // The log counts milliseconds from the backend's start; this first entry
    // marks the start of the typing.
    platform::SpeakerOff();
    TypeText(text);
    Typed typed{ElapsedHundredths(start, ClockHundredths()), 0, false, {}};
    typed.keyWaiting = platform::KeyWaiting();
    platform::ResetDevices();  // closes the log
    std::vector<testsupport::SpeakerLogEntry> entries = testsupport::ReadSpeakerLog(log);
    for (size_t i = 1; i < entries.size(); ++i) {
        typed.speaker.emplace_back(entries[i].ms - entries[0].ms, entries[i].what);
        typed.clicks += entries[i].what == "200";
    }
    return typed;
}

TEST(TypewriterTest, StrikesEachPrintableCharacterWithAClickAndAPause) {
    // Per printable character 10 + 50 + 1 ms, per line-end character 10 ms,
    // and 300 ms after the text.
    Typed typed = TypeOnHeadless("ab\n\rc", "");
    EXPECT_EQ(typed.clicks, 3);
    EXPECT_FALSE(typed.keyWaiting);
    EXPECT_GE(typed.hundredths, (3 * 61 + 2 * 10 + 300) / 10);
    EXPECT_LE(typed.hundredths, (3 * 61 + 2 * 10 + 300) / 10 + 2);
}

TEST(TypewriterTest, EachClickSoundsOneMillisecondAfterItsPauses) {
    // a: 10 + 50 ms, the click, 1 ms, off; b the same; the line feed and the
    // carriage return 10 ms each and the speaker switched off; then c.
    Typed typed = TypeOnHeadless("ab\n\rc", "");
    const std::vector<std::pair<long long, std::string>> expected = {
        {60, "200"},  {61, "off"},  {121, "200"}, {122, "off"}, {132, "off"},
        {142, "off"}, {202, "200"}, {203, "off"},
    };
    ASSERT_EQ(typed.speaker.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // The clock's reads add a few microseconds; a millisecond of slack.
        EXPECT_LE(std::llabs(typed.speaker[i].first - expected[i].first), 1) << i;
        EXPECT_EQ(typed.speaker[i].second, expected[i].second) << i;
    }
}

TEST(TypewriterTest, AWaitingKeyHurriesTheRestAndStaysWaiting) {
    Typed typed = TypeOnHeadless("ab\n\rc", "key x\n");
    EXPECT_EQ(typed.clicks, 3) << "the clicks sound all the same";
    EXPECT_LE(typed.hundredths, (3 * 11 + 2 * 10) / 10 + 2);
    EXPECT_TRUE(typed.keyWaiting) << "the farewell discards it, not the typewriter";
}

TEST(TypewriterTest, AHeldMouseButtonHurriesTheLettersButNotTheEnd) {
    // The button skips the 50 ms pause of each letter; only a waiting key
    // skips the 300 ms after the text.
    Typed typed = TypeOnHeadless("ab\n\rc", "press left\n");
    EXPECT_EQ(typed.clicks, 3);
    EXPECT_FALSE(typed.keyWaiting);
    EXPECT_GE(typed.hundredths, (3 * 11 + 2 * 10 + 300) / 10);
    EXPECT_LE(typed.hundredths, (3 * 11 + 2 * 10 + 300) / 10 + 2);
}

}  // namespace
