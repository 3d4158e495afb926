// SPDX-License-Identifier: GPL-2.0-or-later
// The headless backend's public contract: the script lines, the virtual
// clock, waits holding events back, snapshots after the keys are read, the
// end of the script as closing the window, and the speaker log.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

#include "platform/backend.h"
#include "platform/devices.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script.h"
#include "platform/input_state.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/snapshot.h"
#include "support/fixture.h"

using namespace platform;
using platform::headless::ScriptEvent;

namespace {

// A file that cannot be opened reads as an empty string, so two missing files would compare equal.
// Callers that compare files first check that one exists or is not empty.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A failed parse is only recorded here, since ASSERT cannot be used in a function that returns a
// value. The caller goes on with whatever events it got, so tests that index the list assert its
// size first.
std::vector<ScriptEvent> Parse(const std::string& script) {
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_TRUE(headless::ParseScript(script, "t.txt", events, error)) << error;
    return events;
}

// Every key the script names, with the BIOS character and scan code.
struct KeyCase {
    const char* name;
    // One of the two is the key's code. A nonzero scan code goes with character 0, which marks an
    // extended key. Characters above 127 are codes of the DOS code page, not Unicode: ä is 0x84.
    int character, scanCode;
};
// Ctrl and a letter give the letter's place in the alphabet, so Ctrl+X is 24. F1 to F10 run from
// 59 to 68, but F11 and F12 continue at 133. The last two rows show that key names ignore case,
// while a single character keeps its own: "a" and "Z" give different codes.
const KeyCase KeyCases[] = {
    {"Enter", 13, 0},   {"Esc", 27, 0},      {"Tab", 9, 0},      {"ShiftTab", 0, 15},
    {"Backspace", 8, 0}, {"Space", 32, 0},   {"Up", 0, 72},      {"Down", 0, 80},
    {"Left", 0, 75},    {"Right", 0, 77},    {"PgUp", 0, 73},    {"PgDn", 0, 81},
    {"Home", 0, 71},    {"End", 0, 79},      {"Ins", 0, 82},     {"Del", 0, 83},
    {"F1", 0, 59},      {"F2", 0, 60},       {"F3", 0, 61},      {"F4", 0, 62},
    {"F5", 0, 63},      {"F6", 0, 64},       {"F7", 0, 65},      {"F8", 0, 66},
    {"F9", 0, 67},      {"F10", 0, 68},      {"F11", 0, 133},    {"F12", 0, 134},
    {"Ctrl+A", 1, 0},   {"Ctrl+X", 24, 0},   {"Ctrl+Z", 26, 0},  {"a", 'a', 0},
    {"Z", 'Z', 0},      {"7", '7', 0},       {"#", '#', 0},      {"ä", 0x84, 0},
    {"enter", 13, 0},   {"f10", 0, 68},
};

}  // namespace

TEST(HeadlessScript, EveryKeyNameGivesItsBiosCode) {
    for (const KeyCase& c : KeyCases) {
        auto events = Parse(std::string("key ") + c.name);
        ASSERT_EQ(events.size(), 1u) << c.name;
        EXPECT_EQ(events[0].kind, headless::EventKey) << c.name;
        EXPECT_EQ(events[0].character, c.character) << c.name;
        EXPECT_EQ(events[0].scanCode, c.scanCode) << c.name;
    }
}

