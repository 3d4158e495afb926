// SPDX-License-Identifier: GPL-2.0-or-later
// The last games played in the window, always kept: each is recorded into
// a file of its own in the state folder, named by the date and time it
// started, and the oldest are removed beyond a bound of files and bytes.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace platform {

// The newest recordings kept, counting the one a game starts: at most this
// many files ...
constexpr size_t KeptRecordingsMostFiles = 20;
// ... and at most this many bytes before a game starts.
constexpr uintmax_t KeptRecordingsMostBytes = uintmax_t{20} << 20;

// The folder of the kept recordings: $XDG_STATE_HOME/boomvale/recordings,
// ~/.local/state/boomvale/recordings by default; empty when no home is known.
std::string KeptRecordingsFolder();

// The file name of a game started at `when` (local time), e.g.
// "2026-12-18_03-45-12.bvr"; `attempt` above 1 tells two games of one
// second apart ("..._03-45-12-2.bvr").
std::string KeptRecordingName(const std::tm& when, int attempt);

// The recordings (files ending in .bvr) in `folder`, newest first: the names
// begin with the date and time, so their order is the order of the games.
std::vector<std::string> ListKeptRecordings(const std::string& folder);

// Removes the oldest recordings of `folder` until at most `files` are left
// and they hold at most `bytes` together.
void PruneKeptRecordings(const std::string& folder, size_t files, uintmax_t bytes);

// Makes the folder (private to the user), makes room for one more game and
// returns the path of a new file there for the game starting now; empty
// with the reason when the folder cannot be made.
std::string NewKeptRecordingPath(std::string& error);

}  // namespace platform
