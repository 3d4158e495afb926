// SPDX-License-Identifier: GPL-2.0-or-later
// What the command line and the environment ask of recording: a game
// recorded into a file of the player's choice, the window's games kept in
// the state folder (unless refused), a recording replayed, or an
// interrupted game resumed. The options are taken off the arguments before
// the program sees them, as they are the program's frame, not the game's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

struct RecordingRequest {
    std::string record;       // --record FILE (or BOOMVALE_RECORD=FILE): a new file
    bool recordOver = false;  // --record-over FILE: FILE may be replaced
    bool keep = true;         // no --no-record and BOOMVALE_RECORD is not "off"
    std::string replay;       // --replay FILE (or BOOMVALE_REPLAY=FILE)
    bool resume = false;      // --resume [FILE]
    std::string resumeFile;   // empty: the newest kept recording of an unfinished game
};

// Takes --record, --record-over, --replay (each FILE as the next argument or
// after "="), --no-record and --resume [FILE] off `arguments` (the next
// argument is taken as --resume's FILE when it ends in .bvr or holds a /),
// then reads BOOMVALE_RECORD and BOOMVALE_REPLAY for what the options left
// open. After a lone -- every argument is the game's. False with a message
// when an option lacks its file.
bool TakeRecordingRequest(std::vector<char*>& arguments, RecordingRequest& request,
                          std::string& error);

// Wraps `backend` in the recorder the request asks for: into its file, or,
// for a game in the window (`window`), into a new file among the kept
// recordings. False with the reason when the asked-for file cannot be
// made; a kept recording that cannot be made gets one line on stderr and
// the game plays on unrecorded. With --resume the game to resume (its file,
// or the newest kept one that did not end) is put beneath the recorder, so
// that the new recording holds the whole game; a kept one resumed is
// renamed so that it is not resumed again. False with the reason when
// there is nothing to resume.
bool RecordAsRequested(const RecordingRequest& request, bool window,
                       std::unique_ptr<Backend>& backend, std::string& error);

}  // namespace platform