TEST(HeadlessScript, EveryLineKindBecomesItsEvents) {
    auto events = Parse(
        "# a comment\n"
        "\n"
        "   \n"
        "text Hi ü!\n"
        "wait 250\n"
        "mouse 10 -20\n"
        "press left\n"
        "release right\n"
        "click 300 200 right\n"
        "snap shop-page\r\n"
        "  key Esc  \n");
    // Five typed characters, four events for the click and one for each of the other six commands
    // make 15.
    ASSERT_EQ(events.size(), 15u);
    // The ü is two bytes in the UTF-8 script but must become one event with its code page value
    // 0x81.
    const char typed[] = {'H', 'i', ' ', char(0x81), '!'};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(events[i].kind, headless::EventKey);
        // Where char is signed, char(0x81) is negative; the cast turns it back into 129 before the
        // comparison.
        EXPECT_EQ(events[i].character, static_cast<uint8_t>(typed[i]));
        EXPECT_EQ(events[i].line, 4);
    }
    EXPECT_EQ(events[5].kind, headless::EventWait);
    EXPECT_EQ(events[5].milliseconds, 250);
    EXPECT_EQ(events[6].kind, headless::EventMouse);
    EXPECT_EQ(events[6].x, 10);
    // The parser keeps coordinates as written, even outside the screen. Clamping happens later,
    // when the program asks for the mouse state.
    EXPECT_EQ(events[6].y, -20);
    EXPECT_EQ(events[7].kind, headless::EventPress);
    EXPECT_EQ(events[7].button, 0);
    EXPECT_EQ(events[8].kind, headless::EventRelease);
    EXPECT_EQ(events[8].button, 1);
    // click: move, press, 50 ms, release
    EXPECT_EQ(events[9].kind, headless::EventMouse);
    EXPECT_EQ(events[9].x, 300);
    EXPECT_EQ(events[10].kind, headless::EventPress);
    EXPECT_EQ(events[10].button, 1);
    EXPECT_EQ(events[11].kind, headless::EventWait);
    EXPECT_EQ(events[11].milliseconds, 50);
    EXPECT_EQ(events[12].kind, headless::EventRelease);
    EXPECT_EQ(events[13].kind, headless::EventSnap);
    EXPECT_EQ(events[13].name, "shop-page");
    EXPECT_EQ(events[13].line, 10);
    EXPECT_EQ(events[14].kind, headless::EventKey);
    EXPECT_EQ(events[14].character, 27);
    EXPECT_EQ(events[14].line, 11);
}

// Just one blank separates the command from its text. Of the two blanks after "text" the second is
// typed, and so is the one at the end of the line.
TEST(HeadlessScript, TextKeepsInnerAndOuterBlanks) {
    auto events = Parse("text  a b ");
    std::string typed;
    for (auto& e : events) typed += static_cast<char>(e.character);
    EXPECT_EQ(typed, " a b ");
}

TEST(HeadlessScript, UnreadableLineNamesFileLineAndText) {
    // Besides missing, surplus and malformed arguments, the list holds some finer rules: command
    // words are case-sensitive although key names are not ("Key a"), a wait cannot be negative, a
    // character without a code such as € is refused in a text as well as a key, and a snapshot
    // name cannot contain a path.
    const char* bad[] = {
        "key",           "key Foo",         "key ab",       "key Ctrl+1",  "key €",
        "text",          "text price 5€",   "wait",         "wait -1",     "wait 12x",
        "wait 1 2",      "mouse 1",         "mouse a b",    "mouse 1 2 3", "press",
        "press middle",  "release",         "click 1 2",    "click 1 2 up", "snap",
        "snap a b",      "snap dir/name",   "snap ..",      "jump 3",      "Key a",
    };
    for (const char* line : bad) {
        std::vector<ScriptEvent> events;
        std::string error;
        // The bad line is the third, between two good ones. The good line before it must not leave
        // an event behind, so a script is taken whole or not at all.
        std::string script = std::string("# first\nkey a\n") + line + "\nkey b\n";
        EXPECT_FALSE(headless::ParseScript(script, "play.txt", events, error)) << line;
        EXPECT_NE(error.find("play.txt:3:"), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("\"") + line + "\""), std::string::npos) << error;
        EXPECT_TRUE(events.empty());
    }
}

TEST(HeadlessScript, BackendRefusesBadScriptAndBadClock) {
    std::string error;
    HeadlessOptions options;
    options.script = "key a\nwait soon\n";
    options.scriptName = "demo.txt";
    EXPECT_EQ(MakeHeadlessBackend(options, error), nullptr);
    EXPECT_NE(error.find("demo.txt:2:"), std::string::npos) << error;

    for (const char* clock : {"24:00:00", "12:60:00", "12:00:60", "noon", "12:00", "12:00:00x",
                              "-1:00:00", ""}) {
        HeadlessOptions timed;
        timed.clock = clock;
        // Without this, the message of the previous clock could satisfy the search below even if
        // this one set none.
        error.clear();
        EXPECT_EQ(MakeHeadlessBackend(timed, error), nullptr) << clock;
        EXPECT_NE(error.find("BOOMVALE_CLOCK"), std::string::npos) << error;
    }
    // A folder for pictures that is none stops a script that takes any at
    // once; a script that takes none runs (the folder is never looked at).
    HeadlessOptions nowhere;
    nowhere.snapshotFolder = "/nonexistent/boomvale";
    nowhere.script = "wait 10\nsnap picture\n";
    EXPECT_EQ(MakeHeadlessBackend(nowhere, error), nullptr);
    EXPECT_NE(error.find("BOOMVALE_SNAPSHOTS \"/nonexistent/boomvale\" is not a folder"), std::string::npos)
        << error;
    nowhere.script = "wait 10\nkey a\n";
    error.clear();
    EXPECT_NE(MakeHeadlessBackend(nowhere, error), nullptr) << error;
}

