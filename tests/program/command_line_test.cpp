// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "platform/devices.h"
#include "program/command_line.h"

namespace {

// Feeds argument lists to two separate readers and compares what they leave behind. The
// single-letter switches act on global game state, so that state is cleared and reset before the
// arguments are applied in order, and the results are read from four globals. The long options
// come back as a value instead, read from a command line set beforehand; the helper then puts back
// one with the program name alone.
struct Outcome {
    uint8_t demo, mouseDisabled, usage;
    double errorRate;
};

// No switch carries over from one row to the next. Without arguments the result is 0, 0, 0 and an
// error rate of 10, the values that an ignored argument leaves standing.
Outcome AfterArguments(const std::vector<std::string>& arguments) {
    ClearGameState();
    ResetGameState();
    for (const std::string& argument : arguments) ApplyArgument(argument);
    return {DemoMode, MouseDisabled, ShowUsage, ErrorRate};
}

TEST(CommandLineTest, OnlyTheFirstCharacterOfAnArgumentCounts) {
    struct Case {
        std::vector<std::string> arguments;
        Outcome outcome;
    } cases[] = {
        {{}, {0, 0, 0, 10.0}},
        {{"demo"}, {1, 0, 0, 10.0}},
        {{"d"}, {1, 0, 0, 10.0}},
        {{"Dxyz"}, {1, 0, 0, 10.0}},
        {{"M"}, {0, 1, 0, 10.0}},
        {{"mouse"}, {0, 1, 0, 10.0}},
        {{"?"}, {0, 0, 1, 10.0}},
        {{"?", "D", "F3", "M"}, {1, 1, 1, 3.0}},
        {{"/d", "-f25", "-m", "x", ""}, {0, 0, 0, 10.0}},  // a leading slash or minus is no switch
    };
    for (const Case& c : cases) {
        Outcome got = AfterArguments(c.arguments);
        std::string shown;
        for (const std::string& a : c.arguments) shown += a + " ";
        EXPECT_EQ(got.demo, c.outcome.demo) << shown;
        EXPECT_EQ(got.mouseDisabled, c.outcome.mouseDisabled) << shown;
        EXPECT_EQ(got.usage, c.outcome.usage) << shown;
        EXPECT_DOUBLE_EQ(got.errorRate, c.outcome.errorRate) << shown;
    }
}

// The digits are picked out and joined, whatever stands between them: Fx12y3 gives 123, and F-5
// gives 5 with the minus dropped. No digits give 0, not the default 10, and a number too large
// ends at 2147483647, the largest 32-bit int.
TEST(CommandLineTest, TheErrorRateIsTheNumberInTheWholeArgument) {
    struct Case {
        const char* argument;
        double errorRate;
    } cases[] = {
        {"F25", 25.0}, {"f25", 25.0}, {"F", 0.0},     {"F-5", 5.0}, {"F-", 0.0},
        {"Fx12y3", 123.0}, {"F 7 ", 7.0}, {"F99999999999", 2147483647.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(AfterArguments({c.argument}).errorRate, c.errorRate) << c.argument;
    // A later F overrides an earlier one.
    EXPECT_DOUBLE_EQ(AfterArguments({"F30", "F5"}).errorRate, 5.0);
}

TEST(CommandLineTest, EveryArgumentAfterTheProgramNameCountsInItsOrder) {
    // The program's own name is no switch, however it begins; the last
    // argument counts like the others.
    std::string words[] = {"Dprogram", "F30", "x", "f4", "m"};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(), words[4].data()};
    ClearGameState();
    ResetGameState();
    platform::SetCommandLine(5, argv);
    ParseCommandLine();
    // Taken as a switch, Dprogram would turn the demo on, so 0 here proves that the first word is
    // passed over. The rate goes to 30 and then to 4, as f4 comes later.
    EXPECT_EQ(DemoMode, 0);
    EXPECT_DOUBLE_EQ(ErrorRate, 4.0);
    EXPECT_EQ(MouseDisabled, 1);
    EXPECT_EQ(ShowUsage, 0);
    platform::SetCommandLine(1, argv);
}

}  // namespace

namespace {

LongOptions LongOptionsOf(std::vector<std::string> arguments) {
    // The name goes in before the pointers are taken, since inserting moves the strings and would
    // leave earlier pointers stale.
    arguments.insert(arguments.begin(), "boomvale");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    platform::SetCommandLine(static_cast<int>(argv.size()), argv.data());
    LongOptions options = ReadLongOptions();
    char program[] = "boomvale";
    char* none[] = {program};
    platform::SetCommandLine(1, none);
    return options;
}

// The first deciding option from the left wins, so --help hides a later --bogus, while a leading
// --bogus is reported with its full text. --data-folder only sets its flag and decides nothing,
// which is why it can come together with a version request.
TEST(CommandLineTest, TheFirstLongOptionThatEndsTheProgramDecides) {
    struct Case {
        std::vector<std::string> arguments;
        LongOptionRequest request;
        std::string unknown;
        bool dataFolder;
    } cases[] = {
        {{}, LongOptionPlay, "", false},
        {{"D", "F25", "-x", "/d", "?"}, LongOptionPlay, "", false},  // old switches only
        {{"--help"}, LongOptionHelp, "", false},
        {{"D", "--version", "M"}, LongOptionVersion, "", false},
        {{"--version", "--help"}, LongOptionVersion, "", false},
        {{"--help", "--bogus"}, LongOptionHelp, "", false},
        {{"--bogus", "--help"}, LongOptionUnknown, "--bogus", false},
        {{"--HELP"}, LongOptionUnknown, "--HELP", false},       // long options keep their case
        {{"--help=x"}, LongOptionUnknown, "--help=x", false},
        {{"--vers"}, LongOptionUnknown, "--vers", false},       // and are never shortened
        {{"---"}, LongOptionUnknown, "---", false},
        {{"--data-folder", "D"}, LongOptionPlay, "", true},
        {{"D", "--data-folder", "--version"}, LongOptionVersion, "", true},
        {{"--", "--bogus", "--help"}, LongOptionPlay, "", false},  // after "--" only old switches
        {{"--data-folder", "--", "--help"}, LongOptionPlay, "", true},
        {{"-help"}, LongOptionPlay, "", false},  // one dash: an ignored old switch
        {{"-h"}, LongOptionHelp, "", false},     // ... but for the short forms
        {{"D", "-?", "--bogus"}, LongOptionHelp, "", false},
        {{"-V", "--help"}, LongOptionVersion, "", false},
        {{"--data-folder", "-V"}, LongOptionVersion, "", true},
        {{"-v"}, LongOptionPlay, "", false},     // the version is a capital V
        {{"-H"}, LongOptionPlay, "", false},
        {{"--", "-h", "-V"}, LongOptionPlay, "", false},
    };
    for (const Case& c : cases) {
        LongOptions got = LongOptionsOf(c.arguments);
        std::string shown;
        for (const std::string& a : c.arguments) shown += a + " ";
        EXPECT_EQ(got.request, c.request) << shown;
        EXPECT_EQ(got.unknown, c.unknown) << shown;
        EXPECT_EQ(got.dataFolder, c.dataFolder) << shown;
    }
}

// Goes through ApplyArgument alone, without ReadLongOptions, so the old switches have to pass over
// these words on their own; the rate stays at its default 10 despite --f25.
TEST(CommandLineTest, LongOptionsAreNoOldSwitches) {
    // "--demo" begins with a minus sign, so it sets nothing, as "-d" never did.
    Outcome got = AfterArguments({"--demo", "--f25", "--mouse", "--?", "--data-folder", "--"});
    EXPECT_EQ(got.demo, 0);
    EXPECT_EQ(got.mouseDisabled, 0);
    EXPECT_EQ(got.usage, 0);
    EXPECT_DOUBLE_EQ(got.errorRate, 10.0);
}

}  // namespace
