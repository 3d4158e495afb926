// SPDX-License-Identifier: GPL-2.0-or-later
// The replay: a backend that answers every call of the program from a
// recording (recording_format.h), so the game takes the recorded path
// without knowing it. Headless it runs as fast as it can, writing the
// snapshots the recording took, frames chosen by number, a log of every
// frame's hash and the speaker log; in a window it shows the game at its
// recorded pace. A call the recording does not answer stops the replay at
// once with a message naming the call and its number, exit code 3.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace platform {

// The exit code of a replay that cannot go on.
constexpr int ReplayDivergedExitCode = 3;

struct ReplayOptions {
    std::string path;                  // the recording
    std::string snapshotFolder = ".";  // headless: where pictures go
    std::string speakerLogPath;        // headless: empty for no log
    std::string presentLogPath;        // headless: one line per frame, its number and hash
    std::string snapFrames;            // headless: "N,N,..." or "every:N" frames as PNG
    // Shows the replay at its pace (the window); null: headless.
    std::unique_ptr<Backend> window;
    // An interrupted game resumed: the replay runs unseen (no window, no
    // files written) up to the game's wait for input number `resumeAtWait`,
    // and from that wait on the game goes on with `live`, its clocks
    // running on from the recorded ones. `live` is opened with the game's
    // graphics.
    std::unique_ptr<Backend> live;
    int64_t resumeAtWait = 0;
};

// The replay of options.path; null with the reason when the file is no
// recording this program can play. Sets the program's arguments to the
// recorded ones.
std::unique_ptr<Backend> MakeReplayBackend(ReplayOptions options, std::string& error);

// The same, with BOOMVALE_SNAPSHOTS, BOOMVALE_SPEAKER_LOG,
// BOOMVALE_PRESENT_LOG and BOOMVALE_REPLAY_SNAP read when there is no window.
std::unique_ptr<Backend> MakeReplayBackendFromEnvironment(const std::string& path,
                                                          std::unique_ptr<Backend> window,
                                                          std::string& error);

}  // namespace platform