TEST(HeadlessScript, EnvironmentSelectsScriptClockAndFolder) {
    std::string folder = testsupport::FreshFolder("headless-environment");
    std::string script = folder + "/bad.txt";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the backend reads it.
    std::ofstream(script) << "key Enter\n\nkey Hyper\n";
    setenv("BOOMVALE_INPUT", script.c_str(), 1);
    setenv("BOOMVALE_CLOCK", "08:15:00", 1);
    setenv("BOOMVALE_SNAPSHOTS", folder.c_str(), 1);
    std::string error;
    EXPECT_EQ(MakeHeadlessBackendFromEnvironment(error), nullptr);
    EXPECT_EQ(error, script + ":3: no such key: \"key Hyper\"");

    std::ofstream(script) << "key Enter\n";
    auto backend = MakeHeadlessBackendFromEnvironment(error);
    ASSERT_TRUE(backend) << error;
    // The clock counts microseconds from midnight. The division drops the small step that a
    // reading adds, leaving 29700 seconds for 08:15.
    EXPECT_EQ(backend->Now() / 1000000, 8 * 3600 + 15 * 60);

    setenv("BOOMVALE_INPUT", (folder + "/missing.txt").c_str(), 1);
    EXPECT_EQ(MakeHeadlessBackendFromEnvironment(error), nullptr);
    EXPECT_NE(error.find("missing.txt"), std::string::npos);
    // The environment belongs to the whole process and is inherited by programs started later.
    // RunProgramHeadless sets no snapshot folder of its own, so a leftover one would reach its
    // runs.
    unsetenv("BOOMVALE_INPUT");
    unsetenv("BOOMVALE_CLOCK");
    unsetenv("BOOMVALE_SNAPSHOTS");
}

TEST(HeadlessScript, ProgramStopsWithStatus2OnBadScript) {
    std::string folder = testsupport::FreshFolder("headless-bad-script");
    std::string script = folder + "/bad.txt";
    std::ofstream(script) << "wait 10\npress middle\n";
    // This runs the real program through the shell. Standard error is joined to the pipe because
    // popen passes on standard output only.
    std::string command = "BOOMVALE_DRIVER=headless BOOMVALE_INPUT='" + script + "' '" +
                          BOOMVALE_BINARY + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // pclose returns a wait status, not the exit code, so it has to be taken apart by the macros
    // below.
    int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(output.find(script + ":2:"), std::string::npos) << output;
    EXPECT_NE(output.find("press middle"), std::string::npos) << output;
}

// ---- The virtual clock ----

TEST(HeadlessClock, StartsAtTheGivenTimeAndMovesOnlyWhenWaiting) {
    testsupport::StartHeadless("", "23:59:58");
    TimeOfDay t = GetTimeOfDay();
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.minute, 59);
    EXPECT_EQ(t.second, 58);
    EXPECT_EQ(t.hundredth, 0);
    // Each reading moves it by a tiny step only.
    int64_t a = TheBackend().Now();
    int64_t b = TheBackend().Now();
    // A reading must move the clock by at least one microsecond, or a loop that polls for a later
    // time would never end, yet by so little that it does not show in the hundredths.
    EXPECT_GT(b, a);
    EXPECT_LT(b - a, 1000);
    SleepMilliseconds(1230);
    t = GetTimeOfDay();
    EXPECT_EQ(t.second, 59);
    // 58.00 seconds plus 1.23 make 59.23; the 2 seconds slept below then lead past midnight to
    // 00:00:01.23.
    EXPECT_EQ(t.hundredth, 23);
    // Midnight wraps to 00:00.
    SleepMilliseconds(2000);
    t = GetTimeOfDay();
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 1);
}

