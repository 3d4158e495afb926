// The command-line switches and the usage text.
#pragma once

#include <string>

// Evaluates every argument, first to last.
void ParseCommandLine();
// One argument: only its first character counts (D, F, M or ?, in either
// case); F takes the number found in the whole argument.
void ApplyArgument(const std::string& argument);
// The usage text on the text screen.
void PrintUsage();
