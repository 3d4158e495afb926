// SPDX-License-Identifier: GPL-2.0-or-later
// Each call of the program takes the next call entry of the recording and
// checks that it asks the same (the kind, and what was asked: the length
// of a sleep, a tone, a file's name); then the entries after it happen in
// order (keys pushed, the mouse moved, frames hashed or written, the quit
// requested) and the call returns the recorded answer.
#include "platform/record/replay_backend.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/device_tap.h"
#include "platform/devices.h"
#include "platform/frame_hash.h"
#include "platform/input_state.h"
#include "platform/presented.h"
#include "platform/record/recording_file.h"
#include "platform/record/replay_viewer.h"
#include "platform/regular_file.h"
#include "platform/screen.h"
#include "platform/snapshot.h"
#include "platform/snapshot_folder.h"

namespace platform {

namespace {

using namespace record;

// The largest recording file a replay reads.
constexpr size_t LargestRecordingFile = size_t{256} << 20;
// A window replay that waits for the recorded moment looks this often
// whether the viewer closed the window.
constexpr int64_t PaceSliceUs = 100000;
// A frame of the window, the step of a recorded retrace.
constexpr int64_t FrameUs = 16667;
// How long a replay that stopped shows why over its last picture.
constexpr int64_t NoticeUs = 10000000;
// Terminal widths a replay accepts as answers.
constexpr int64_t WidestTerminal = 100000;

// Frames chosen for snapshots: "N,N,..." or "every:N"; false when neither.
bool ParseFrameChoice(const std::string& text, std::vector<int64_t>& frames, int64_t& every) {
    frames.clear();
    every = 0;
    if (text.empty()) return true;
    auto number = [](const std::string& digits, int64_t& value) {
        if (digits.empty() || digits.size() > 12 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value = std::stoll(digits);
        return value > 0;
    };
    if (text.rfind("every:", 0) == 0) return number(text.substr(6), every);
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        int64_t frame;
        if (!number(text.substr(start, comma - start), frame)) return false;
        frames.push_back(frame);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    std::sort(frames.begin(), frames.end());
    return true;
}

// The words for a recording this program cannot play: it was made by a
// BoomVale of another recording format, which plays it.
std::string OtherFormat(const std::string& path, int64_t version) {
    return "\"" + EscapedText(path) + "\" is a recording of format " + std::to_string(version) +
           ", made by another version of BoomVale; this one plays format " +
           std::to_string(FormatVersion);
}

// A snapshot name from the recording names a plain file, never a folder.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

class ReplayBackend final : public Backend, public DeviceTap {
public:
    ReplayBackend(ReplayOptions options, EntryDecoder decoder)
        : options_(std::move(options)), decoder_(std::move(decoder)) {}

    bool Start(std::string& error) {
        if (!ParseFrameChoice(options_.snapFrames, frames_, every_)) {
            error = "BOOMVALE_REPLAY_SNAP \"" + EscapedText(options_.snapFrames) +
                    "\" is neither FRAME,FRAME,... nor every:N";
            return false;
        }
        Entry start;
        if (!decoder_.Next(start) || start.kind != EntryStart) {
            std::string why = decoder_.Problem().empty() ? "it does not start as a recording"
                                                         : decoder_.Problem();
            error = "\"" + EscapedText(options_.path) + "\" cannot be replayed: " + why;
            return false;
        }
        if (start.a != FormatVersion) {
            error = OtherFormat(options_.path, start.a);
            return false;
        }
        std::vector<std::string> arguments{"boomvale"};
        while (Peek() && next_.kind == EntryArgument) {
            arguments.push_back(next_.text);
            hasNext_ = false;
        }
        std::vector<char*> argv;
        for (std::string& a : arguments) argv.push_back(a.data());
        SetCommandLine(static_cast<int>(argv.size()), argv.data());
        if (!options_.window) {
            if (!SnapshotFolderUsable(options_.snapshotFolder, error) ||
                !OpenLog(options_.speakerLogPath, speakerLog_, "speaker log", error) ||
                !OpenLog(options_.presentLogPath, presentLog_, "present log", error))
                return false;
        }
        input::SetQuitLatched(true);
        InstallDeviceTap(this);
        started_ = true;
        return true;
    }

    ~ReplayBackend() override {
        if (InstalledDeviceTap() == this) InstallDeviceTap(nullptr);
        // (A replay that never started has said why already; a resumed game
        // has left the recording behind.)
        if (started_ && !stopped_ && !live_) {
            // The game has ended: so must the recording, and the file with it.
            if (Peek() && next_.kind != EntryEnd) {
                inDestructor_ = true;
                Stop("the game ended at call " + std::to_string(calls_) +
                     " while the recording goes on with " + DescribeEntry(next_));
            }
            if (!decoder_.EndProblem().empty()) {
                inDestructor_ = true;
                Stop(decoder_.EndProblem() + " after call " + std::to_string(calls_));
            }
        }
        CloseLog(speakerLog_, options_.speakerLogPath, "speaker log");
        CloseLog(presentLog_, options_.presentLogPath, "present log");
        Muted muted;
        options_.window.reset();
        options_.live.reset();
    }

    bool Open(std::string& error) override {
        if (live_) return options_.live->Open(error);
        Call(Entry{EntryOpen});
        TakeHappenings();
        if (!opened_) Diverge("Open", "the recording holds no answer to it");
        opened_ = false;
        // The game resumed opens its window with its graphics, so the window
        // comes at once; the picture follows when the game goes on.
        if (openedOk_ && options_.live) {
            std::string liveError;
            if (!options_.live->Open(liveError)) {
                stopped_ = true;
                std::fprintf(stderr, "boomvale: cannot resume the game: %s\n", liveError.c_str());
                std::exit(1);
            }
        }
        if (openedOk_ && options_.window) {
            Muted muted;
            std::string windowError;
            if (!options_.window->Open(windowError)) {
                stopped_ = true;
                std::fprintf(stderr, "boomvale: cannot show the replay: %s\n", windowError.c_str());
                std::exit(ReplayDivergedExitCode);
            }
            windowOpen_ = true;
            options_.window->SetTitle(viewer_.Title(FileName()));
        }
        if (!openedOk_) error = openedError_;
        return openedOk_;
    }

    void Close() override {
        if (live_ || options_.live) {
            if (live_) return options_.live->Close();
            options_.live->Close();
        }
        Call(Entry{EntryClose});
        InWindow([this](Backend& window) {
            window.Close();
            windowOpen_ = false;
        });
        TakeHappenings();
    }

    int64_t Now() override {
        if (live_) return ((options_.live->Now() + nowOffsetUs_) % MicrosecondsPerDay + MicrosecondsPerDay) % MicrosecondsPerDay;
        Call(Entry{EntryNow});
        int64_t ticks = current_.a;
        TakeHappenings();
        constexpr int64_t Largest = INT64_MAX / ClockResolutionUs;
        lastNowUs_ = std::clamp(ticks, -Largest, Largest) * ClockResolutionUs;
        return lastNowUs_;
    }

    void Sleep(int64_t microseconds) override {
        if (live_) return options_.live->Sleep(microseconds);
        Call(Entry{EntrySleep, microseconds});
        PaceTo(playUs_ + std::max<int64_t>(microseconds, 0));
        TakeHappenings();
    }

    void WaitRetrace() override {
        if (live_) return options_.live->WaitRetrace();
        Call(Entry{EntryRetrace});
        PaceTo((playUs_ / FrameUs + 1) * FrameUs);
        TakeHappenings();
    }

    void Pump() override {
        if (live_) return options_.live->Pump();
        Call(Entry{EntryPump});
        TakeHappenings();
    }

    void WaitForInput() override {
        if (!live_ && options_.live && ++waits_ == options_.resumeAtWait) GoLive();
        if (live_) return options_.live->WaitForInput();
        Call(Entry{EntryWaitForInput});
        TakeHappenings();
    }

    void SpeakerOn(unsigned hz) override {
        if (live_) return options_.live->SpeakerOn(hz);
        Call(Entry{EntrySpeakerOn, hz});
        Sound(std::to_string(hz), [&] { options_.window->SpeakerOn(hz); });
        TakeHappenings();
    }

    void SpeakerOff() override {
        if (live_) return options_.live->SpeakerOff();
        Call(Entry{EntrySpeakerOff});
        Sound("off", [&] { options_.window->SpeakerOff(); });
        TakeHappenings();
    }

    int64_t LogClockUs() override {
        return live_ ? options_.live->LogClockUs() + logOffsetUs_ : stampMs_ * 1000;
    }
    int64_t LastSpeakerStampMs() override {
        return live_ ? options_.live->LastSpeakerStampMs() + logOffsetUs_ / 1000 : stampMs_;
    }

    void SetIcon(const uint32_t* argb, int width, int height) override {
        if (options_.live) options_.live->SetIcon(argb, width, height);
        if (live_) return;
        Call(Entry{EntrySetIcon, width, height});
        InWindow([&](Backend& window) { window.SetIcon(argb, width, height); });
        TakeHappenings();
    }

    void SetTitle(const std::string& title) override {
        if (options_.live) options_.live->SetTitle(title);
        InWindow([&](Backend& window) { window.SetTitle(title); });
    }

    void Wake() override {
        if (options_.window) options_.window->Wake();
        if (options_.live) options_.live->Wake();
    }

    // ---- the device tap ----

    int AnswerTerminal(TerminalQuestion question, TerminalAsk ask) override {
        if (live_) return ask();
        Call(Entry{EntryTerminal, question});
        int64_t answer = current_.b;
        int64_t lowest = question == TerminalWidth ? 1 : 0;
        int64_t highest = question == TerminalWidth ? WidestTerminal : 1;
        if (answer < lowest || answer > highest) Damaged("the terminal's answer");
        TakeHappenings();
        return static_cast<int>(answer);
    }

    ReadOutcome AnswerFileRead(const std::string& name, size_t limit, std::string& bytes,
                               std::string& reason, FileAsk ask) override {
        if (live_) return ask(name, limit, bytes, reason);
        Entry asked{EntryFileRead, static_cast<int64_t>(limit)};
        asked.text = name;
        Call(asked);
        Entry answer = current_;
        if (answer.b < ReadDone || answer.b > ReadFailed ||
            (answer.b == ReadDone && answer.data.size() > limit))
            Damaged("the answer of " + DescribeEntry(asked));
        TakeHappenings();
        bytes.clear();
        reason.clear();
        (answer.b == ReadDone ? bytes : reason) = answer.data;
        return static_cast<ReadOutcome>(answer.b);
    }

    // The folder is another player's (or another machine's): the replay
    // takes the recorded answer and stays where it was started, so it
    // never writes over that player's files. A game resumed is the
    // player's own, and saves where it saved before.
    bool AnswerEnterFolder(const std::string& folder, std::string& error, FolderAsk ask) override {
        if (live_ || options_.live) {
            std::string ignored;
            bool entered = ask(folder, live_ ? error : ignored);
            if (live_) return entered;
        }
        Call(Entry{EntryEnterFolder});
        Entry answer = current_;
        TakeHappenings();
        if (answer.a == 0) error = answer.data;
        return answer.a != 0;
    }

    // The window shows frames at its own pace: only the recorded ones count.
    void NoteFrameShown() override {}
    void NoteSnapshot(const std::string&) override {}

private:
    // The game goes on live from here: the clocks run on from the recorded
    // readings, and every call goes to the live backend.
    void GoLive() {
        live_ = true;
        // Unrecorded, a quit request reaches the game at once again, as in a
        // game never replayed; a recorder above (the tap above this one)
        // lets it through itself, at the call it notes it after.
        if (InstalledDeviceTap() == this) input::SetQuitLatched(false);
        nowOffsetUs_ = lastNowUs_ - options_.live->Now();
        logOffsetUs_ = stampMs_ * 1000 - options_.live->LogClockUs();
    }

    // Input the window takes while it is called never reaches the game.
    struct Muted {
        Muted() { input::SetDeviceInputIgnored(true); }
        ~Muted() { input::SetDeviceInputIgnored(false); }
    };

    bool OpenLog(const std::string& path, std::FILE*& file, const char* what, std::string& error) {
        if (path.empty()) return true;
        file = std::fopen(path.c_str(), "w");
        if (!file) error = std::string("cannot write the ") + what + " \"" + EscapedText(path) + "\"";
        return file != nullptr;
    }

    void CloseLog(std::FILE*& file, const std::string& path, const char* what) {
        if (!file) return;
        bool ok = !std::ferror(file);
        ok = std::fclose(file) == 0 && ok;
        file = nullptr;
        if (!ok) {
            std::fprintf(stderr, "boomvale: cannot write the %s \"%s\"\n", what, EscapedText(path).c_str());
            std::fflush(nullptr);
            std::_Exit(2);
        }
    }

    bool Peek() {
        if (!hasNext_) hasNext_ = decoder_.Next(next_);
        return hasNext_;
    }

    // Takes the recording's next call, which must ask what `asked` asks.
    void Call(const Entry& asked) {
        ++calls_;
        if (input::QuitSignalled() && !quitReplayed_) {
            stopped_ = true;
            std::fprintf(stderr, "boomvale: the replay was stopped at call %lld\n",
                         static_cast<long long>(calls_));
            std::exit(0);
        }
        if (!Peek()) {
            Diverge(asked, decoder_.Problem().empty() ? "the recording ends before it"
                                                     : decoder_.Problem() + " before it");
        }
        hasNext_ = false;
        const Entry& got = next_;
        if (got.kind == EntryEnd) Diverge(asked, "the recorded game had ended here");
        bool same = got.kind == asked.kind;
        if (same) {
            switch (asked.kind) {
                case EntrySleep:
                case EntrySpeakerOn:
                case EntryTerminal: same = got.a == asked.a; break;
                case EntrySetIcon: same = got.a == asked.a && got.b == asked.b; break;
                case EntryFileRead: same = got.a == asked.a && got.text == asked.text; break;
                default: break;
            }
        }
        if (!same) Diverge(asked, "the recording holds " + DescribeEntry(got) + " here");
        current_ = got;
        if (got.kind == EntrySpeakerOn || got.kind == EntrySpeakerOff) stampMs_ = got.b;
    }

    // What the recording says happened during the call just taken.
    void TakeHappenings() {
        while (Peek() && !IsCall(next_.kind) && next_.kind != EntryEnd) {
            Entry e = next_;
            hasNext_ = false;
            Happen(e);
        }
    }

    void Happen(const Entry& e) {
        if (IsStampedInput(e.kind)) {
            stampMs_ = e.stamp;
            Pace();
        }
        switch (e.kind) {
            case EntryOpened:
                opened_ = true;
                openedOk_ = e.a != 0;
                openedError_ = e.text;
                break;
            case EntryKey:
                PushKey(static_cast<uint8_t>(e.a), static_cast<uint8_t>(e.b));
                break;
            case EntryMouse:
                MoveMouseTo(static_cast<int>(std::clamp<int64_t>(e.a, INT_MIN, INT_MAX)),
                            static_cast<int>(std::clamp<int64_t>(e.b, INT_MIN, INT_MAX)));
                break;
            case EntryButtons:
                for (int bit = 0; bit < 3; ++bit) SetMouseButton(bit, (e.a >> bit) & 1);
                break;
            case EntryQuit:
                quitReplayed_ = true;
                RequestQuit();
                input::LatchQuit();
                break;
            case EntryFrame: ShowFrame(); break;
            case EntrySnapshot:
                if (!IsPlainFileName(e.text)) Damaged("a snapshot's name");
                if (!options_.window && !options_.live) WritePicture(e.text + ".png");
                break;
            default: Damaged(DescribeEntry(e) + " among what a call took");
        }
    }

    void ShowFrame() {
        ++frame_;
        if (options_.window || options_.live) return;
        bool chosen = every_ > 0 ? frame_ % every_ == 0
                                 : std::binary_search(frames_.begin(), frames_.end(), frame_);
        if (presentLog_) {
            argb_.resize(static_cast<size_t>(ScreenWidth) * ScreenHeight);
            RenderPresented(argb_.data());
            std::fprintf(presentLog_, "%lld %s\n", static_cast<long long>(frame_),
                         FrameHashText(HashFrame(argb_.data())).c_str());
        }
        if (chosen) {
            char name[32];
            std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame_));
            WritePicture(name);
        }
    }