TEST(HeadlessClock, RetraceWaitsForTheNextSixtiethOfASecond) {
    testsupport::StartHeadless("", "00:00:00");
    WaitVerticalRetrace();
    int64_t first = TheBackend().Now();
    // A sixtieth of a second is 16666.67 microseconds. The upper bounds leave room for the small
    // steps of the readings.
    EXPECT_GE(first, 16666);
    EXPECT_LT(first, 16700);
    WaitVerticalRetrace();
    int64_t second = TheBackend().Now();
    EXPECT_GE(second, 33333);
    EXPECT_LT(second, 33400);
    // Sixty retraces are one second.
    for (int i = 0; i < 58; ++i) WaitVerticalRetrace();
    // With the two retraces above, this is the sixtieth. The retraces have to follow true
    // sixtieths: adding a rounded 16666 each time would give only 999960.
    EXPECT_GE(TheBackend().Now(), 1000000);
    EXPECT_LT(TheBackend().Now(), 1000100);
}

TEST(HeadlessClock, PollingTheClockEnds) {
    testsupport::StartHeadless("");
    TimeOfDay start = GetTimeOfDay();
    int reads = 0;
    TimeOfDay t = start;
    // A hundredth is 10000 microseconds, so even steps of one microsecond get there well within
    // the limit. The limit makes a clock that stands still fail the test instead of hanging it.
    while (t.hundredth == start.hundredth && reads < 100000) {
        t = GetTimeOfDay();
        ++reads;
    }
    EXPECT_LT(reads, 100000);
}

// ---- Events as the program polls ----

TEST(HeadlessEvents, KeysArriveInOrderExtendedAsZeroAndScanCode) {
    // Four script lines give five reads, because Up arrives as 0 followed by its scan code. Ctrl+C
    // is an ordinary key with code 3 and does not interrupt the program.
    testsupport::StartHeadless("key a\nkey Up\ntext é\nkey Ctrl+C\n");
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_EQ(ReadKey(), 72);
    EXPECT_EQ(ReadKey(), 0x82);
    EXPECT_EQ(ReadKey(), 3);
}

TEST(HeadlessEvents, WaitHoldsBackTheEventsAfterIt) {
    testsupport::StartHeadless("key a\nwait 100\nkey b\n");
    EXPECT_TRUE(KeyWaiting());
    EXPECT_EQ(ReadKey(), 'a');
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(KeyWaiting());  // polling alone passes no time
    // After 99 of the 100 milliseconds the key is still held back; the one slept next releases it.
    SleepMilliseconds(99);
    EXPECT_FALSE(KeyWaiting());
    SleepMilliseconds(1);
    EXPECT_TRUE(KeyWaiting());
    EXPECT_EQ(ReadKey(), 'b');
}

TEST(HeadlessEvents, WaitingForInputPassesTheScriptsWait) {
    testsupport::StartHeadless("wait 3000\nkey x\n", "10:00:00");
    // ReadKey idles through the wait: the clock jumps to its end.
    EXPECT_EQ(ReadKey(), 'x');
    TimeOfDay t = GetTimeOfDay();
    EXPECT_EQ(t.second, 3);
    EXPECT_EQ(t.hundredth, 0);
}

TEST(HeadlessEvents, WaitCountsFromWhenTheScriptReachesIt) {
    testsupport::StartHeadless("key a\nwait 500\nkey b\n", "10:00:00");
    SleepMilliseconds(2000);  // the program is busy before it reads a key
    EXPECT_EQ(ReadKey(), 'a');
    // The wait begins once the script gets past the key, not at the start of the run. Counted from
    // the start, its 500 ms would have ended during the 2000 slept above and b would be there at
    // once.
    SleepMilliseconds(400);
    EXPECT_FALSE(KeyWaiting());
    SleepMilliseconds(100);
    EXPECT_TRUE(KeyWaiting());
}

