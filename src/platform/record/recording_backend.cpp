// SPDX-License-Identifier: GPL-2.0-or-later
// Input is noted at the call that took it: at each call's start the
// recorder looks at the input state, and at its end (and at each frame the
// backend shows during it) notes what changed. A quit request reaches the
// program only at the end of a call (latched), so a signal that comes
// between two calls is noted, and replayed, exactly where the program
// first saw it.
#include "platform/record/recording_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/device_tap.h"
#include "platform/devices.h"
#include "platform/input_state.h"
#include "platform/record/recording_file.h"

namespace platform {

namespace {

using namespace record;

// What was recorded reaches the disk at least this often (microseconds of
// the backend's own clock), whatever the game does meanwhile: a program
// killed at any moment keeps all but the last moments. A call that lets
// time pass flushes first when the interval would end during it.
constexpr int64_t FlushIntervalUs = 2000000;
// The time a frame's wait (WaitRetrace, WaitForInput) may take.
constexpr int64_t FrameWaitUs = 16667;

class RecordingBackend;
// The recorder that runs, for FlushRecording.
RecordingBackend* running = nullptr;
// Told after each write to the file (SetRecordingWrittenHook).
void (*writtenHook)() = nullptr;

class RecordingBackend final : public Backend, public DeviceTap {
public:
    RecordingBackend(std::unique_ptr<Backend> inner, std::string path)
        : inner_(std::move(inner)), path_(std::move(path)) {}

    bool Start(std::string& error, bool replace) {
        if (!writer_.Create(path_, error, replace)) return false;
        Entry start{EntryStart, FormatVersion};
        writer_.Add(start);
        for (int i = 1; i <= ArgumentCount(); ++i) {
            Entry arg{EntryArgument};
            arg.text = Argument(i);
            writer_.Add(arg);
        }
        input::SetQuitLatched(true);
        // A replay beneath (an interrupted game resumed) answers first.
        below_ = InstalledDeviceTap();
        InstallDeviceTap(this);
        running = this;
        started_ = true;
        return true;
    }

    ~RecordingBackend() override {
        if (running == this) running = nullptr;
        if (InstalledDeviceTap() == this) InstallDeviceTap(below_);
        // A recorder whose file could not be created has nothing to finish:
        // its failure is reported already.
        if (!started_) return;
        writer_.Add(Entry{EntryEnd});
        std::string error;
        if (!writer_.Finish(error)) ReportFailure(error);
        if (writtenHook) writtenHook();
        // The inner backend may end the program from its destructor (a
        // speaker log that failed): the recording is complete by then.
        inner_.reset();
    }

    bool Open(std::string& error) override {
        BeginCall(Entry{EntryOpen});
        bool ok = inner_->Open(error);
        EndCall();
        Entry answer{EntryOpened, ok ? 1 : 0};
        if (!ok) answer.text = error;
        writer_.Add(answer);
        return ok;
    }

    void Close() override {
        BeginCall(Entry{EntryClose});
        inner_->Close();
        EndCall();
    }

    int64_t Now() override {
        BaseInput();
        int64_t now = inner_->Now();
        // The program sees the clock in device ticks only: a finer reading
        // would cost room and tell it nothing.
        int64_t ticks = FloorDiv(now, ClockResolutionUs);
        writer_.Add(Entry{EntryNow, ticks});
        EndCall();
        return ticks * ClockResolutionUs;
    }

    void Sleep(int64_t microseconds) override {
        FlushIfDue(microseconds);
        BeginCall(Entry{EntrySleep, microseconds});
        inner_->Sleep(microseconds);
        EndCall();
    }

    void WaitRetrace() override {
        FlushIfDue(FrameWaitUs);
        BeginCall(Entry{EntryRetrace});
        inner_->WaitRetrace();
        EndCall();
    }

    void Pump() override {
        BeginCall(Entry{EntryPump});
        inner_->Pump();
        EndCall();
    }

    // The game waits for the player: whatever was recorded since the last
    // flush is on the disk before the wait begins, this call included, so
    // a game killed while it stands still (for however long) loses nothing.
    void WaitForInput() override {
        BeginCall(Entry{EntryWaitForInput});
        FlushNow();
        inner_->WaitForInput();
        EndCall();
    }

    void SpeakerOn(unsigned hz) override {
        BaseInput();
        inner_->SpeakerOn(hz);
        writer_.Add(Entry{EntrySpeakerOn, hz, inner_->LastSpeakerStampMs()});
        EndCall();
    }

    void SpeakerOff() override {
        BaseInput();
        inner_->SpeakerOff();
        writer_.Add(Entry{EntrySpeakerOff, 0, inner_->LastSpeakerStampMs()});
        EndCall();
    }

    int64_t LogClockUs() override { return inner_->LogClockUs(); }
    int64_t LastSpeakerStampMs() override { return inner_->LastSpeakerStampMs(); }

    void SetIcon(const uint32_t* argb, int width, int height) override {
        BeginCall(Entry{EntrySetIcon, width, height});
        inner_->SetIcon(argb, width, height);
        EndCall();
    }

    void Flush() { FlushNow(); }

    // The backend wrapped, given back by a recorder that never started.
    std::unique_ptr<Backend> TakeInner() { return std::move(inner_); }

    // The title and the wake come from beside the game (a host), not from it.
    void SetTitle(const std::string& title) override { inner_->SetTitle(title); }
    void Wake() override { inner_->Wake(); }

