// SPDX-License-Identifier: GPL-2.0-or-later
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

// Wraps `inner`; the recording goes to the new file `path` (an existing one
// only when `replace`). Null with the reason when the file cannot be created.
std::unique_ptr<Backend> MakeRecordingBackend(std::unique_ptr<Backend> inner,
                                              const std::string& path, std::string& error,
                                              bool replace = false);

// Wraps `backend` in a recorder writing to the new file `path` (an existing
// one only when `replace`); false with the reason, `backend` untouched, when
// the file cannot be created.
bool RecordInto(std::unique_ptr<Backend>& backend, const std::string& path, bool replace,
                std::string& error);

// The value of BOOMVALE_RECORD that records nothing (and keeps no game).
constexpr char RecordOff[] = "off";

// With BOOMVALE_RECORD set (and neither empty nor "off"), wraps `backend` in
// a recorder writing to that new file; false with the reason when it cannot
// be created. Without it, leaves `backend` as it is.
bool RecordFromEnvironment(std::unique_ptr<Backend>& backend, std::string& error);

// Writes what the running recorder has gathered to its file now, so that
// the file holds the game so far (a page that hands it out mid-game). Does
// nothing when no game is being recorded.
void FlushRecording();

// Calls `written` whenever the running recorder has written to its file
// (each flush: at every WaitForInput, at least every 2 s of the backend's
// clock while anything was recorded, when FlushRecording asks, and at the
// recording's end), so that a page that keeps the file elsewhere (the
// browser's storage) copies what it holds then. Null: nobody is told.
void SetRecordingWrittenHook(void (*written)());

}  // namespace platform