TEST(HeadlessEvents, MouseMovesPressesAndClicks) {
    testsupport::StartHeadless(
        "mouse 100 200\npress left\nwait 10\nrelease left\nwait 10\nclick 700 -3 right\n");
    int x, y, buttons;
    MouseGetState(x, y, buttons);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    // The state has one bit for each button: button 0, left, is 1 and button 1, right, is 2. Move
    // and press have no wait between them, so one poll takes both.
    EXPECT_EQ(buttons, 1);
    SleepMilliseconds(10);
    MouseGetState(x, y, buttons);
    EXPECT_EQ(buttons, 0);
    SleepMilliseconds(10);
    MouseGetState(x, y, buttons);
    EXPECT_EQ(x, 639);  // clamped to the limits
    EXPECT_EQ(y, 0);
    EXPECT_EQ(buttons, 2);
    SleepMilliseconds(49);
    MouseGetState(x, y, buttons);
    EXPECT_EQ(buttons, 2);  // held 50 ms
    SleepMilliseconds(1);
    MouseGetState(x, y, buttons);
    EXPECT_EQ(buttons, 0);
}

namespace {

// Each call is a poll that also moves the script on. Calling it twice in a row can therefore give
// different answers without any time passing.
bool ButtonDown() {
    int x, y, buttons;
    MouseGetState(x, y, buttons);
    return buttons != 0;
}

// Idles like a key reader until a key or a button arrives: true for a button.
bool WaitForKeyOrButton() {
    while (!KeyWaiting() && !ButtonDown()) WaitForInput();
    // KeyWaiting is asked first, so a key wins when a key and a button are there together.
    return !KeyWaiting();
}

}  // namespace

TEST(HeadlessEvents, ReaderWaitingForInputSeesEveryClick) {
    // The click comes at once, after a wait, with a hold of only one millisecond, and behind a
    // key. If an idle wait ran past both press and release, the reader would miss the click and
    // meet the end of the script instead.
    for (const char* script : {"click 10 20 left\n", "wait 300\nclick 10 20 left\n",
                               "mouse 10 20\npress left\nwait 1\nrelease left\n",
                               "key a\nclick 10 20 left\n"}) {
        testsupport::StartHeadless(script);
        while (KeyWaiting()) ReadKey();
        EXPECT_TRUE(WaitForKeyOrButton()) << script;
        EXPECT_EQ(Mouse().x, 10) << script;
        EXPECT_EQ(Mouse().y, 20) << script;
    }
}

TEST(HeadlessEvents, WaitForInputReturnsWithAClickBeforeItsRelease) {
    testsupport::StartHeadless("wait 100\nclick 10 20 left\n");
    // This poll brings the script to its wait, so the 100 ms count from here and are over within
    // the 200 slept next.
    EXPECT_FALSE(KeyWaiting());
    SleepMilliseconds(200);  // busy elsewhere; the click falls due meanwhile
    WaitForInput();          // takes the click and returns before passing time
    // The 50 ms before the release count from when the press is taken, not from when it fell due,
    // so the button is still down.
    EXPECT_TRUE(ButtonDown());
}

TEST(HeadlessEvents, ButtonChangesWithoutWaitAreEachSeenByOnePoll) {
    testsupport::StartHeadless("press left\nrelease left\npress right\nrelease right\n");
    std::vector<bool> seen;
    // Four changes need four polls, and the fifth shows that the last state stays. If one poll
    // took a press together with its release, the program would never see that click.
    for (int i = 0; i < 5; ++i) seen.push_back(ButtonDown());
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, false}));
}

TEST(HeadlessEvents, LongTextWaitsForRoomInsteadOfLosingKeys) {
    std::string text(KeyBufferSize + 20, 'q');
    // All other characters are the same, so a different last one shows whether the end of the text
    // got through.
    text[KeyBufferSize + 19] = 'z';
    testsupport::StartHeadless("text " + text + "\n");
    EXPECT_TRUE(KeyWaiting());
    // The buffer is full and the other 20 keys stay in the script until reads make room. The loop
    // reads exactly as many keys as were typed; one more read would meet the end of the script and
    // throw.
    EXPECT_EQ(KeysPending(), KeyBufferSize);
    std::string read;
    for (size_t i = 0; i < text.size(); ++i) read += static_cast<char>(ReadKey());
    EXPECT_EQ(read, text);
}

