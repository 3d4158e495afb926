// SPDX-License-Identifier: GPL-2.0-or-later
// The headless backend: no window, no audio, a virtual clock, input from a
// script, snapshots as PNG files, a log of the speaker.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace platform {

struct HeadlessOptions {
    std::string clock = "12:00:00";  // HH:MM:SS the virtual clock starts at
    std::string script;              // the input script's text
    std::string scriptName;          // its file name, for messages
    std::string snapshotFolder = ".";
    std::string speakerLogPath;      // empty: no log
    // Not empty: Open fails with this reason. Lets in-process tests see a
    // failed graphics start without a real display.
    std::string openFailure;
    // A tone asked for while the audio is closed (before the graphics start)
    // ends the run with exit code 2: in the window it would not be heard.
    // On for the program; tests of single pieces sound tones without a screen.
    bool toneNeedsAudio = false;
    // The end of the script closes the window (a test's run ends there).
    // Off while remote pages play along: waiting for input then lets a frame
    // of virtual time pass, and the game ends like a window that is never
    // closed, at Ctrl+C or a termination signal.
    bool scriptEndCloses = true;
};

// From BOOMVALE_CLOCK, BOOMVALE_INPUT, BOOMVALE_SNAPSHOTS and
// BOOMVALE_SPEAKER_LOG; null with a message naming the file, the line number
// and the line when the script or the clock cannot be read.
// `scriptEndCloses` as in HeadlessOptions.
std::unique_ptr<Backend> MakeHeadlessBackendFromEnvironment(std::string& error,
                                                            bool scriptEndCloses = true);
// A headless backend with the given options; null with a message when the
// script or the clock cannot be read.
std::unique_ptr<Backend> MakeHeadlessBackend(const HeadlessOptions& options, std::string& error);

}  // namespace platform
