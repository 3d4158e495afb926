// SPDX-License-Identifier: GPL-2.0-or-later
// The farewell on the text screen: the time played, typed like a typewriter.
#pragma once

#include <string>
#include <vector>

#include "core/state.h"

// The closing text with the time since StartTime; in demonstration mode only
// a blank line, a pause and a line end.
void Farewell();
// Types a text at the cursor, a character at a time with a click for each
// printable one, struck over a block on a terminal (plain text into a file
// or a pipe); a waiting key or a held mouse button speeds it up.
void TypeText(const std::string& text);
// The texts the farewell types for a game played from `start` to `now`, in
// their order (each one is handed to TypeText on its own).
std::vector<std::string> FarewellTexts(const ClockReading& start, const ClockReading& now);