TEST(HeadlessEvents, EndOfScriptClosesTheWindowOnce) {
    testsupport::StartHeadless("key a\n");
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_FALSE(KeyWaiting());  // polling alone is not waiting for input
    EXPECT_FALSE(QuitWasRequested());
    // The quit is thrown once, by the first call that has to wait with nothing left in the script.
    // Code that still runs afterwards, such as a shutdown, can use the same functions without a
    // second exception.
    EXPECT_THROW(ReadKey(), QuitRequested);
    // Afterwards nothing throws and nothing waits.
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_FALSE(KeyWaiting());
    EXPECT_NO_THROW(WaitForInput());
    EXPECT_NO_THROW(SleepMilliseconds(5000));
    EXPECT_NO_THROW(WaitVerticalRetrace());
    int x, y, b;
    EXPECT_NO_THROW(MouseGetState(x, y, b));
}

TEST(HeadlessEvents, WaitForInputAtTheEndRequestsTheQuit) {
    testsupport::StartHeadless("wait 20\n");
    // There is still a wait to pass, so this call returns normally. The next one finds nothing
    // left and throws, and the third returns again because the quit has been reported.
    EXPECT_NO_THROW(WaitForInput());  // passes the wait
    EXPECT_THROW(WaitForInput(), QuitRequested);
    EXPECT_NO_THROW(WaitForInput());
}

TEST(HeadlessEvents, SpeakerLogHasMillisecondsAndFrequencyOrOff) {
    std::string folder = testsupport::FreshFolder("headless-speaker");
    std::string log = folder + "/speaker.log";
    testsupport::StartHeadless("", "12:00:00", log);
    SpeakerOn(440);
    SleepMilliseconds(25);
    SpeakerOff();
    // Times in the log count from the start of the run and are cut to whole milliseconds: 25 ms
    // plus 1999 microseconds is 26.999 and is logged as 26. One more microsecond makes it 27.
    SleepMicroseconds(1999);
    // A tone of frequency 0 is logged as 0 and stays distinct from switching the speaker off.
    SpeakerOn(0);
    SleepMicroseconds(1);
    SpeakerOn(1500);
    SpeakerOff();
    ResetDevices();  // closes the log
    EXPECT_EQ(ReadFile(log), "0 440\n25 off\n26 0\n27 1500\n27 off\n");
}

// ---- Snapshots ----

namespace {

void StartWithSnapshots(const std::string& script, const std::string& folder) {
    HeadlessOptions options;
    options.script = script;
    options.scriptName = "snap test";
    options.snapshotFolder = folder;
    testsupport::StartHeadlessWith(options);
    // Each register gets its own colour, so bars in different colours differ in the picture. Up to
    // register 15 the values stay within 0 to 63; that one gets 60, 3 and 30.
    for (int i = 0; i < ColourCount; ++i) SetColourRegister(i, i * 4, 63 - i * 4, i * 2);
}

}  // namespace

TEST(HeadlessSnapshots, SnapWaitsUntilTheKeysBeforeItAreRead) {
    std::string folder = testsupport::FreshFolder("headless-snap-order");
    StartWithSnapshots("key a\nsnap after\n", folder);
    std::string after = folder + "/after.png";

    EXPECT_TRUE(KeyWaiting());
    EXPECT_FALSE(std::filesystem::exists(after));  // the key is not read yet
    EXPECT_EQ(ReadKey(), 'a');
    // What the program draws after reading the key is in the picture.
    SetFillColour(5);
    FillBar(10, 10, 200, 100);
    std::string error;
    // The expected picture is written before the next poll, since that poll is what takes the
    // script's snapshot. Both then show the same screen and must match byte for byte.
    ASSERT_TRUE(WriteSnapshot(folder + "/expected.png", error)) << error;
    EXPECT_FALSE(KeyWaiting());
    ASSERT_TRUE(std::filesystem::exists(after));
    EXPECT_EQ(ReadFile(after), ReadFile(folder + "/expected.png"));
}

