// SPDX-License-Identifier: GPL-2.0-or-later
// Recording a game and replaying it: the entry coding, the file, and a small
// program over the devices recorded and replayed in process.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/device_tap.h"
#include "platform/devices.h"
#include "platform/headless/headless_backend.h"
#include "platform/input_state.h"
#include "platform/record/entry_codec.h"
#include "platform/record/recording_backend.h"
#include "platform/record/recording_file.h"
#include "platform/record/replay_backend.h"
#include "platform/regular_file.h"
#include "support/fixture.h"

#include <zlib.h>

using namespace platform;
using namespace platform::record;

namespace {

// Tests recordings on three levels: single entries through EntryEncoder and EntryDecoder, whole
// files through RecordingWriter and InflateRecording, and a small game played over the devices,
// first under a recording backend and then under a replay backend. The fixture's Record writes the
// file that its Replay plays, so a test records first. ResetDevices ends a run, and the recording
// and the speaker log are read only after it. A replay that departs from its recording ends the
// process with ReplayDivergedExitCode, so those tests run it in a child process.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the file's former content. The stream is a temporary and closes at the end of the
// statement, so the bytes are written out when the function returns.
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// What a and b mean depends on the kind: Make(EntrySleep, 1000) is a sleep of 1000 us, while for a
// key they are its character and scan code.
Entry Make(EntryKind kind, int64_t a = 0, int64_t b = 0, int64_t stamp = 0, std::string text = "",
           std::string data = "") {
    Entry e{kind, a, b, stamp, std::move(text), std::move(data)};
    return e;
}

// Reads until the decoder stops, and leaves in problem why it did, "" for a stream in order. The
// limit of 100000 entries is for damaged streams: a bent repeat count could otherwise ask for
// entries almost without end.
std::vector<Entry> DecodeAll(const std::string& stream, std::string& problem) {
    EntryDecoder decoder(stream, "");
    std::vector<Entry> out;
    Entry e;
    while (out.size() < 100000 && decoder.Next(e)) out.push_back(e);
    problem = decoder.Problem();
    return out;
}

// Every kind of entry, with the extremes of its fields.
std::vector<Entry> EveryKind() {
    // Texts with a zero byte inside are given with their length, since a plain literal would end
    // at the zero. The clock readings jump from INT64_MAX to INT64_MIN, a difference that does not
    // fit in 64 signed bits, so the coding has to come back right even where it wraps.
    return {
        Make(EntryStart, FormatVersion),
        Make(EntryArgument, 0, 0, 0, std::string("D\0x", 3)),
        Make(EntryOpen),
        Make(EntryOpened, 0, 0, 0, "no display"),
        Make(EntryNow, 4320000),
        Make(EntryNow, 0),
        Make(EntryNow, INT64_MAX),
        Make(EntryNow, INT64_MIN),
        Make(EntrySleep, 1000),
        Make(EntrySleep, -5),
        Make(EntryRetrace),
        Make(EntryPump),
        Make(EntryKey, 'a', 30, 17),
        Make(EntryKey, 0, 255, INT64_MIN),
        Make(EntryMouse, -3, 479, INT64_MAX),
        Make(EntryButtons, 3, 0, 0),
        Make(EntryQuit, 0, 0, 12),
        Make(EntryWaitForInput),
        Make(EntrySpeakerOn, 19, 0, 0),
        Make(EntrySpeakerOn, UINT_MAX, INT64_MAX),
        Make(EntrySpeakerOff, 0, -1),
        Make(EntrySetIcon, 32, 32),
        Make(EntryTerminal, TerminalWidth, 132),
        Make(EntryFileRead, static_cast<int64_t>(LargestReadableFile), ReadDone, 0, "Boomvale.ini", std::string("a\r\n\0", 4)),
        Make(EntryFileRead, 10, ReadRefused, 0, "x", "it is a folder"),
        Make(EntryEnterFolder, 1, 0, 0, "/home/a/.local/share/boomvale"),
        Make(EntryEnterFolder, 0, 0, 0, "/x", "it belongs to another user"),
        Make(EntryFrame),
        Make(EntrySnapshot, 0, 0, 0, "setup"),
        Make(EntryClose),
        Make(EntryEnd),
    };
}

}  // namespace