    void WritePicture(const std::string& name) {
        std::string path = (std::filesystem::path(options_.snapshotFolder) / name).string();
        std::string error;
        if (!WriteSnapshot(path, error)) {
            stopped_ = true;
            std::fprintf(stderr, "boomvale: snapshot \"%s\": %s\n", EscapedText(path).c_str(), error.c_str());
            std::exit(2);
        }
    }

    // In the window: passes a call on to it, the window's own keys and
    // mouse kept from the game (Muted).
    template <typename Passing>
    void InWindow(Passing pass) {
        if (!options_.window) return;
        Muted muted;
        pass(*options_.window);
    }

    template <typename Sounding>
    void Sound(const std::string& what, Sounding sound) {
        if (options_.window) {
            Pace();
            Muted muted;
            sound();
        } else if (speakerLog_) {
            std::fprintf(speakerLog_, "%lld %s\n", static_cast<long long>(stampMs_), what.c_str());
        }
    }

    // In the window: waits until the recorded moment of what happens next.
    void Pace() { PaceTo(std::max(playUs_, stampMs_ * 1000)); }

    // In the window: the recorded game has come to `recordedUs` (its sleeps
    // and frames added up, its stamps); waits until the viewer's clock, at
    // the speed chosen and standing while paused, gets there. The window
    // shows its frames and takes the viewer's keys meanwhile.
    void PaceTo(int64_t recordedUs) {
        if (!options_.window) return;
        playUs_ = std::max(playUs_, recordedUs);
        Muted muted;
        Backend& window = *options_.window;
        // A replay that runs behind its pace never waits: the window still
        // shows a frame now and then and hears the viewer.
        if (window.LogClockUs() - windowCalledUs_ >= FrameUs) {
            window.Pump();
            windowCalledUs_ = window.LogClockUs();
        }
        for (;;) {
            TakeViewerKeys();
            if (input::QuitSignalled() && !quitReplayed_) return;  // the next call stops
            int64_t left = playUs_ - viewer_.ViewUs(window.LogClockUs());
            if (left <= 0) return;
            window.Sleep(std::clamp<int64_t>(viewer_.RealFor(left), 1, PaceSliceUs));
            windowCalledUs_ = window.LogClockUs();
        }
    }