namespace {

// A tiny program: reads keys until Esc, drawing a bar at a random place for
// each, reseeding from the clock on every key.
void RunDrawingProgram() {
    try {
        for (;;) {
            uint8_t key = ReadKey();
            if (key == 27) return;
            // The seed comes from the virtual clock, so it repeats from run to run. If real time
            // got in anywhere, the bars would move and the pictures would differ.
            Randomize();
            SetFillColour(1 + Random(15));
            // The two initialisers run in order, so x always gets the first number. As arguments
            // of a single call their order would be unspecified.
            int x = Random(600), y = Random(440);
            FillBar(x, y, x + 40, y + 40);
            // The random pause shifts the clock and with it the next seed, so one difference
            // between two runs carries on into the bars that follow.
            SleepMilliseconds(static_cast<unsigned>(Random(50)));
        }
    } catch (const QuitRequested&) {
    }
}

}  // namespace

TEST(HeadlessSnapshots, SameScriptGivesSameSnapshotsByteForByte) {
    const std::string script =
        "text abc\nsnap one\nwait 70\nkey x\nkey y\nsnap two\nclick 5 5 left\nkey z\nsnap three\n";
    std::string first = testsupport::FreshFolder("headless-determinism-1");
    std::string second = testsupport::FreshFolder("headless-determinism-2");
    StartWithSnapshots(script, first);
    RunDrawingProgram();
    // The second run is in the same process, so starting the backend must reset screen, clock and
    // script. Anything left from the first run could show up in the pictures.
    StartWithSnapshots(script, second);
    RunDrawingProgram();
    for (const char* name : {"one", "two", "three"}) {
        std::string a = ReadFile(first + "/" + name + ".png");
        ASSERT_FALSE(a.empty()) << name;
        EXPECT_EQ(a, ReadFile(second + "/" + name + ".png")) << name;
    }
    // The pictures follow the program: later ones show more bars.
    EXPECT_NE(ReadFile(first + "/one.png"), ReadFile(first + "/two.png"));
}

namespace {

// Runs the program headless in `folder` with `script`; its stdout is kept
// in out.txt there. Returns the exit status.
int RunProgramHeadless(const std::string& folder, const std::string& script) {
    std::ofstream(folder + "/script.txt") << script;
    // The command changes into the folder first, so that the relative names of script, logs and
    // pictures all refer to it and two runs do not mix their files.
    std::string command = "cd '" + folder +
                          "' && BOOMVALE_DRIVER=headless BOOMVALE_INPUT=script.txt "
                          "BOOMVALE_CLOCK=21:30:00 BOOMVALE_SPEAKER_LOG=speaker.log '" +
                          BOOMVALE_BINARY + "' > out.txt 2> err.txt";
    int status = std::system(command.c_str());
    // A run that did not exit normally gives -1, which cannot be mistaken for an exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(HeadlessProgram, SameScriptSameSnapshotsSoundAndTextInEveryRun) {
    // After the last snapshot the script simply runs out while the program is still going. That
    // counts as closing the window, and the program must still end with status 0.
    const std::string script = "wait 1500\nsnap start\nkey Down\nkey Enter\nwait 300\nsnap changed\n"
                               "key Esc\nwait 500\nsnap question\n";
    std::string first = testsupport::FreshFolder("headless-program-1");
    std::string second = testsupport::FreshFolder("headless-program-2");
    ASSERT_EQ(RunProgramHeadless(first, script), 0) << ReadFile(first + "/err.txt");
    ASSERT_EQ(RunProgramHeadless(second, script), 0) << ReadFile(second + "/err.txt");
    for (const char* name : {"start.png", "changed.png", "question.png", "speaker.log", "out.txt"}) {
        std::string a = ReadFile(first + "/" + name);
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_EQ(a, ReadFile(second + "/" + name)) << name;
    }
}

TEST(HeadlessSnapshotsDeath, SnapshotThatCannotBeWrittenEndsTheRun) {
    // In this style the child starts the test binary anew and runs the test up to the statement
    // below, instead of only forking a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string folder = testsupport::FreshFolder("headless-snap-failure");
    // The folder is removed only after the start, because a start with a missing folder would
    // already be refused. The first poll then reaches the snap and must end the run with status 2;
    // if it returns, the child exits with 0 and the test fails.
    EXPECT_EXIT(
        {
            StartWithSnapshots("snap lost\n", folder);
            std::filesystem::remove_all(folder);
            KeyWaiting();
            std::_Exit(0);
        },
        testing::ExitedWithCode(2), "snapshot .*lost.png.*script line 1");
}