    // ---- the device tap ----

    int AnswerTerminal(TerminalQuestion question, TerminalAsk ask) override {
        int answer = below_ ? below_->AnswerTerminal(question, ask) : ask();
        writer_.Add(Entry{EntryTerminal, question, answer});
        return answer;
    }

    ReadOutcome AnswerFileRead(const std::string& name, size_t limit, std::string& bytes,
                               std::string& reason, FileAsk ask) override {
        ReadOutcome outcome =
            below_ ? below_->AnswerFileRead(name, limit, bytes, reason, ask) : ask(name, limit, bytes, reason);
        Entry e{EntryFileRead, static_cast<int64_t>(limit), outcome};
        e.text = name;
        e.data = outcome == ReadDone ? bytes : reason;
        writer_.Add(e);
        return outcome;
    }

    bool AnswerEnterFolder(const std::string& folder, std::string& error, FolderAsk ask) override {
        bool entered = below_ ? below_->AnswerEnterFolder(folder, error, ask) : ask(folder, error);
        Entry e{EntryEnterFolder, entered ? 1 : 0};
        e.text = folder;
        if (!entered) e.data = error;
        writer_.Add(e);
        return entered;
    }

    void NoteFrameShown() override {
        NoteInput();
        writer_.Add(Entry{EntryFrame});
    }

    void NoteSnapshot(const std::string& name) override {
        NoteInput();
        Entry e{EntrySnapshot};
        e.text = name;
        writer_.Add(e);
    }

private:
    void FlushNow() {
        writer_.Flush();
        flushedAtUs_ = inner_->LogClockUs();
        if (writtenHook) writtenHook();
    }

    // Flushes when the interval since the last flush ends within the next
    // `comingUs` (a backend whose clock went back flushes too).
    void FlushIfDue(int64_t comingUs) {
        if (writer_.Pending() == 0 && !writer_.RepeatsPending()) return;
        int64_t since = inner_->LogClockUs() - flushedAtUs_;
        if (since < 0 || since + std::max<int64_t>(comingUs, 0) >= FlushIntervalUs) FlushNow();
    }

    static int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

    void BeginCall(const Entry& call) {
        BaseInput();
        writer_.Add(call);
    }

    // What the input is before the inner backend is called.
    void BaseInput() {
        keys_ = input::BufferedKeys();
        const MouseDevice& m = Mouse();
        mouseX_ = m.x;
        mouseY_ = m.y;
        buttons_ = m.buttons;
    }

    // Notes what the inner backend changed since BaseInput (or the last note).
    void NoteInput() {
        auto stamped = [&](Entry e) {
            e.stamp = inner_->LogClockUs() / 1000;
            writer_.Add(e);
        };
        int now = input::BufferedKeys();
        for (int i = keys_; i < now; ++i) {
            uint8_t character, scanCode;
            if (input::PeekKey(i, character, scanCode)) stamped(Entry{EntryKey, character, scanCode});
        }
        keys_ = now;
        const MouseDevice& m = Mouse();
        if (m.x != mouseX_ || m.y != mouseY_) stamped(Entry{EntryMouse, m.x, m.y});
        if (m.buttons != buttons_) stamped(Entry{EntryButtons, m.buttons});
        mouseX_ = m.x;
        mouseY_ = m.y;
        buttons_ = m.buttons;
    }

    void EndCall() {
        NoteInput();
        if (input::LatchQuit()) {
            Entry quit{EntryQuit};
            quit.stamp = inner_->LogClockUs() / 1000;
            writer_.Add(quit);
        }
        FlushIfDue(0);
    }

    void ReportFailure(const std::string& error) {
        std::fprintf(stderr, "boomvale: the recording \"%s\" could not be written whole: %s\n",
                     EscapedText(path_).c_str(), error.c_str());
    }

    std::unique_ptr<Backend> inner_;
    std::string path_;
    RecordingWriter writer_;
    int keys_ = 0;
    int mouseX_ = 0, mouseY_ = 0, buttons_ = 0;
    int64_t flushedAtUs_ = 0;
    DeviceTap* below_ = nullptr;  // the tap installed before this one
    bool started_ = false;
};

}  // namespace

bool RecordFromEnvironment(std::unique_ptr<Backend>& backend, std::string& error) {
    const char* path = std::getenv("BOOMVALE_RECORD");
    if (!path || !*path || std::string(path) == RecordOff) return true;
    return RecordInto(backend, path, false, error);
}

bool RecordInto(std::unique_ptr<Backend>& backend, const std::string& path, bool replace,
                std::string& error) {
    auto recorder = std::make_unique<RecordingBackend>(std::move(backend), path);
    if (!recorder->Start(error, replace)) {
        error = "cannot write the recording \"" + EscapedText(path) + "\": " + error;
        backend = recorder->TakeInner();
        return false;
    }
    backend = std::move(recorder);
    return true;
}

void FlushRecording() {
    if (running) running->Flush();
}

void SetRecordingWrittenHook(void (*written)()) { writtenHook = written; }

std::unique_ptr<Backend> MakeRecordingBackend(std::unique_ptr<Backend> inner,
                                              const std::string& path, std::string& error,
                                              bool replace) {
    std::unique_ptr<Backend> backend = std::move(inner);
    if (!RecordInto(backend, path, replace, error)) return nullptr;
    return backend;
}

}  // namespace platform
