// SPDX-License-Identifier: GPL-2.0-or-later
// The key reader: every row of the key table, keys against clicks, the
// auto-repeat of a held button, floods and long holds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/input_state.h"
#include "support/fake_backends.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/timing.h"
#include "toolkit_fixture.h"

namespace {

struct KeyCase {
    const char* name;
    KeyCode code;
};

// Every key the headless keyboard knows, and the code the game gets for it.
const KeyCase KeyTable[] = {
    {"Tab", KeyTab},       {"F1", KeyF1},         {"F10", KeyF10},      {"Enter", KeyEnter},
    {"Down", KeyDown},     {"Up", KeyUp},         {"Left", KeyLeft},    {"Right", KeyRight},
    {"PgUp", KeyPgUp},     {"PgDn", KeyPgDn},     {"Home", KeyHome},    {"End", KeyEnd},
    {"Ins", KeyIns},       {"Del", KeyDel},       {"ShiftTab", KeyShiftTab},
    {"Esc", KeyEsc},       {"Space", KeySpace},   {"Backspace", KeyBackspace},
    {"a", 'a'},            {"Z", 'Z'},            {"7", '7'},           {"+", '+'},
    // Extended keys without a code of their own.
    {"F2", KeyNone},       {"F5", KeyNone},       {"F9", KeyNone},      {"F11", KeyNone},
    {"F12", KeyNone},
};

TEST(KeyTable, EveryKeyYieldsItsCode) {
    std::string script;
    for (const KeyCase& k : KeyTable) script += std::string("key ") + k.name + "\n";
    toolkittest::StartToolkit(script);
    for (const KeyCase& k : KeyTable) EXPECT_EQ(ReadKeyCode(), k.code) << k.name;
    EXPECT_FALSE(platform::KeyWaiting());
}

// Reads codes until the script is used up, with the virtual time of each.
struct Reading {
    KeyCode code;
    int32_t time;
};

std::vector<Reading> ReadUntilQuit(size_t limit) {
    std::vector<Reading> readings;
    try {
        while (readings.size() < limit) {
            KeyCode code = ReadKeyCode();
            readings.push_back({code, ClockHundredths()});
        }
    } catch (const platform::QuitRequested&) {
    }
    return readings;
}

TEST(ClickRepeat, ClickNonePauseThenClicksAtAPlayersPace) {
    toolkittest::StartToolkit("mouse 100 100\npress left\nwait 2000\nrelease left\n");
    MouseCursor(CursorOn);
    std::vector<Reading> r = ReadUntilQuit(1000);
    ASSERT_GE(r.size(), 4u);
    EXPECT_EQ(r[0].code, KeyClick);
    EXPECT_EQ(r[1].code, KeyNone);
    EXPECT_LE(ElapsedHundredths(r[0].time, r[1].time), 2);
    EXPECT_EQ(r[2].code, KeyClick);
    EXPECT_GE(ElapsedHundredths(r[1].time, r[2].time), 30);
    // While the button stays down: clicks, about 25 a second, never faster.
    int clicks = 0;
    for (size_t i = 3; i < r.size(); ++i) {
        EXPECT_EQ(r[i].code, KeyClick) << i;
        EXPECT_GE(ElapsedHundredths(r[i - 1].time, r[i].time), 4) << i;
        ++clicks;
    }
    // About 1.7 seconds of repeating.
    EXPECT_GE(clicks, 30);
    EXPECT_LE(clicks, 45);
}

TEST(ClickRepeat, AButtonAlreadyDownAsTheCallBeginsClicksAtOnce) {
    toolkittest::StartToolkit("wait 5000\n");
    MouseCursor(CursorOn);
    platform::SetMouseButton(0, true);
    int32_t start = ClockHundredths();
    EXPECT_EQ(ReadKeyCode(), KeyClick);
    EXPECT_EQ(ReadKeyCode(), KeyNone);
    EXPECT_LE(ElapsedHundredths(start, ClockHundredths()), 2);
    EXPECT_EQ(ReadKeyCode(), KeyClick);
    EXPECT_GE(ElapsedHundredths(start, ClockHundredths()), 30);
}

TEST(ClickRepeat, ReleasingStartsOver) {
    toolkittest::StartToolkit(
        "mouse 10 10\npress left\nwait 100\nrelease left\nwait 100\npress left\nwait 100\n"
        "release left\n");
    MouseCursor(CursorOn);
    std::vector<Reading> r = ReadUntilQuit(100);
    // Click, none, then the pause sees the release; the next press clicks at once.
    ASSERT_GE(r.size(), 3u);
    EXPECT_EQ(r[0].code, KeyClick);
    EXPECT_EQ(r[1].code, KeyNone);
    EXPECT_EQ(r[2].code, KeyClick);
    EXPECT_GE(ElapsedHundredths(r[0].time, r[2].time), 20);
}

TEST(ClickRepeat, MouseSwitchedOffReportsNothingForAHeldButton) {
    toolkittest::StartToolkit("mouse 100 100\npress left\nwait 1000\nrelease left\n");
    ASSERT_TRUE(MousePresent);
    std::vector<Reading> r = ReadUntilQuit(1000);
    ASSERT_GE(r.size(), 3u);
    for (const Reading& reading : r) EXPECT_EQ(reading.code, KeyNone);
    // The held button does not make the loop race: readings come at the
    // repeat pace, not once per poll.
    EXPECT_LE(r.size(), 40u);
}

TEST(ClickRepeat, KeyPendingWinsOverAHeldButton) {
    toolkittest::StartToolkit("mouse 100 100\npress left\nkey x\nwait 500\nrelease left\n");
    MouseCursor(CursorOn);
    // The press and the key arrive together; the key comes first.
    EXPECT_EQ(ReadKeyCode(), 'x');
}

TEST(ClickRepeat, HoldingForMinutesEndsAndStaysPaced) {
    toolkittest::StartToolkit("mouse 100 100\npress left\nwait 180000\nrelease left\n");
    MouseCursor(CursorOn);
    std::vector<Reading> r = ReadUntilQuit(100000);
    // Three minutes at 25 clicks a second.
    EXPECT_GE(r.size(), 3000u);
    EXPECT_LE(r.size(), 180u * 26);
}

TEST(KeyFlood, HundredsOfKeysAreReadInOrderAndNothingHangs) {
    std::string script;
    for (int i = 0; i < 500; ++i) script += std::string("key ") + char('a' + i % 26) + "\n";
    toolkittest::StartToolkit(script);
    std::vector<Reading> r = ReadUntilQuit(1000);
    ASSERT_EQ(r.size(), 500u);
    for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].code, 'a' + i % 26) << i;
}

