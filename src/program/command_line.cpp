// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/command_line.h"

#include "core/credits.h"
#include "core/format.h"
#include "core/state.h"
#include "platform/console.h"
#include "platform/devices.h"

namespace {

// Folds only the ASCII letters a to z, whatever the locale. Empty text gives '\0', which matches
// no switch in ApplyArgument, so an empty argument is ignored.
char UpperFirst(const std::string& text) {
    if (text.empty()) return '\0';
    char first = text[0];
    return first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first;
}

const char* const UsageLines[] = {
    "Syntax :   BoomVale < D | Fx | M | ? >",
    "           D....................Demomode",
    "           Fx....Computer error rate x %",
    "           M...............disable mouse",
    "           ?......................Syntax",
};

// The long options, in the usage text's own manner.
const char* const LongOptionLines[] = {
    "           --help.................Syntax",
    "           --version.............Version",
    "           --data-folder....XDG data dir",
    "           --record FILE.....Record game",
    "           --record-over FILE..Overwrite",
    "           --replay FILE.....Replay game",
    "           --no-record......Keep no game",
    "           --resume [FILE]...Resume game",
};

const char* const HelpOption = "--help";
const char* const VersionOption = "--version";
// The short forms a Linux user types first; other arguments with one dash
// stay ignored old switches.
const char* const ShortHelpOptions[] = {"-h", "-?"};
const char* const ShortVersionOption = "-V";
const char* const DataFolderOption = "--data-folder";
const char* const EndOfOptions = "--";

// Searching backwards from position 0 can match only at the very start. A lone "--" matches too,
// so ReadLongOptions has to test for EndOfOptions before it asks this.
bool IsLongOption(const std::string& argument) { return argument.rfind("--", 0) == 0; }

bool IsHelpOption(const std::string& argument) {
    if (argument == HelpOption) return true;
    for (const char* shortForm : ShortHelpOptions)
        if (argument == shortForm) return true;
    return false;
}

bool IsVersionOption(const std::string& argument) {
    return argument == VersionOption || argument == ShortVersionOption;
}

// Each line is preceded by its break, so the text starts on a fresh line wherever the cursor
// stood; the two breaks at the end close the last line and leave a blank one.
void WriteUsage(bool withLongOptions) {
    std::string text;
    for (const char* line : UsageLines) text += std::string(TextLineBreak) + line;
    if (withLongOptions)
        for (const char* line : LongOptionLines) text += std::string(TextLineBreak) + line;
    text += std::string(TextLineBreak) + TextLineBreak;
    platform::ConsoleWriteText(text);
}

}  // namespace

// Arguments count from 1 up to and including ArgumentCount(). A data folder option met before the
// deciding one is kept: "--data-folder --help" returns help with dataFolder set, while "--help
// --data-folder" returns before reaching it.
LongOptions ReadLongOptions() {
    LongOptions options;
    for (int i = 1; i <= platform::ArgumentCount(); ++i) {
        std::string argument = platform::Argument(i);
        if (argument == EndOfOptions) break;
        if (IsHelpOption(argument)) {
            options.request = LongOptionHelp;
            return options;
        }
        if (IsVersionOption(argument)) {
            options.request = LongOptionVersion;
            return options;
        }
        // Old switches such as "D" or "F25", and other arguments with one dash, are passed over
        // here and left to ApplyArgument.
        if (!IsLongOption(argument)) continue;
        if (argument == DataFolderOption) {
            options.dataFolder = true;
            continue;
        }
        options.request = LongOptionUnknown;
        options.unknown = argument;
        return options;
    }
    return options;
}

// Switches only set globals, so repeats are harmless and the last F wins: "F5 F20" leaves
// ErrorRate at 20. As the rest of a word is not checked, "demo" counts as D.
void ApplyArgument(const std::string& argument) {
    switch (UpperFirst(argument)) {
        case 'D': DemoMode = 1; break;
        case 'F': ErrorRate = static_cast<double>(ParseNumber(argument)); break;
        case 'M': MouseDisabled = 1; break;
        case '?': ShowUsage = 1; break;
        default: break;  // "/d", "-f25" and the like are not switches
    }
}

// Goes through the long options and "--" as well; their leading dash takes them to the default
// case, so they change nothing.
void ParseCommandLine() {
    for (int i = 1; i <= platform::ArgumentCount(); ++i) ApplyArgument(platform::Argument(i));
}

void PrintUsage() { WriteUsage(false); }

void PrintHelp() { WriteUsage(true); }

void PrintVersion() { platform::ConsoleWriteText(std::string("BoomVale ") + ProgramVersion + "\n"); }
