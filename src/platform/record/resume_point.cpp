// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/record/resume_point.h"

#include "platform/record/entry_codec.h"
#include "platform/record/kept_recordings.h"
#include "platform/record/recording_file.h"
#include "platform/record/replay_backend.h"
#include "platform/regular_file.h"

namespace platform {

namespace {

using namespace record;

// Shared by ResumedName, which adds it, and NewestResumableRecording, which skips names that have
// it.
const char* const ResumedEnding = "-resumed.bvr";
// The largest recording file looked at for a resume.
constexpr size_t LargestResumedFile = size_t{256} << 20;

}  // namespace

// Walks the entries once, counting waits and remembering the count at the last one with no button
// held. With waits 1 and 2 free, a press, wait 3 and then the quit, the point is wait 2.
bool FindResumePoint(const std::string& stream, const std::string& endProblem, ResumePoint& point) {
    point = ResumePoint{};
    EntryDecoder decoder(stream, endProblem);
    Entry e;
    int64_t waits = 0;
    int buttons = 0;
    bool quit = false;
    // Stopping at the quit keeps later waits from counting and a later end entry from setting
    // `ended`, so a game whose window was closed stays resumable.
    while (!quit && decoder.Next(e)) {
        switch (e.kind) {
            case EntryWaitForInput:
                // Waits with a button held count too, because the resume number counts every wait,
                // not just the usable ones.
                ++waits;
                // A wait with a button held is in the middle of a click.
                if (buttons == 0) point.waits = waits;
                break;
            case EntryButtons: buttons = static_cast<int>(e.a); break;
            case EntryQuit: quit = true; break;
            case EntryEnd: point.ended = true; break;
            default: break;
        }
    }
    // True does not mean resumable: `ended` may be set as well, so callers test both.
    return point.waits > 0;
}

// The first recording that passes is taken, so the result is the newest only as long as
// ListKeptRecordings lists the newest first.
std::string NewestResumableRecording(const std::string& folder) {
    for (const std::string& name : ListKeptRecordings(folder)) {
        if (name.ends_with(ResumedEnding)) continue;
        std::string bytes, reason, stream, endProblem;
        // A file that cannot be read or used is passed over without a message, and the search goes
        // on with the next.
        if (ReadRegularFile(folder + "/" + name, LargestResumedFile, bytes, reason) != ReadDone) continue;
        if (RecordingFileVersion(bytes) != FormatVersion || !InflateRecording(bytes, stream, endProblem))
            continue;
        ResumePoint point;
        if (FindResumePoint(stream, endProblem, point) && !point.ended) return folder + "/" + name;
    }
    return "";
}

std::unique_ptr<Backend> MakeResumeBackend(const std::string& path, std::unique_ptr<Backend> live,
                                           std::string& error) {
    std::string bytes, reason, stream, endProblem;
    // A recording cut short is accepted here, since an interrupted game leaves just that; any
    // other problem with its end goes to the plain replay below.
    if (ReadRegularFile(path, LargestResumedFile, bytes, reason) == ReadDone &&
        RecordingFileVersion(bytes) == FormatVersion && InflateRecording(bytes, stream, endProblem) &&
        (endProblem.empty() || endProblem == CutShortProblem)) {
        ResumePoint point;
        if (!FindResumePoint(stream, endProblem, point)) {
            error = "\"" + EscapedText(path) + "\" never waited for a player: there is nothing to resume";
            return nullptr;
        }
        if (point.ended) {
            error = "the game of \"" + EscapedText(path) + "\" ended as its players chose: there is nothing to resume";
            return nullptr;
        }
        ReplayOptions options;
        options.path = path;
        // `live` is handed on only once the point is known to be usable; on the other returns it
        // is destroyed with the parameter.
        options.live = std::move(live);
        options.resumeAtWait = point.waits;
        return MakeReplayBackend(std::move(options), error);
    }
    // The replay names what is wrong with the file.
    ReplayOptions options;
    // Without `live` or a wait number, MakeReplayBackend judges the file alone and fills in
    // `error`.
    options.path = path;
    return MakeReplayBackend(std::move(options), error);
}

std::string ResumedName(const std::string& path) {
    // "a.bvr" becomes "a-resumed.bvr", and so does a bare "a".
    std::string stem = path.ends_with(".bvr") ? path.substr(0, path.size() - 4) : path;
    return stem + ResumedEnding;
}

}  // namespace platform
