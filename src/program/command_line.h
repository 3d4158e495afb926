// SPDX-License-Identifier: GPL-2.0-or-later
// The command-line switches and the usage text.
#pragma once

#include <cstdint>
#include <string>

// What the long options (arguments that start with two dashes) ask for.
enum LongOptionRequest : uint8_t {
    LongOptionPlay,     // none, or only --data-folder: the game runs
    LongOptionHelp,     // --help, -h or -?: the usage text, then the end
    LongOptionVersion,  // --version or -V: the version line, then the end
    LongOptionUnknown,  // an option this program does not know: exit code 2
};

struct LongOptions {
    LongOptionRequest request = LongOptionPlay;
    bool dataFolder = false;  // --data-folder: the files live in the XDG data folder
    std::string unknown;      // the unknown option, as it was given
};

// The exit code for an unknown long option, as GNU programs give it.
constexpr int ExitBadOption = 2;

// Reads the long options (and the short -h, -? and -V) before anything else
// runs: the first of help, version and an unknown option decides. A lone
// "--" ends them; every argument after it is an old switch.
LongOptions ReadLongOptions();
// Evaluates every argument, first to last.
void ParseCommandLine();
// One argument: only its first character counts (D, F, M or ?, in either
// case); F takes the number found in the whole argument. Long options start
// with a minus sign, so they are no switch here.
void ApplyArgument(const std::string& argument);
// The usage text on the text screen.
void PrintUsage();
// --help: the usage text with the long options below it.
void PrintHelp();
// --version: the program's name and version on one line.
void PrintVersion();
