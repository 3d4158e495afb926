// SPDX-License-Identifier: GPL-2.0-or-later
// The score file Boomvale.sco in the current directory: the lucky shots.
#pragma once

#include <string>

constexpr const char* ScoreFileName = "Boomvale.sco";

// Reads the lucky shots; false, with a message for the player in `error`,
// when the file is too short or the device fails (the table then keeps its
// defaults). A file that cannot be read at all (no permission, not a
// regular file, far too large) keeps them too, with a one-line `notice`,
// and is never replaced by SaveScoreTable.
bool LoadScoreTable(std::string& error, std::string& notice);
// Writes the lucky shots through a temporary file beside the old one,
// unless the file could not be read at start. Throws FileDeviceError when
// the device fails.
void SaveScoreTable();
// The table from the bytes of a score file; false with `error` when they
// are too few.
bool ScoreTableFromBytes(const std::string& bytes, std::string& error);
