// The recorder: a backend that passes every call to the backend it wraps
// and writes each call, with what the backend answered and the input it
// took, to a recording (recording_format.h). It also taps the terminal and
// the files read (platform/device_tap.h). It must be the outermost backend,
// so that whatever the game is answered (input merged from elsewhere
// included) is in the recording.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace platform {

// Wraps `inner`; the recording goes to the file `path`. Null with the reason
// when the file cannot be created.
std::unique_ptr<Backend> MakeRecordingBackend(std::unique_ptr<Backend> inner,
                                              const std::string& path, std::string& error);

// With BOOMVALE_RECORD set (and not empty), wraps `backend` in a recorder
// writing to that file; false with the reason when it cannot be created.
// Without it, leaves `backend` as it is.
bool RecordFromEnvironment(std::unique_ptr<Backend>& backend, std::string& error);

// Writes what the running recorder has gathered to its file now, so that
// the file holds the game so far (a page that hands it out mid-game). Does
// nothing when no game is being recorded.
void FlushRecording();

}  // namespace platform
