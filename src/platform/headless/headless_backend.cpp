// SPDX-License-Identifier: GPL-2.0-or-later
// The headless backend: no window and no audio. Its clock is virtual: it
// starts at the given time of day and moves only when the program waits,
// plus a tiny step at every reading so that polling loops end. Input comes
// from the script, taken in order as the program polls; a `wait` holds the
// events after it back until the clock has passed it. When the script is
// used up and the program waits for input, that counts as closing the window.
#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/device_tap.h"
#include "platform/devices.h"
#include "platform/headless/script.h"
#include "platform/input_state.h"
#include "platform/regular_file.h"
#include "platform/sleep_account.h"
#include "platform/snapshot.h"
#include "platform/snapshot_folder.h"

namespace platform {

namespace {

using headless::ScriptEvent;

// Every reading of the clock lets this much virtual time pass.
constexpr int64_t ClockReadStepMicroseconds = 10;
// A program that only polls for input (a demonstration, the repeats of a
// held button) never waits for it; once the script is used up, such a
// program runs on for this much virtual time, enough to see the last event,
// then the end of the script counts as closing the window for it too.
constexpr int64_t PollingAfterScriptMicroseconds = 1000000;

// "HH:MM:SS" as microseconds since midnight; false when it is no time.
bool ParseClock(const std::string& text, int64_t& microseconds) {
    int h, m, s;
    char rest;
    if (std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &rest) != 3 ||
        text.size() < 5 || text.find_first_not_of("0123456789:") != std::string::npos ||
        h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) {
        return false;
    }
    microseconds = ((h * 60LL + m) * 60 + s) * 1000000;
    return true;
}

class HeadlessBackend : public Backend {
public:
    HeadlessBackend(const HeadlessOptions& options, int64_t startOfDay,
                    std::vector<ScriptEvent> events, std::FILE* speakerLog)
        : startOfDay_(startOfDay),
          events_(std::move(events)),
          snapshotFolder_(options.snapshotFolder),
          openFailure_(options.openFailure),
          toneNeedsAudio_(options.toneNeedsAudio),
          scriptEndCloses_(options.scriptEndCloses),
          speakerLog_(speakerLog),
          speakerLogPath_(options.speakerLogPath) {}

    // The farewell's clicks come after Close; the log's last bytes reach the
    // file here, and a run whose log is lost has failed.
    ~HeadlessBackend() override {
        if (!speakerLog_) return;
        bool closed = std::fclose(speakerLog_) == 0;
        speakerLog_ = nullptr;
        if (!closed || speakerLogFailed_) {
            ReportSpeakerLogFailure();
            std::fflush(nullptr);
            std::_Exit(2);
        }
    }

    bool Open(std::string& error) override {
        error = openFailure_;
        // The speaker starts with the graphics, as in the window, and stays
        // on until the program ends.
        if (openFailure_.empty()) audioOpen_ = true;
        return openFailure_.empty();
    }

    void Close() override {
        if (!speakerLog_) return;
        if (std::fflush(speakerLog_) != 0) speakerLogFailed_ = true;
        if (speakerLogFailed_) {
            // The lucky shots are saved by now; the run has failed all the same.
            ReportSpeakerLogFailure();
            std::fclose(speakerLog_);
            speakerLog_ = nullptr;
            std::exit(2);
        }
    }

    int64_t Now() override {
        elapsed_ += ClockReadStepMicroseconds;
        return (startOfDay_ + elapsed_) % MicrosecondsPerDay;
    }


    void Sleep(int64_t microseconds) override {
        if (microseconds > 0) elapsed_ += microseconds;
    }

    // The next tick of the 60 Hz display, counted from the start.
    void WaitRetrace() override {
        elapsed_ = TickStartUs(TickAt(elapsed_) + 1);
    }

    void Pump() override {
        TakeEvents();
        bool onlyPolling = Unattended() || Mouse().buttons != 0;
        if (scriptEndCloses_ && onlyPolling && next_ >= events_.size() &&
            elapsed_ - scriptUsedUpAt_ >= PollingAfterScriptMicroseconds) {
            RequestQuit();
        }
    }

    void WaitForInput() override {
        // Whatever arrived, the program looks at it before time passes.
        if (TakeEvents() || KeysPending() > 0) return;
        if (next_ < events_.size()) {
            // Only a running wait can hold the script back when no key is
            // pending: let its time pass and take what follows.
            if (waitStarted_ && elapsed_ < waitEnd_) elapsed_ = waitEnd_;
            TakeEvents();
            return;
        }
        if (scriptEndCloses_) {
            RequestQuit();
        } else {
            WaitRetrace();  // nothing left to come but time
        }
    }

    void SpeakerOn(unsigned hz) override {
        // In the window such a tone would never be heard: a run that asks
        // for one has failed.
        if (!audioOpen_ && toneNeedsAudio_) {
            std::fprintf(stderr, "boomvale: a tone of %u Hz was asked for while the audio is closed\n", hz);
            std::exit(2);
        }
        LogSpeaker(std::to_string(hz));
    }

    void SpeakerOff() override { LogSpeaker("off"); }

    int64_t LogClockUs() override { return elapsed_; }

private:
    // Takes the events that are due, in order; true when it took any. A
    // button's press or release ends the batch, so the program sees every
    // change of the buttons at least once even without a wait between them.
    bool TakeEvents() {
        bool took = false;
        while (next_ < events_.size()) {
            const ScriptEvent& event = events_[next_];
            if (!TakeEvent(event)) break;
            ++next_;
            took = true;
            if (next_ == events_.size()) scriptUsedUpAt_ = elapsed_;
            if (event.kind == headless::EventPress || event.kind == headless::EventRelease) {
                // A wait right after the change still counts from now.
                if (next_ < events_.size() && events_[next_].kind == headless::EventWait &&
                    TakeEvent(events_[next_])) {
                    ++next_;
                    if (next_ == events_.size()) scriptUsedUpAt_ = elapsed_;
                }
                break;
            }
        }
        return took;
    }