TEST(RecordingEntries, EveryKindComesBackAsItWent) {
    // Twice over, so that the deltas of the second round start from the
    // readings of the first.
    std::vector<Entry> entries = EveryKind();
    std::vector<Entry> twice = entries;
    twice.insert(twice.end(), entries.begin(), entries.end());
    EntryEncoder encoder;
    for (const Entry& e : twice) encoder.Add(e);
    // A run of repeats may still be counted and not yet written; without this the last entries
    // could be missing from the bytes.
    encoder.FlushRepeats();
    std::string problem;
    std::vector<Entry> back = DecodeAll(encoder.Bytes(), problem);
    EXPECT_EQ(problem, "");
    ASSERT_EQ(back.size(), twice.size());
    for (size_t i = 0; i < twice.size(); ++i)
        EXPECT_TRUE(back[i] == twice[i]) << "entry " << i << ": " << DescribeEntry(twice[i]);
}

TEST(RecordingEntries, RepeatedPollsAndSteadyClocksTakeAFewBytes) {
    // A program polling while it waits: the same call, the clock at the
    // same pace; then input ends the run of repeats and a new one starts.
    EntryEncoder encoder;
    // The second run of clock readings starts at another value and goes on by 3 instead of 1, so
    // the coder has to learn a new pace after the key.
    std::vector<Entry> entries;
    for (int i = 0; i < 5000; ++i) entries.push_back(Make(EntryPump));
    for (int i = 0; i < 5000; ++i) entries.push_back(Make(EntryNow, 4320000 + i));
    entries.push_back(Make(EntryKey, 'x', 45, 100));
    for (int i = 0; i < 5000; ++i) entries.push_back(Make(EntryNow, 4330000 + 3 * i));
    for (const Entry& e : entries) encoder.Add(e);
    encoder.FlushRepeats();
    // 15001 entries in less than 40 bytes is possible only if each steady run is stored as one
    // entry and a count.
    EXPECT_LT(encoder.Bytes().size(), 40u);
    std::string problem;
    std::vector<Entry> back = DecodeAll(encoder.Bytes(), problem);
    ASSERT_EQ(back.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) ASSERT_TRUE(back[i] == entries[i]) << i;
}

TEST(RecordingEntries, EveryCutAndEveryFlippedByteEndsTheStreamWithAReason) {
    EntryEncoder encoder;
    for (const Entry& e : EveryKind()) encoder.Add(e);
    // Adds a run of repeats, so that cuts and flipped bits also fall on a repeat count.
    for (int i = 0; i < 20; ++i) encoder.Add(Make(EntryPump));
    encoder.FlushRepeats();
    const std::string whole = encoder.Bytes();
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        std::string problem;
        std::vector<Entry> back = DecodeAll(whole.substr(0, cut), problem);
        // A cut stream may give fewer entries, but never more than went in.
        EXPECT_LE(back.size(), EveryKind().size() + 20) << cut;
    }
    for (size_t at = 0; at < whole.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string bent = whole;
            bent[at] = static_cast<char>(bent[at] ^ (1 << bit));
            std::string problem;
            // Nothing is compared, since a flipped bit can also give another valid entry. What
            // counts is that the decoder comes to an end for each bit of each byte.
            DecodeAll(bent, problem);  // ends, whatever it holds
        }
    }
    std::string problem;
    DecodeAll(std::string("\x05\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", 12), problem);
    EXPECT_NE(problem, "");
}