    // The keys the viewer pressed in the window (kept from the game).
    void TakeViewerKeys() {
        uint8_t character, scanCode;
        while (input::TakeIgnoredKey(character, scanCode))
            if (viewer_.TakeKey(character, scanCode) == ViewerStop) RequestQuit();
        if (viewer_.TakeTitleChange()) options_.window->SetTitle(viewer_.Title(FileName()));
    }

    std::string FileName() const { return std::filesystem::path(options_.path).filename().string(); }

    // In the window: the reason stays over the last picture until the
    // viewer presses a key or closes the window, or for NoticeUs.
    void ShowNotice(const std::string& message) {
        if (!options_.window || !windowOpen_) return;
        DrawReplayNotice("The replay stopped: " + message + ".");
        Muted muted;
        uint8_t character, scanCode;
        while (input::TakeIgnoredKey(character, scanCode)) {
        }
        int64_t until = options_.window->LogClockUs() + NoticeUs;
        while (options_.window->LogClockUs() < until && !input::TakeIgnoredKey(character, scanCode) &&
               !(input::QuitSignalled() && !quitReplayed_))
            options_.window->Sleep(FrameUs);
    }

    [[noreturn]] void Diverge(const std::string& what, const std::string& why) {
        Stop("the replay diverged at call " + std::to_string(calls_) + " (" + what + "): " + why);
    }
    // The words for the call asked are made only when the replay stops.
    [[noreturn]] void Diverge(const Entry& asked, const std::string& why) {
        Diverge(DescribeEntry(asked), why);
    }

