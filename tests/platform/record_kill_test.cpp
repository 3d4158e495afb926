// SPDX-License-Identifier: GPL-2.0-or-later
// A recorded game killed at any moment: whatever the game is doing (a
// demonstration, the shop's start bar, a battle, a player who waits), the
// file on the disk holds the game up to at most two seconds before the kill.
// A kill -9 leaves exactly the bytes written so far, so the whole program
// runs in process under the recorder, and a watcher beneath the recorder
// notes after every call how long the file was and how much game time had
// passed; each length is then read as a killed game's file would be. After
// its script the game idles a frame at a time, as in the window, until the
// watcher closes it. A page that keeps the file elsewhere copies it when
// the recorder says it wrote (SetRecordingWrittenHook): what it was told
// last, read the same way, keeps the game as well.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/headless/headless_backend.h"
#include "platform/record/entry_codec.h"
#include "platform/record/recording_backend.h"
#include "platform/record/recording_file.h"
#include "program/program.h"
#include "support/fake_backends.h"
#include "support/fixture.h"

using namespace platform;
using namespace platform::record;

namespace {

// The most game time a kill may take from the recording.
constexpr int64_t LargestLossUs = 2000000;

int64_t FileBytes(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_size : 0;
}

// The recording's path and its length when the recorder last said it wrote.
std::string toldPath;
int64_t toldBytes = 0;
void NoteTold() { toldBytes = FileBytes(toldPath); }

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Beneath the recorder: after every call of the program, the game time
// (the backend's own clock) and the recording file's length on the disk.
class KillWatch : public testsupport::ForwardingBackend {
public:
    struct Moment {
        int64_t clockUs;
        int64_t fileBytes;
        int64_t toldBytes;  // the file's length when the recorder last said it wrote
    };

    KillWatch(std::unique_ptr<Backend> inner, std::string path, int64_t closeAtUs,
              std::vector<Moment>& moments)
        : ForwardingBackend(std::move(inner)), path_(std::move(path)), closeAtUs_(closeAtUs),
          moments_(moments) {}

    bool Open(std::string& error) override { return Noted(inner_->Open(error)); }
    int64_t Now() override { return Noted(inner_->Now()); }
    void Sleep(int64_t us) override {
        inner_->Sleep(us);
        Note();
    }
    void WaitRetrace() override {
        inner_->WaitRetrace();
        Note();
    }
    void Pump() override {
        inner_->Pump();
        Note();
    }
    void WaitForInput() override {
        inner_->WaitForInput();
        Note();
    }
    void SpeakerOn(unsigned hz) override {
        inner_->SpeakerOn(hz);
        Note();
    }
    void SpeakerOff() override {
        inner_->SpeakerOff();
        Note();
    }
    int64_t LogClockUs() override { return inner_->LogClockUs(); }
    int64_t LastSpeakerStampMs() override { return inner_->LastSpeakerStampMs(); }

private:
    template <typename T>
    T Noted(T value) {
        Note();
        return value;
    }
    void Note() {
        moments_.push_back({inner_->LogClockUs(), FileBytes(path_), toldBytes});
        if (moments_.back().clockUs >= closeAtUs_) RequestQuit();
    }

    std::string path_;
    int64_t closeAtUs_;
    std::vector<Moment>& moments_;
};

// How many of the program's backend calls the first `bytes` bytes of the
// recording hold (the calls the watcher saw: not the terminal's or the
// files' answers, which pass the device tap).
size_t CallsHeld(const std::string& file, size_t bytes) {
    std::string stream, end;
    if (!InflateRecording(file.substr(0, bytes), stream, end)) return 0;
    EntryDecoder decoder(stream, end);
    Entry e;
    size_t calls = 0;
    while (decoder.Next(e))
        if (IsCall(e.kind) && e.kind != EntryTerminal && e.kind != EntryFileRead &&
            e.kind != EntryEnterFolder)
            ++calls;
    return calls;
}

// The most game time a kill after any call would have taken from the
// recording `file` (read at each length the watcher saw, or with `told` at
// the length the page was told of last), and when.
int64_t LargestLoss(const std::vector<KillWatch::Moment>& moments, const std::string& file, int64_t& lossAtUs,
                    bool told = false) {
    std::map<int64_t, size_t> callsAt;  // file length -> calls it holds
    int64_t largestLossUs = 0;
    for (const KillWatch::Moment& m : moments) {
        int64_t bytes = told ? m.toldBytes : m.fileBytes;
        auto found = callsAt.find(bytes);
        if (found == callsAt.end())
            found = callsAt.emplace(bytes, CallsHeld(file, static_cast<size_t>(bytes))).first;
        // The calls the file holds ended at moments[held - 1]; a file that
        // holds none lost the game since its start.
        size_t held = std::min(found->second, moments.size());
        int64_t lossUs = m.clockUs - (held > 0 ? moments[held - 1].clockUs : 0);
        if (lossUs > largestLossUs) {
            largestLossUs = lossUs;
            lossAtUs = m.clockUs;
        }
    }
    return largestLossUs;
}

struct KillCase {
    const char* name;
    std::vector<const char*> arguments;
    const char* settings;  // a file of tests/scripts/, or none
    const char* script;
    int64_t closeAtUs;     // the window is closed then
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

class RecordingKillTest : public ::testing::TestWithParam<KillCase> {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        folder_ = testsupport::FreshFolder(std::string("record-kill-") + GetParam().name);
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        testsupport::ResetGlobals();
    }