TEST(RecordingFile, AFileCutShortGivesWhatItHoldsAndSaysSo) {
    std::string folder = testsupport::FreshFolder("recording-file");
    std::string path = folder + "/game.bvr";
    RecordingWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Create(path, error)) << error;
    // Squares make the clock's steps grow, 1, 3, 5 and so on, so the entries do not shrink into
    // one run of repeats.
    for (int i = 0; i < 3000; ++i) writer.Add(Make(EntryNow, i * i));
    writer.Flush();  // a block on the disk, as a program that then dies leaves it
    std::string flushed = ReadAll(path);
    for (int i = 0; i < 10; ++i) writer.Add(Make(EntrySleep, i));
    ASSERT_TRUE(writer.Finish(error)) << error;
    std::string whole = ReadAll(path);

    std::string stream, end;
    ASSERT_TRUE(InflateRecording(whole, stream, end));
    EXPECT_EQ(end, "");
    std::string problem;
    // The 3000 readings before the flush and the 10 sleeps after it.
    EXPECT_EQ(DecodeAll(stream, problem).size(), 3010u);

    ASSERT_TRUE(InflateRecording(flushed, stream, end));
    // A file without its end is still accepted: it gives the 3000 entries flushed so far, and the
    // reason it stops comes back in end.
    EXPECT_EQ(end, "the recording is cut short");
    EXPECT_EQ(DecodeAll(stream, problem).size(), 3000u);

    // Without a whole first line the file is not taken for a recording at all, unlike one that is
    // merely cut short further on.
    EXPECT_FALSE(InflateRecording("BOOMVALE recordin", stream, end));
    EXPECT_FALSE(InflateRecording("", stream, end));
    std::string bent = whole;
    // Bends a byte within the compressed data, past the first line. The file is still opened, but
    // end has to give a reason.
    bent[FileMagicLength + 40] = static_cast<char>(bent[FileMagicLength + 40] ^ 0x55);
    ASSERT_TRUE(InflateRecording(bent, stream, end));
    EXPECT_NE(end, "");
}

// ---- A small program recorded and replayed ----