    // Acts on one event; false when it must wait (its time has not come,
    // the key buffer is full, or keys are still to be read before a snap).
    bool TakeEvent(const ScriptEvent& event) {
        switch (event.kind) {
            case headless::EventWait:
                if (!waitStarted_) {
                    waitStarted_ = true;
                    waitEnd_ = elapsed_ + event.milliseconds * 1000;
                }
                if (elapsed_ < waitEnd_) return false;
                waitStarted_ = false;
                return true;
            case headless::EventKey:
                // A typist waits for room rather than losing keys.
                if (KeysPending() >= KeyBufferSize) return false;
                PushKey(event.character, event.scanCode);
                return true;
            case headless::EventMouse:
                MoveMouseTo(event.x, event.y);
                return true;
            case headless::EventPress:
            case headless::EventRelease:
                SetMouseButton(event.button, event.kind == headless::EventPress);
                return true;
            case headless::EventSnap:
                // The picture after the program has read the keys before it.
                if (KeysPending() > 0) return false;
                TakeSnapshot(event);
                return true;
        }
        return true;
    }

    void TakeSnapshot(const ScriptEvent& event) {
        std::string path = (std::filesystem::path(snapshotFolder_) / (event.name + ".png")).string();
        std::string error;
        if (!WriteSnapshot(path, error)) {
            // A run that was asked for pictures and cannot make them has failed.
            std::fprintf(stderr, "boomvale: snapshot \"%s\" (script line %d): %s\n", path.c_str(),
                         event.line, error.c_str());
            std::exit(2);
        }
        NoteSnapshot(event.name);
    }

    // A write that fails is remembered, not fatal at once: the game goes on
    // to its end so the lucky shots are saved, and the run fails there.
    void LogSpeaker(const std::string& what) {
        if (!speakerLog_ || speakerLogFailed_) return;
        long long ms = elapsed_ / 1000;
        if (std::fprintf(speakerLog_, "%lld %s\n", ms, what.c_str()) < 0) {
            speakerLogFailed_ = true;
            speakerLogErrno_ = errno;
        }
    }

    void ReportSpeakerLogFailure() {
        if (speakerLogErrno_ == 0) speakerLogErrno_ = errno;
        std::fprintf(stderr, "boomvale: cannot write the speaker log \"%s\": %s\n",
                     EscapedText(speakerLogPath_).c_str(), std::strerror(speakerLogErrno_));
    }

    int64_t startOfDay_;
    int64_t elapsed_ = 0;  // virtual microseconds since the backend started
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
    bool waitStarted_ = false;
    int64_t waitEnd_ = 0;
    std::string snapshotFolder_;
    std::string openFailure_;
    bool toneNeedsAudio_;
    bool scriptEndCloses_;
    bool audioOpen_ = false;
    std::FILE* speakerLog_;
    std::string speakerLogPath_;
    bool speakerLogFailed_ = false;
    int speakerLogErrno_ = 0;
    int64_t scriptUsedUpAt_ = 0;  // virtual time the last event was taken
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(const HeadlessOptions& options, std::string& error) {
    int64_t startOfDay;
    if (!ParseClock(options.clock, startOfDay)) {
        error = "BOOMVALE_CLOCK \"" + options.clock + "\" is not a time of day HH:MM:SS";
        return nullptr;
    }
    std::vector<ScriptEvent> events;
    if (!headless::ParseScript(options.script, options.scriptName, events, error)) return nullptr;
    // The folder matters only to a script that takes pictures: a run
    // without any is no failure where the folder cannot be searched.
    bool snaps = std::any_of(events.begin(), events.end(),
                             [](const ScriptEvent& e) { return e.kind == headless::EventSnap; });
    if (snaps && !SnapshotFolderUsable(options.snapshotFolder, error)) return nullptr;
    std::FILE* log = nullptr;
    if (!options.speakerLogPath.empty()) {
        log = std::fopen(options.speakerLogPath.c_str(), "w");
        if (!log) {
            error = "cannot write the speaker log \"" + options.speakerLogPath + "\"";
            return nullptr;
        }
    }
    return std::make_unique<HeadlessBackend>(options, startOfDay, std::move(events), log);
}

std::unique_ptr<Backend> MakeHeadlessBackendFromEnvironment(std::string& error,
                                                            bool scriptEndCloses) {
    auto env = [](const char* name) -> const char* { return std::getenv(name); };
    HeadlessOptions options;
    if (const char* clock = env("BOOMVALE_CLOCK")) options.clock = clock;
    if (const char* folder = env("BOOMVALE_SNAPSHOTS"); folder && *folder) {
        options.snapshotFolder = folder;
    }
    if (const char* log = env("BOOMVALE_SPEAKER_LOG")) options.speakerLogPath = log;
    options.toneNeedsAudio = true;
    options.scriptEndCloses = scriptEndCloses;
    if (const char* input = env("BOOMVALE_INPUT"); input && *input) {
        options.scriptName = input;
        std::string reason;
        if (ReadRegularFile(input, LargestReadableFile, options.script, reason) != ReadDone) {
            if (reason.empty()) reason = "there is no such file";
            error = "cannot read the input script \"" + EscapedText(input) + "\": " + reason;
            return nullptr;
        }
    }
    return MakeHeadlessBackend(options, error);
}

}  // namespace platform
