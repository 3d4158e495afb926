// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/record/record_options.h"

#include <cstdio>
#include <filesystem>
#include <cstdlib>

#include "platform/option_value.h"
#include "platform/record/kept_recordings.h"
#include "platform/record/recording_backend.h"
#include "platform/record/resume_point.h"

namespace platform {

namespace {

// A following argument that names a recording, not an old switch.
bool LooksLikeRecording(const char* argument) {
    // A null argument counts as empty text. "game.bvr" and "./game" pass, while "3" does not and
    // stays an argument of its own.
    std::string a = argument ? argument : "";
    return a.find('/') != std::string::npos || (a.size() > 4 && a.ends_with(".bvr"));
}

bool Fail(const char* message, std::string& error) {
    error = message;
    return false;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one look the same to the callers.
    return value ? value : "";
}

}  // namespace

// Sorts the arguments into recording options and the rest, and puts the rest back only once all
// were read without error. The environment is read last, so that options come before variables.
bool TakeRecordingRequest(std::vector<char*>& arguments, RecordingRequest& request,
                          std::string& error) {
    std::vector<char*> kept;
    bool optionsEnded = false;
    bool recordAsked = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string value;
        // The program's own name is never taken as an option.
        if (i == 0 || optionsEnded) {
            kept.push_back(arguments[i]);
            continue;
        }
        bool over = TakeOptionValue(arguments, i, "record-over", value, true);
        if (over || TakeOptionValue(arguments, i, "record", value, true)) {
            if (value.empty()) return Fail(over ? "--record-over needs a FILE" : "--record needs a FILE", error);
            request.record = value;
            // The last option given decides: a --record after a --record-over takes back the leave
            // to replace the file.
            request.recordOver = over;
            recordAsked = true;
        } else if (TakeOptionValue(arguments, i, "replay", value, true)) {
            if (value.empty()) return Fail("--replay needs a FILE", error);
            request.replay = value;
        } else if (TakeOptionValue(arguments, i, "no-record", value, false)) {
            request.keep = false;
        } else if (TakeOptionValue(arguments, i, "resume", value,
                                   i + 1 < arguments.size() && LooksLikeRecording(arguments[i + 1]))) {
            request.resume = true;
            // Stays empty when no file was named; RecordAsRequested then looks for the newest one.
            request.resumeFile = value;
        } else {
            // A lone -- ends the long options: what follows is the game's.
            if (std::string(arguments[i] ? arguments[i] : "") == "--") optionsEnded = true;
            // The lone -- is passed on too, as is any option not known here.
            kept.push_back(arguments[i]);
        }
    }
    arguments = kept;
    std::string variable = Environment("BOOMVALE_RECORD");
    // This refuses only the automatic keeping; a file asked for with --record is still written.
    if (variable == RecordOff) {
        request.keep = false;
    } else if (!recordAsked && !variable.empty()) {
        request.record = variable;
    }
    if (request.replay.empty()) request.replay = Environment("BOOMVALE_REPLAY");
    return true;
}

// Resuming comes first, so that the recorder is wrapped around the resumed game and not beneath
// it.
bool RecordAsRequested(const RecordingRequest& request, bool window,
                       std::unique_ptr<Backend>& backend, std::string& error) {
    std::string resumed;
    if (request.resume) {
        resumed = request.resumeFile;
        if (resumed.empty()) resumed = NewestResumableRecording(KeptRecordingsFolder());
        if (resumed.empty()) {
            error = "--resume: no game to resume among the last games (" + KeptRecordingsFolder() + ")";
            return false;
        }
        // The backend is handed over here, so after a failure the caller's pointer is null.
        backend = MakeResumeBackend(resumed, std::move(backend), error);
        if (!backend) {
            error = "--resume: " + error;
            return false;
        }
        // Kept, it goes on in a new kept recording; the old one stays as it
        // was, under a name that is not resumed again.
        if (request.record.empty() && request.keep && window &&
            std::filesystem::path(resumed).parent_path() == KeptRecordingsFolder()) {
            std::error_code ignored;
            // A failed rename does not stop the game; the file then keeps its name.
            std::filesystem::rename(resumed, ResumedName(resumed), ignored);
        }
    }
    std::string path = request.record;
    // No file was asked for, so failures from here on cost only the recording, not the game.
    bool kept = path.empty();
    if (kept) {
        // Outside the window, or when keeping was refused, the backend stays without a recorder.
        if (!window || !request.keep) return true;
        std::string why;
        path = NewKeptRecordingPath(why);
        if (path.empty()) {
            std::fprintf(stderr, "boomvale: this game is not kept among the last games: %s\n",
                         why.c_str());
            return true;
        }
    }
    if (RecordInto(backend, path, request.recordOver, error)) return true;
    // The player asked for this file, so failing to make it is an error for the caller.
    if (!kept) return false;
    std::fprintf(stderr, "boomvale: this game is not kept among the last games: %s\n", error.c_str());
    // RecordInto has given the backend back, so the game goes on unrecorded, and success must not
    // leave a message behind.
    error.clear();
    return true;
}

}  // namespace platform