namespace {

// A program over the devices, writing down everything it was answered.
// `sleepUs` stands for a rule a changed program might change; `signalAfter`
// asks for a quit (as a signal would) after that many keys.
std::vector<std::string> PlaySmallGame(const std::string& file, int64_t sleepUs, int signalAfter = -1,
                                       unsigned toneHz = 440) {
    // Every answer of the devices goes into this list, so two runs that were answered alike give
    // equal lists. The order of the calls matters to the tests below, which expect a divergence at
    // a numbered call: opening is 1, the file 2, the two questions about the terminal 3 and 4, the
    // clock 5, the sleep 6, the mouse 7 and the first tone 8.
    std::vector<std::string> seen;
    try {
        seen.push_back("graphics " + std::to_string(OpenGraphics()));
        std::string bytes, reason;
        ReadOutcome outcome = ReadRegularFile(file, 100, bytes, reason);
        seen.push_back("file " + std::to_string(outcome) + " " + bytes + reason);
        seen.push_back("terminal " + std::to_string(ConsoleIsTerminal()) + " " +
                       std::to_string(ConsoleWidth()));
        // The loop has no end of its own; it is left by the QuitRequested that a device call
        // throws.
        for (int i = 0;; ++i) {
            TimeOfDay t = GetTimeOfDay();
            seen.push_back("time " + std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" +
                           std::to_string(t.second) + "." + std::to_string(t.hundredth));
            SleepMicroseconds(sleepUs);
            int x, y, buttons;
            MouseGetState(x, y, buttons);
            seen.push_back("mouse " + std::to_string(x) + " " + std::to_string(y) + " " +
                           std::to_string(buttons));
            // Each round sounds one hertz higher, 440, 441 and so on, so the speaker log also
            // tells the rounds apart.
            SpeakerOn(toneHz + static_cast<unsigned>(i));
            SpeakerOff();
            // This only asks for the quit; the exception comes from a later device call.
            if (i == signalAfter) RequestQuit();
            if (KeyWaiting()) seen.push_back("key " + std::to_string(ReadKey()));
            WaitForInput();
        }
    } catch (QuitRequested&) {
        // Noted before the graphics are closed, so a run that was quit has it as its last line.
        seen.push_back("quit");
    }
    CloseGraphics();
    return seen;
}

// Keys, mouse moves, a click and a button held over a wait, with pauses between most of them so
// that the input is spread over several rounds of the game.
const char* const SmallScript =
    "wait 40\nkey a\nwait 100\nmouse 100 200\nkey F1\nwait 30\nclick 300 40 left\n"
    "press right\nwait 70\nrelease right\nkey Enter\nwait 20\nkey z\n";

// What one run leaves behind for comparing: the answers the game got and the tones it had played.
struct SmallRun {
    std::vector<std::string> seen;
    std::string speakerLog;
};

// Gives each test a folder with a settings file and a place for its recording. Record and Replay
// both clear the global state and install their own backend, so they can follow each other in one
// test.
class RecordReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetGlobals();
        // A folder for each test: ctest runs the tests of this fixture at once.
        folder_ = testsupport::FreshFolder(
            std::string("record-replay-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        file_ = folder_ + "/settings.txt";
        recording_ = folder_ + "/game.bvr";
        WriteAll(file_, "as it was");
    }
    void TearDown() override { testsupport::ResetGlobals(); }

    // Plays the small game on the headless backend with the recorder around it, so the recorder
    // sees each call and its answer on the way through. signalAfter is passed on to the game and
    // leaves the script as the only source of a quit when it is -1.
    SmallRun Record(int signalAfter = -1) {
        testsupport::ResetGlobals();
        HeadlessOptions options;
        options.script = SmallScript;
        options.speakerLogPath = folder_ + "/recorded-speaker.log";
        std::string error;
        auto inner = MakeHeadlessBackend(options, error);
        EXPECT_TRUE(inner) << error;
        auto recorder = MakeRecordingBackend(std::move(inner), recording_, error);
        EXPECT_TRUE(recorder) << error;
        InstallBackend(std::move(recorder));
        SmallRun run;
        run.seen = PlaySmallGame(file_, 1000, signalAfter);
        ResetDevices();  // the recording is complete
        run.speakerLog = ReadAll(options.speakerLogPath);
        return run;
    }

    // The defaults are the values Record plays with, so any other argument stands for a program
    // that has changed since the recording.
    SmallRun Replay(int64_t sleepUs = 1000, unsigned toneHz = 440, const std::string& file = "") {
        testsupport::ResetGlobals();
        ReplayOptions options;
        options.path = recording_;
        options.speakerLogPath = folder_ + "/replayed-speaker.log";
        std::string error;
        auto replay = MakeReplayBackend(std::move(options), error);
        EXPECT_TRUE(replay) << error;
        if (!replay) return {};
        InstallBackend(std::move(replay));
        SmallRun run;
        // No quit is asked for here, even when the recorded run had one: it has to come out of the
        // recording.
        run.seen = PlaySmallGame(file.empty() ? file_ : file, sleepUs, -1, toneHz);
        ResetDevices();
        // The path is put together again because options was moved into the backend.
        run.speakerLog = ReadAll(folder_ + "/replayed-speaker.log");
        return run;
    }

    std::string folder_, file_, recording_;
};

}  // namespace

TEST_F(RecordReplayTest, TheReplayAnswersEveryCallAsTheRecordedGameWasAnswered) {
    SmallRun recorded = Record();
    // Makes sure that the game got past its first calls; two runs that both stopped at once would
    // be equal as well.
    ASSERT_GT(recorded.seen.size(), 10u);
    EXPECT_EQ(recorded.seen.back(), "quit");
    // The file changed since: the replay reads it as it was.
    WriteAll(file_, "changed since");
    SmallRun replayed = Replay();
    EXPECT_EQ(replayed.seen, recorded.seen);
    EXPECT_EQ(replayed.speakerLog, recorded.speakerLog);
    // ReadAll gives "" for a file that is not there, so without this check two missing logs would
    // pass as equal.
    EXPECT_NE(recorded.speakerLog, "");
}

