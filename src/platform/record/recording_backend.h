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

}  // namespace platform