    [[noreturn]] void Damaged(const std::string& what) {
        Stop("the recording is damaged at call " + std::to_string(calls_) + ": " + what);
    }

    [[noreturn]] void Stop(const std::string& message) {
        stopped_ = true;
        std::fflush(stdout);
        std::fprintf(stderr, "boomvale: %s\n", message.c_str());
        std::fflush(stderr);
        ShowNotice(message);
        // From the destructor the program is ending already: no second exit.
        if (inDestructor_) {
            std::fflush(nullptr);
            std::_Exit(ReplayDivergedExitCode);
        }
        std::exit(ReplayDivergedExitCode);
    }

    ReplayOptions options_;
    EntryDecoder decoder_;
    Entry next_;
    bool hasNext_ = false;
    Entry current_;
    int64_t calls_ = 0;
    int64_t frame_ = 0;
    int64_t stampMs_ = 0;
    std::vector<int64_t> frames_;
    int64_t every_ = 0;
    bool opened_ = false, openedOk_ = false;
    std::string openedError_;
    bool quitReplayed_ = false;
    bool started_ = false;
    bool stopped_ = false;
    bool inDestructor_ = false;
    std::FILE* speakerLog_ = nullptr;
    std::FILE* presentLog_ = nullptr;
    std::vector<uint32_t> argb_;
    // The window's viewer: its controls, the recorded time reached, whether
    // the window is open to show a notice, and when it was last called.
    ReplayViewer viewer_;
    int64_t playUs_ = 0;
    bool windowOpen_ = false;
    int64_t windowCalledUs_ = 0;
    // A game resumed: its waits for input so far, whether it is live, and
    // what its clocks add to the live backend's.
    int64_t waits_ = 0;
    bool live_ = false;
    int64_t lastNowUs_ = 0;
    int64_t nowOffsetUs_ = 0;
    int64_t logOffsetUs_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeReplayBackend(ReplayOptions options, std::string& error) {
    std::string fileBytes, reason;
    ReadOutcome outcome = ReadRegularFile(options.path, LargestRecordingFile, fileBytes, reason);
    if (outcome != ReadDone) {
        if (reason.empty()) reason = "there is no such file";
        error = "cannot read the recording \"" + EscapedText(options.path) + "\": " + reason;
        return nullptr;
    }
    std::string stream, endProblem;
    int64_t version = RecordingFileVersion(fileBytes);
    if (version >= 0 && version != FormatVersion) {
        error = OtherFormat(options.path, version);
        return nullptr;
    }
    if (!InflateRecording(fileBytes, stream, endProblem)) {
        error = "\"" + EscapedText(options.path) + "\" is no BoomVale recording";
        return nullptr;
    }
    // A damaged stream may have given wrong entries anywhere before the
    // damage was found: none of it is shown. A stream cut short is sound
    // up to its cut, and replays until the game asks for more.
    if (!endProblem.empty() && endProblem != CutShortProblem) {
        error = "\"" + EscapedText(options.path) + "\" cannot be replayed: " + endProblem;
        return nullptr;
    }
    EntryDecoder decoder(std::move(stream), std::move(endProblem));
    auto replay = std::make_unique<ReplayBackend>(std::move(options), std::move(decoder));
    if (!replay->Start(error)) return nullptr;
    return replay;
}

std::unique_ptr<Backend> MakeReplayBackendFromEnvironment(const std::string& path,
                                                          std::unique_ptr<Backend> window,
                                                          std::string& error) {
    ReplayOptions options;
    options.path = path;
    if (!window) {
        auto env = [](const char* name) -> std::string {
            const char* value = std::getenv(name);
            return value ? value : "";
        };
        if (!env("BOOMVALE_SNAPSHOTS").empty()) options.snapshotFolder = env("BOOMVALE_SNAPSHOTS");
        options.speakerLogPath = env("BOOMVALE_SPEAKER_LOG");
        options.presentLogPath = env("BOOMVALE_PRESENT_LOG");
        options.snapFrames = env("BOOMVALE_REPLAY_SNAP");
    }
    options.window = std::move(window);
    return MakeReplayBackend(std::move(options), error);
}

}  // namespace platform
