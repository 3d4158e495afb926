// SPDX-License-Identifier: GPL-2.0-or-later
// The script reader and the headless backend against hostile scripts: line
// breaks of converted files, control characters, a button held at the end,
// a demonstration that only polls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/headless/script.h"
#include "platform/input_state.h"
#include "platform/regular_file.h"
#include "support/fixture.h"

using namespace platform;
using platform::headless::ScriptEvent;
using namespace std::string_literals;

namespace {

bool Parses(const std::string& script, std::vector<ScriptEvent>& events, std::string& error) {
    return headless::ParseScript(script, "s.txt", events, error);
}

}  // namespace

TEST(HostileScript, CarriageReturnsFormFeedsAndVerticalTabsAreBlanks) {
    struct Case {
        std::string line;
        size_t events;  // what the line gives
    } cases[] = {
        {"\r", 0},       {"\r\r", 0},         {"\f", 0},           {"\v", 0},
        {" \t\r\f\v", 0}, {"key Esc\r", 1},   {"key\fEsc", 1},     {"\vwait\r100\r", 1},
        {"text ab\r", 2}, {"\ftext ab", 2},   {"# note\r\v", 0},   {"snap pic\r", 1},
    };
    for (const Case& c : cases) {
        std::vector<ScriptEvent> events;
        std::string error;
        // As a file converted to CR LF twice: every line ends in CR CR LF.
        EXPECT_TRUE(Parses(c.line + "\r\r\n", events, error)) << error;
        EXPECT_EQ(events.size(), c.events) << EscapedText(c.line);
    }
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(Parses("key Esc\r\r\ntext ab\r\r\nsnap pic\r\r\n", events, error)) << error;
    EXPECT_EQ(events[0].character, 27);
    EXPECT_EQ(events[2].character, 'b');
    EXPECT_EQ(events[3].name, "pic");
}

TEST(HostileScript, AControlCharacterIsAnErrorWithTheLineShownEscaped) {
    struct Case {
        std::string line;
        const char* shown;
    } cases[] = {
        {"snap Boomvale.sco\0x"s, "snap Boomvale.sco\\x00x"},
        {"key a\0"s, "key a\\x00"},
        {"\0"s, "\\x00"},
        {"key \x1b", "key \\x1b"},
        {"wait 1\x7f", "wait 1\\x7f"},
        {"text a\rb", "text a\\rb"},
        {"text a\fb", "text a\\x0cb"},
        {"mouse 1\x01 2", "mouse 1\\x01 2"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(Parses("key a\n" + c.line + "\nkey b\n", events, error)) << c.shown;
        EXPECT_NE(error.find("s.txt:2:"), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("\"") + c.shown + "\""), std::string::npos) << error;
        for (char ch : error) EXPECT_GE(static_cast<unsigned char>(ch), 32) << c.shown;
        EXPECT_TRUE(events.empty());
    }
}

TEST(HostileScript, EscapedTextShowsEveryControlCharacter) {
    EXPECT_EQ(EscapedText("a\tb\r\n\x01\x1f\x7f ok \xc3\xa4"s), "a\\tb\\r\\n\\x01\\x1f\\x7f ok \xc3\xa4");
    EXPECT_EQ(EscapedText("\0"s), "\\x00");
}

// A program that polls while a button is held (its click repeats) never
// waits for input; the end of the script reaches it all the same.
TEST(HostileScript, AButtonHeldAtTheEndClosesTheWindowAtAPoll) {
    testsupport::StartHeadless("wait 300\npress left\n");
    int polls = 0;
    bool sawPress = false;
    try {
        for (; polls < 1000000; ++polls) {
            int x, y, buttons;
            MouseGetState(x, y, buttons);
            sawPress = sawPress || buttons == 1;
            SleepMilliseconds(10);
        }
    } catch (const QuitRequested&) {
    }
    EXPECT_TRUE(sawPress) << "the press is seen before the end";
    EXPECT_TRUE(QuitWasRequested());
    EXPECT_GE(polls, 100) << "the program has a second to act on the press";
    EXPECT_LT(polls, 1000);
}

// Without a held button a polling program runs on: a long rankings wait
// after the script is used up is not cut short.
TEST(HostileScript, PollingAloneDoesNotEndTheRun) {
    testsupport::StartHeadless("key a\n");
    EXPECT_EQ(ReadKey(), 'a');
    for (int poll = 0; poll < 10000; ++poll) {
        ASSERT_FALSE(KeyWaiting());
        SleepMilliseconds(100);
    }
    EXPECT_FALSE(QuitWasRequested());
}

// Nobody plays a demonstration: it only polls, for the key that ends it.
TEST(HostileScript, AnUnattendedRunSeesTheKeyThenTheEndOfTheScriptAtAPoll) {
    testsupport::StartHeadless("wait 5000\nkey x\n");
    SetUnattended(true);
    int64_t pollsBeforeKey = 0;
    while (!KeyWaiting()) {
        ++pollsBeforeKey;
        SleepMilliseconds(10);
    }
    EXPECT_GE(pollsBeforeKey, 400) << "the key comes after its wait";
    EXPECT_EQ(ReadKey(), 'x');
    int polls = 0;
    try {
        for (; polls < 1000000; ++polls) {
            KeyWaiting();
            SleepMilliseconds(10);
        }
    } catch (const QuitRequested&) {
    }
    EXPECT_TRUE(QuitWasRequested());
    EXPECT_LT(polls, 1000);

    testsupport::StartHeadless("");
    EXPECT_FALSE(Unattended()) << "a fresh start is attended again";
    SetUnattended(true);
    EXPECT_THROW(
        for (int poll = 0; poll < 1000000; ++poll) {
            KeyWaiting();
            SleepMilliseconds(10);
        },
        QuitRequested);
}