TEST(KeyTable, ControlCharactersAndCodePageCharactersPassUnchanged) {
    toolkittest::StartToolkit();
    struct Bios {
        uint8_t character, scanCode;
        KeyCode code;
    };
    const Bios keys[] = {
        {24, 45, KeyClick},   // Ctrl+X reads like a click
        {9, 23, KeyTab},      // Ctrl+I
        {0, 45, KeyNone},     // Alt+X
        {0, 63, KeyNone},     // F5
        {0, 15, KeyShiftTab},
        {254, 0, 254},
        {130, 0, 130},
    };
    for (const Bios& k : keys) platform::PushKey(k.character, k.scanCode);
    for (const Bios& k : keys) EXPECT_EQ(ReadKeyCode(), k.code) << int(k.character) << "/" << int(k.scanCode);
}

TEST(DiscardKeys, DropsEveryWaitingKey) {
    toolkittest::StartToolkit();
    platform::PushKey('q', 0);
    platform::PushKey(0, 72);
    platform::PushKey('w', 0);
    ASSERT_TRUE(platform::KeyWaiting());
    DiscardKeys();
    EXPECT_FALSE(platform::KeyWaiting());
}

TEST(DiscardKeys, LeavesTheNextKeyIntact) {
    toolkittest::StartToolkit();
    platform::PushKey(0, 72);
    DiscardKeys();
    platform::PushKey(0, 80);
    EXPECT_EQ(ReadKeyCode(), KeyDown);
}

}  // namespace

// A machine whose window has been closed: waiting for input requests the
// quit, and nothing arrives any more. So that a reader that keeps polling
// after the quit still ends, the hundredth poll after it types an 'x'.
class ClosedWindowBackend : public testsupport::ClockOnlyBackend {
public:
    void Pump() override {
        if (platform::QuitWasRequested() && ++pollsAfterQuit == 100) platform::PushKey('x', 0);
    }
    int pollsAfterQuit = 0;
};

TEST(KeyAfterQuit, ReadsEscAtOnce) {
    testsupport::ResetGlobals();
    platform::InstallBackend(std::make_unique<ClosedWindowBackend>());
    ToolkitInit();
    EXPECT_THROW(ReadKeyCode(), platform::QuitRequested);
    // Code on the way out (a question, a "press a key") reads Esc and goes on.
    EXPECT_EQ(ReadKeyCode(), KeyEsc);
    EXPECT_EQ(ReadKeyCode(), KeyEsc);
}