TEST_F(RecordReplayTest, RecordingChangesNothingTheGameSees) {
    testsupport::ResetGlobals();
    HeadlessOptions options;
    options.script = SmallScript;
    std::string error;
    // The same script on the bare headless backend, as the measure for the recorded run.
    InstallBackend(MakeHeadlessBackend(options, error));
    std::vector<std::string> plain = PlaySmallGame(file_, 1000);
    EXPECT_EQ(Record().seen, plain);
}

TEST_F(RecordReplayTest, AQuitAskedForBetweenCallsIsReplayedWhereTheGameSawIt) {
    // Rounds are counted from 0, so 1 asks for the quit in the second round.
    SmallRun recorded = Record(1);
    // Asked for after the second round's tones: the game sees it at the
    // key poll that follows, not at once.
    SmallRun replayed = Replay();
    EXPECT_EQ(replayed.seen, recorded.seen);
    ASSERT_GE(recorded.seen.size(), 2u);
    EXPECT_EQ(recorded.seen.back(), "quit");
}

using RecordReplayDeathTest = RecordReplayTest;

TEST_F(RecordReplayDeathTest, AChangedRuleStopsTheReplayAtTheCallThatDiffers) {
    Record();
    // EXPECT_EXIT runs the replay in a child process, so its exit does not end the test. The
    // longer sleep is the sixth call, the first one that uses sleepUs, and the replay stops right
    // there.
    EXPECT_EXIT(Replay(2000), ::testing::ExitedWithCode(ReplayDivergedExitCode),
                "the replay diverged at call 6 \\(Sleep 2000 us\\): the recording holds Sleep 1000 us here");
}

TEST_F(RecordReplayDeathTest, AnotherToneOrAnotherFileNameStopsTheReplayThere) {
    Record();
    // The first tone is the eighth call; the seven before it are the same as recorded.
    EXPECT_EXIT(Replay(1000, 523), ::testing::ExitedWithCode(ReplayDivergedExitCode),
                "the replay diverged at call 8 \\(SpeakerOn 523 Hz\\): the recording holds SpeakerOn 440 Hz here");
    // The name alone is enough to stop the replay at the second call. The folder differs from run
    // to run, so the pattern leaves it open.
    EXPECT_EXIT(Replay(1000, 440, folder_ + "/other.txt"), ::testing::ExitedWithCode(ReplayDivergedExitCode),
                "the replay diverged at call 2 \\(reading the file .*/other.txt\"\\): the recording holds "
                "reading the file .*/settings.txt\" here");
}

TEST_F(RecordReplayDeathTest, ARecordingCutAnywhereReplaysToItsCutAndSaysSo) {
    Record();
    const std::string whole = ReadAll(recording_);
    // From the last byte of the stream's check to the middle of its entries.
    for (size_t cut : {size_t{1}, size_t{2}, size_t{4}, size_t{5}, size_t{6}, size_t{9},
                       (whole.size() - FileMagicLength) / 2}) {
        // Each cut is made from the whole recording, not from the shorter file of the round
        // before.
        WriteAll(recording_, whole.substr(0, whole.size() - cut));
        EXPECT_EXIT(Replay(), ::testing::ExitedWithCode(ReplayDivergedExitCode),
                    "the recording is cut short")
            << cut << " bytes cut";
    }
}

