// SPDX-License-Identifier: GPL-2.0-or-later
// Where an interrupted game can go on: the last moment its recording shows
// the game waiting for a player (with no mouse button held), before the
// window was closed, the program was killed or the power went.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend.h"

namespace platform {

struct ResumePoint {
    bool ended = false;     // the game ended as the players chose: nothing to resume
    int64_t waits = 0;      // the game's waits for input up to the point, that one included
};

// The resume point of a recording's entry stream; `endProblem` says how the
// file ends (empty: whole). False when the game never waited for a player.
bool FindResumePoint(const std::string& stream, const std::string& endProblem, ResumePoint& point);

// The newest recording in the folder of kept games whose game did not end
// and can go on; empty when there is none.
std::string NewestResumableRecording(const std::string& folder);

// The name a resumed recording takes, so that it is not resumed again.
std::string ResumedName(const std::string& path);

// The game of the recording `path` resumed: replayed unseen up to its resume
// point, then live with `live` (recording_backend.h's replay options say
// how). Null with the reason when the file cannot be played or its game
// cannot go on (it ended, or it never waited for a player).
std::unique_ptr<Backend> MakeResumeBackend(const std::string& path, std::unique_ptr<Backend> live,
                                           std::string& error);

}  // namespace platform