    std::filesystem::path previous_;
    std::string folder_;
};

TEST_P(RecordingKillTest, AKillAtAnyMomentLosesAtMostTwoSecondsOfTheGame) {
    const KillCase& c = GetParam();
    if (c.settings)
        std::filesystem::copy_file(std::string(BOOMVALE_SOURCE_DIR) + "/tests/scripts/" + c.settings,
                                   folder_ + "/Boomvale.ini");
    std::string recording = folder_ + "/game.bvr";
    testsupport::ResetGlobals();
    std::vector<char*> argv{const_cast<char*>("boomvale")};
    for (const char* a : c.arguments) argv.push_back(const_cast<char*>(a));
    SetCommandLine(static_cast<int>(argv.size()), argv.data());
    HeadlessOptions options;
    options.script = c.script;
    options.toneNeedsAudio = true;
    options.scriptEndCloses = false;
    std::string error;
    auto headless = MakeHeadlessBackend(options, error);
    ASSERT_TRUE(headless) << error;
    std::vector<KillWatch::Moment> moments;
    toldPath = recording;
    toldBytes = 0;
    SetRecordingWrittenHook(NoteTold);
    auto watched = std::make_unique<KillWatch>(std::move(headless), recording, c.closeAtUs, moments);
    auto recorder = MakeRecordingBackend(std::move(watched), recording, error);
    ASSERT_TRUE(recorder) << error;
    InstallBackend(std::move(recorder));
    ASSERT_EQ(RunProgram(), 0);
    ResetDevices();  // the recording is whole
    SetRecordingWrittenHook(nullptr);

    std::string file = ReadAll(recording);
    ASSERT_GT(moments.size(), 1000u);
    ASSERT_GE(moments.back().clockUs, c.closeAtUs) << "the run ended too soon";
    int64_t lossAtUs = 0;
    int64_t largestLossUs = LargestLoss(moments, file, lossAtUs);
    EXPECT_LE(largestLossUs, LargestLossUs) << "killed at " << lossAtUs << " us";
    std::printf("%s: at most %.2f s of game time lost (killed at %.2f s)\n", c.name,
                static_cast<double>(largestLossUs) / 1e6, static_cast<double>(lossAtUs) / 1e6);
    // A page that copies the file whenever it is told (the browser's) keeps
    // as much, and is told of the whole file at the end.
    int64_t toldLossAtUs = 0;
    EXPECT_LE(LargestLoss(moments, file, toldLossAtUs, true), LargestLossUs) << "killed at " << toldLossAtUs << " us";
    EXPECT_EQ(toldBytes, static_cast<int64_t>(file.size())) << "the end was not told";
}

INSTANTIATE_TEST_SUITE_P(
    WhateverTheGameDoes, RecordingKillTest,
    ::testing::Values(
        // Nobody touches the setup screen.
        KillCase{"idle", {}, nullptr, "", 10000000},
        // Nobody plays: the computer players fight on, nobody waits for input.
        KillCase{"demonstration", {"D"}, nullptr, "", 40000000},
        // The first player stands at the shop's start bar.
        KillCase{"shop", {}, "two-rich-humans.ini",
                 "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n", 15000000},
        // Two humans: tanks land, a shot flies, the players think.
        KillCase{"battle", {"M"}, "two-humans.ini",
                 "wait 500\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nwait 20000\n"
                 "key Up\nwait 5000\nkey Space\n",
                 45000000}),
    [](const ::testing::TestParamInfo<KillCase>& param) { return std::string(param.param.name); });

}  // namespace

TEST(RecordingKill, ALongSleepIsPrecededByWhatCameBeforeIt) {
    // A program that reads the clock and sleeps most of a second, over and
    // over: a sleep that would end the interval is flushed before it.
    std::string folder = testsupport::FreshFolder("record-kill-sleeps");
    std::string recording = folder + "/game.bvr";
    testsupport::ResetGlobals();
    HeadlessOptions options;
    std::string error;
    std::vector<KillWatch::Moment> moments;
    auto watched = std::make_unique<KillWatch>(MakeHeadlessBackend(options, error), recording, INT64_MAX, moments);
    InstallBackend(MakeRecordingBackend(std::move(watched), recording, error));
    for (int i = 0; i < 30; ++i) {
        GetTimeOfDay();
        SleepMicroseconds(900000);
    }
    ResetDevices();
    int64_t lossAtUs = 0;
    EXPECT_LE(LargestLoss(moments, ReadAll(recording), lossAtUs), LargestLossUs) << "killed at " << lossAtUs << " us";
}