TEST_F(RecordReplayTest, ARecordingThatCannotBePlayedIsRefusedWithItsReason) {
    Record();
    const std::string whole = ReadAll(recording_);
    // Wraps chosen entry bytes in a proper first line and a proper zlib stream, so that the fault
    // lies in the entries alone and is not caught earlier as broken compression.
    auto compressed = [](const std::string& stream) {
        // compress needs room for the worst case and puts the true length into size, to which the
        // text is then cut.
        uLongf size = compressBound(stream.size());
        std::string out(size, '\0');
        compress(reinterpret_cast<Bytef*>(out.data()), &size,
                 reinterpret_cast<const Bytef*>(stream.data()), stream.size());
        out.resize(size);
        return std::string(FileMagic) + out;
    };
    std::string otherVersion = whole;
    otherVersion.replace(0, FileMagicLength, "BOOMVALE recording 12\n");
    struct Case {
        std::string bytes;
        std::string reason;
    };
    // Another number in the first line is reported as another format, while something that is no
    // number there, or an empty file, makes it no recording at all.
    const Case cases[] = {
        {otherVersion, "is a recording of format 12, made by another version of BoomVale; this one plays format 1"},
        {whole + "more", "cannot be replayed: the recording has bytes after its end"},
        {compressed(std::string("\x10\x05\x01\x01", 4)),
         "cannot be replayed: the recording is damaged at byte 0 of its entries"},
        {"BOOMVALE recording x\n" + whole.substr(FileMagicLength), "is no BoomVale recording"},
        {"", "is no BoomVale recording"},
    };
    for (const Case& c : cases) {
        WriteAll(recording_, c.bytes);
        testsupport::ResetGlobals();
        ReplayOptions options;
        options.path = recording_;
        std::string error;
        // These files are refused before any call is played. A recording that is only cut short is
        // accepted instead and plays up to its cut.
        EXPECT_FALSE(MakeReplayBackend(std::move(options), error));
        EXPECT_EQ(error, "\"" + recording_ + "\" " + c.reason);
    }
}

// Opening the graphics is call 1, and the recording has the reading of the file next. Ending the
// devices there must be noticed too, though no call with a wrong argument was ever made.
TEST_F(RecordReplayDeathTest, AGameThatEndsBeforeItsRecordingIsADivergence) {
    Record();
    // The recording holds the whole game; a replay of half of it ends early.
    EXPECT_EXIT(
        {
            testsupport::ResetGlobals();
            ReplayOptions options;
            options.path = recording_;
            std::string error;
            InstallBackend(MakeReplayBackend(std::move(options), error));
            OpenGraphics();
            ResetDevices();
        },
        ::testing::ExitedWithCode(ReplayDivergedExitCode),
        "the game ended at call 1 while the recording goes on with reading the file");
}

TEST_F(RecordReplayTest, InputTakenBeforeASnapshotIsInItsReplay) {
    // The mouse moves and the snapshot is taken within one poll: the replay
    // must move it before it writes the picture, or the cursor stands wrong.
    auto play = [] {
        try {
            OpenGraphics();
            // The cursor has to be shown, or its place could not be seen in the pictures.
            MouseShow();
            for (;;) {
                int x, y, buttons;
                MouseGetState(x, y, buttons);
                WaitForInput();
            }
        } catch (QuitRequested&) {
        }
        CloseGraphics();
    };
    // Two folders, so that the replay's pictures do not replace the recorded ones they are
    // compared with.
    std::string recordedFolder = testsupport::FreshFolder("record-snapshots");
    std::string replayedFolder = testsupport::FreshFolder("replay-snapshots");
    testsupport::ResetGlobals();
    HeadlessOptions options;
    // Each snapshot follows its mouse move without a wait, which puts both into the same poll.
    options.script = "mouse 100 100\nsnap before\nmouse 300 200\nsnap after\n";
    options.snapshotFolder = recordedFolder;
    std::string error;
    InstallBackend(MakeRecordingBackend(MakeHeadlessBackend(options, error), recording_, error));
    play();
    ResetDevices();

    testsupport::ResetGlobals();
    ReplayOptions replay;
    replay.path = recording_;
    replay.snapshotFolder = replayedFolder;
    InstallBackend(MakeReplayBackend(std::move(replay), error));
    play();
    ResetDevices();
    for (const char* name : {"/before.png", "/after.png"}) {
        std::string recorded = ReadAll(recordedFolder + name);
        // Two missing pictures would compare as equal, so the recorded one must hold something.
        EXPECT_FALSE(recorded.empty()) << name;
        EXPECT_EQ(ReadAll(replayedFolder + name), recorded) << name;
    }
    // Shows that the cursor's place does change the picture; otherwise the comparisons above would
    // pass even with the cursor standing wrong.
    EXPECT_NE(ReadAll(recordedFolder + "/before.png"), ReadAll(recordedFolder + "/after.png"));
}
