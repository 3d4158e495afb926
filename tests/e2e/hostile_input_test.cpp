// SPDX-License-Identifier: GPL-2.0-or-later
// Whole runs against hostile or unlucky files, scripts and signals: the run
// never hangs or crashes, and never replaces or follows a file it was not
// given to write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>

#include "run_boomvale.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Each test fills a fresh folder with awkward files or a script, runs the program there through
// the e2e helpers and judges the run from outside, by its exit code, its two output streams and
// the files left behind. Most settings reach the program through the environment map of
// RunOptions, which must be complete before the run starts. The last test instead starts the
// program, sends it a signal and then collects the result, in that order. Two marks of an orderly
// end recur: a score file of 200 bytes and the version text of the farewell.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Counts newline characters, so a last line without one is not counted. A result of 1 therefore
// means one message that was properly ended.
size_t LineCount(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// The way every run ends when nothing went wrong: exit code 0, the table of
// lucky shots saved, the farewell written.
void ExpectNormalEnd(const e2e::RunResult& run, const std::string& folder, const std::string& what) {
    EXPECT_EQ(run.exitCode, 0) << what << ": " << run.err;
    EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.sco").size(), 200u) << what;
    EXPECT_TRUE(Contains(e2e::WithoutTypewriterBlocks(run.out), "BoomVale V2.07")) << what << ": the farewell";
}

// A full score file with recognisable contents: ten records of 20 bytes, each beginning with the
// name's length. With 'T' each record holds the name "TTT" and the score 0x54545454. A table the
// program wrote from its own defaults would differ, so comparing bytes shows whether the file was
// touched.
std::string TableBytes(char filler) {
    std::string bytes(200, filler);
    for (int i = 0; i < 10; ++i) bytes[static_cast<size_t>(20 * i)] = 3;
    return bytes;
}

// Moves both the access and the modification time back by `seconds`. lutimes changes a symbolic
// link itself rather than its target, which lets a test age a link without ageing the file it
// points to.
void SetAge(const std::string& path, long seconds) {
    timeval times[2];
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    lutimes(path.c_str(), times);
}

// The four lines mix carriage return, form feed, vertical tab, tab and space, and each must count
// as blank rather than as an unknown command.
TEST(HostileScriptTest, LinesOfOnlyCarriageReturnsFormFeedsOrVerticalTabsAreEmpty) {
    const std::string lines[] = {"\r\r\n", "\f\n", "\v\n", " \r\f\v\t\n"};
    for (const std::string& line : lines) {
        std::string folder = e2e::FreshTestFolder();
        // The blank line stands both first and last, and the command between them ends in two
        // carriage returns, so leading, trailing and end-of-command blanks are all covered in one
        // run.
        e2e::RunResult run = e2e::RunBoomvale(folder, e2e::Headless(folder, line + "wait 100\r\r\n" + line));
        ExpectNormalEnd(run, folder, "line of " + std::to_string(line.size()) + " blanks");
        EXPECT_EQ(run.err, "");
    }
}

TEST(HostileScriptTest, AControlCharacterInAWordIsAnErrorShownEscaped) {
    // A NUL in a snapshot's name cut the name short: "Boomvale.sco\0x" wrote
    // a PNG over the score file.
    struct Case {
        // A std::string, because the first script contains a NUL. The s suffix on its literal
        // keeps the bytes after the NUL, where a plain character pointer would end the script at
        // "snap Boomvale.sco".
        std::string script;
        // The text expected in the message, with the backslash doubled in the source: stderr must
        // hold the visible characters \x00 and not the raw byte.
        const char* shown;
    } cases[] = {
        {"wait 100\nsnap Boomvale.sco\0x\n"s, "snap Boomvale.sco\\x00x"},
        {"wait 100\nkey \x1b\n", "key \\x1b"},
        {"wait 100\ntext a\rb\n", "text a\\rb"},
    };
    for (const Case& c : cases) {
        std::string folder = e2e::FreshTestFolder();
        std::string table = TableBytes('T');
        e2e::WriteFile(folder + "/Boomvale.sco", table);
        e2e::RunResult run = e2e::RunBoomvale(folder, e2e::Headless(folder, c.script));
        EXPECT_EQ(run.exitCode, 2) << c.shown;
        EXPECT_TRUE(Contains(run.err, "script.txt:2:")) << run.err;
        EXPECT_TRUE(Contains(run.err, c.shown)) << run.err;
        EXPECT_EQ(LineCount(run.err), 1u) << run.err;
        // The planted table must survive byte for byte, and the next check allows no picture or
        // temporary file beside it: a script with an error leaves the folder as it was.
        EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.sco"), table) << c.shown;
        EXPECT_EQ(e2e::FolderEntries(folder), std::vector<std::string>{"Boomvale.sco"}) << c.shown;
    }
}

TEST(HostileScriptTest, AScriptThatIsNoSmallRegularFileIsRefused) {
    std::string folder = e2e::FreshTestFolder();
    fs::create_directory(folder + "/scripts");
    // Kept in the neighbouring output folder, so that the listing of the run's own folder at the
    // end shows just what the program did there.
    std::string big = folder + "-output/big.txt";
    e2e::WriteFile(big, "wait 100\n");
    // Grows the file to 5 * 1048576 = 5242880 bytes, the added part being zeros. Its first line
    // stays a valid command, so the expected message has to be about the size.
    fs::resize_file(big, 5u << 20);
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {{"/dev/zero", "not a regular file"},
                 {folder + "/scripts", "folder"},
                 {big, "larger than"},
                 {folder + "/missing.txt", "no such file"}};
    for (const Case& c : cases) {
        e2e::RunOptions options = e2e::Headless(folder, "");
        // Set after Headless has filled in the options, so this path replaces any script path
        // already there. /dev/zero matters most here: reading it to its end would never finish.
        options.environment["BOOMVALE_INPUT"] = c.path;
        e2e::RunResult run = e2e::RunBoomvale(folder, options);
        EXPECT_EQ(run.exitCode, 2) << c.path;
        EXPECT_TRUE(Contains(run.err, c.path)) << run.err;
        EXPECT_TRUE(Contains(run.err, c.reason)) << run.err;
        // The refusal comes before anything is written to the text screen.
        EXPECT_EQ(run.out, "") << c.path;
    }
    // Checked once after all four cases: none of the refused runs may have left a score file.
    EXPECT_EQ(e2e::FolderEntries(folder), std::vector<std::string>{"scripts"});
}

// Started with a standard stream closed: the files the program opens never
// take its number. The speaker log holds only speaker lines, a message for
// stderr never lands in a file, and a farewell that cannot be written is a
// failure, as with a closed pipe.
TEST(HostileScriptTest, ClosedStandardStreamsAreNotTakenByFiles) {
    // The descriptors closed at the start and the exit code expected. The code is 1 exactly where
    // descriptor 1 is closed, since the farewell goes there; losing stdin or stderr alone does not
    // fail the run.
    struct Case {
        std::vector<int> closed;
        int exitCode;
    } cases[] = {{{1}, 1}, {{2}, 0}, {{0}, 0}, {{0, 1, 2}, 1}};
    for (const Case& c : cases) {
        std::string trace = "closed:";
        for (int fd : c.closed) trace += " " + std::to_string(fd);
        SCOPED_TRACE(trace);
        std::string folder = e2e::FreshTestFolder();
        // A settings file that is a folder: a one-line message on stderr.
        fs::create_directory(folder + "/Boomvale.ini");
        // In the output folder rather than the game's folder. With a low descriptor free, a newly
        // opened file such as this log would get that number, and text meant for the stream would
        // end up in it.
        std::string log = folder + "-output/speaker.log";
        e2e::RunOptions options = e2e::Headless(folder, "wait 300\nkey Esc\nwait 300\nkey Down\nkey Enter\n");
        options.environment["BOOMVALE_SPEAKER_LOG"] = log;
        options.closedDescriptors = c.closed;
        e2e::RunResult run = e2e::RunBoomvale(folder, options);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        std::string lines = e2e::ReadFile(log);
        EXPECT_FALSE(lines.empty());
        size_t start = 0;
        while (start < lines.size()) {
            size_t end = lines.find('\n', start);
            std::string line = lines.substr(start, end - start);
            // The string is a set of characters, not a pattern: digits, blanks and the letters of
            // "off". Any ordinary message contains other letters and is caught, and so is an empty
            // line.
            EXPECT_TRUE(line.find_first_not_of("0123456789 off") == std::string::npos && !line.empty())
                << "not a speaker line: " << line;
            // Without this, a last line that has no newline would make end + 1 wrap round to 0 and
            // the loop would begin again at the first line.
            if (end == std::string::npos) break;
            start = end + 1;
        }
        bool outClosed = std::find(c.closed.begin(), c.closed.end(), 1) != c.closed.end();
        bool errClosed = std::find(c.closed.begin(), c.closed.end(), 2) != c.closed.end();
        // The message can be looked for only while stderr is open. With all three streams closed,
        // the exit code is the one sign of the failed farewell.
        if (outClosed && !errClosed) {
            EXPECT_TRUE(Contains(run.err, "cannot write to the text screen")) << run.err;
        }
        // The table is saved in all four cases, also in those that end with exit code 1.
        EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.sco").size(), 200u);
    }
}

// A player who may not search the current folder, and no BOOMVALE_SNAPSHOTS:
// a script that takes no pictures runs, and the folder matters only to one
// that does.
TEST(HostileScriptTest, TheSnapshotsFolderIsLookedAtOnlyForASnapshot) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to run as another user";
    for (bool snap : {false, true}) {
        SCOPED_TRACE(snap ? "with a snapshot" : "without a snapshot");
        std::string folder = e2e::FreshTestFolder();
        // The two passes differ in a single script line, so a difference in the outcome comes from
        // the snapshot.
        e2e::RunOptions options =
            e2e::Headless(folder, std::string("wait 300\n") + (snap ? "snap setup\n" : "") + "key Esc\n");
        options.withoutPrivileges = true;
        fs::permissions(folder, fs::perms::owner_all);  // nobody may not search it
        e2e::RunResult run = e2e::RunBoomvale(folder, options);
        // Gives the folder back to other users once the run is over. The mode during the run was
        // 0700, which shuts out a user who is not the owner.
        fs::permissions(folder, fs::perms::owner_all | fs::perms::others_all);
        if (snap) {
            EXPECT_EQ(run.exitCode, 2);
            // The "." in the message is the folder used when the variable is not set.
            EXPECT_TRUE(Contains(run.err, "BOOMVALE_SNAPSHOTS \".\" is not a folder")) << run.err;
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_FALSE(Contains(run.err, "BOOMVALE_SNAPSHOTS")) << run.err;
            EXPECT_TRUE(Contains(e2e::WithoutTypewriterBlocks(run.out), "BoomVale V2.07"));
        }
    }
}

TEST(HostileScriptTest, AButtonHeldAtTheEndEndsTheRunLikeAnyEndOfScript) {
    // None of these scripts releases a button it presses. The first stops right after the press,
    // the second moves the mouse beforehand, and the third holds both buttons through a further
    // wait of 2000.
    const std::string scripts[] = {"wait 300\npress left\n", "mouse 320 240\npress right\n",
                                   "wait 300\npress left\npress right\nwait 2000\n"};
    for (const std::string& script : scripts) {
        std::string folder = e2e::FreshTestFolder();
        e2e::RunResult run = e2e::RunBoomvale(folder, e2e::Headless(folder, script));
        ExpectNormalEnd(run, folder, script);
    }
}

// A key during a battle ends the demonstration there and then; the script's
// long wait after it is never reached.
TEST(HostileScriptTest, AKeyDuringADemonstrationsBattleEndsIt) {
    std::string folder = e2e::FreshTestFolder();
    // The key comes after 30 seconds of script time, and the wait behind it would add ten minutes.
    // The speaker log's last time stamp tells which of the two ended the run.
    e2e::RunOptions options = e2e::Headless(folder, "wait 30000\nkey x\nwait 600000\n");
    options.arguments = {"D"};
    options.environment["BOOMVALE_SPEAKER_LOG"] = folder + "-output/speaker.log";
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.sco").size(), 200u);
    std::string log = e2e::ReadFile(folder + "-output/speaker.log");
    ASSERT_FALSE(log.empty());
    // Starts the search at size - 2 to step over the newline that ends the log, and so finds the
    // one before the last line. For "10 440\n30500 off\n", 17 bytes long, it finds position 6, and
    // the text from 7 on gives 30500. With a single line nothing is found and the number is read
    // from the start.
    size_t lastLine = log.rfind('\n', log.size() - 2);
    long lastMilliseconds = std::stol(log.substr(lastLine == std::string::npos ? 0 : lastLine + 1));
    // A sound after the key shows that the demonstration was still running when the key came. Had
    // the long wait been played out, the last time could lie near 630000 instead of below 60000.
    EXPECT_GT(lastMilliseconds, 30000);
    EXPECT_LT(lastMilliseconds, 60000) << "the demonstration ends soon after the key";
}

TEST(HostileScriptTest, ADemonstrationEndsWithTheScript) {
    // The script may run out at once, after a key or after a click. In each case the demonstration
    // must stop with it, instead of playing on without input.
    const std::string scripts[] = {"", "wait 3000\nkey x\n", "wait 100\nclick 10 10 left\n"};
    for (const std::string& script : scripts) {
        std::string folder = e2e::FreshTestFolder();
        e2e::RunOptions options = e2e::Headless(folder, script);
        options.arguments = {"D"};
        e2e::RunResult run = e2e::RunBoomvale(folder, options);
        EXPECT_EQ(run.exitCode, 0) << script << run.err;
        EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.sco").size(), 200u) << script;
    }
}

// The kinds fail in different ways: /dev/zero never ends, /dev/null is empty at once, a FIFO has
// no writer, and a folder cannot be read as a file. All must give one message that names the file,
// a normal game and an untouched entry.
TEST(HostileFileTest, AGameFileThatCannotBeReadLeavesTheDefaultsAndStays) {
    struct Case {
        const char* name;
        const char* kind;
    } cases[] = {
        {"Boomvale.ini", "link to /dev/zero"}, {"Boomvale.sco", "link to /dev/zero"},
        {"Boomvale.ini", "FIFO"},              {"Boomvale.sco", "FIFO"},
        {"Boomvale.sco", "link to /dev/null"}, {"Boomvale.ini", "folder"},
        {"Boomvale.sco", "folder"},
    };
    for (const Case& c : cases) {
        std::string folder = e2e::FreshTestFolder();
        std::string path = folder + "/" + c.name, what = std::string(c.name) + " a " + c.kind;
        std::string kind = c.kind;
        if (kind == "FIFO") {
            // Nobody opens the other end, so a plain blocking open for reading would wait for ever
            // and hang the run.
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        } else if (kind == "folder") {
            fs::create_directory(path);
        } else {
            // "link to " is 8 characters long, so the rest of the kind is the link's target, for
            // example "/dev/zero".
            fs::create_symlink(kind.substr(8), path);
        }
        e2e::RunResult run = e2e::RunBoomvale(folder, e2e::Headless(folder, "wait 100\n"));
        EXPECT_EQ(run.exitCode, 0) << what << ": " << run.err;
        EXPECT_TRUE(Contains(run.err, c.name)) << what << ": " << run.err;
        EXPECT_EQ(LineCount(run.err), 1u) << what << ": " << run.err;
        EXPECT_TRUE(Contains(e2e::WithoutTypewriterBlocks(run.out), "BoomVale V2.07")) << what;
        // Looks at the entry itself without following it. A save that replaced the link by a
        // regular file would show here.
        fs::file_status status = fs::symlink_status(path);
        if (kind == "FIFO") {
            EXPECT_TRUE(fs::is_fifo(status)) << what;
        } else if (kind == "folder") {
            EXPECT_TRUE(fs::is_directory(status)) << what;
        } else {
            EXPECT_TRUE(fs::is_symlink(status)) << what;
            // Follows the path to the device itself. Run as the superuser, a save through the link
            // could have replaced the device, so it must still be a character device.
            EXPECT_TRUE(fs::is_character_file(kind.substr(8))) << what;
        }
    }
}

TEST(HostileFileTest, AScoreFileThePlayerCannotReadButCanWriteIsKept) {
    std::string folder = e2e::FreshTestFolder();
    fs::permissions(folder, fs::perms::all);  // anyone may create files here
    std::string table = TableBytes('P'), path = folder + "/Boomvale.sco";
    e2e::WriteFile(path, table);
    // Mode 0222: everyone may write and nobody may read. A save would succeed, so the program has
    // to remember that loading failed and leave the file alone.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
    e2e::RunOptions options = e2e::Headless(folder, "wait 100\n");
    // The superuser reads a file whatever its mode, so the run must give up its privileges for the
    // load to fail.
    options.withoutPrivileges = true;
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    // Makes the file readable again for the comparison below. This has to wait until the run is
    // over.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Contains(run.err, "Boomvale.sco")) << run.err;
    EXPECT_EQ(LineCount(run.err), 1u) << run.err;
    EXPECT_EQ(e2e::ReadFile(path), table);
    EXPECT_EQ(e2e::FolderEntries(folder), std::vector<std::string>{"Boomvale.sco"});
}

// A leftover is known by its name and its age together: the name of a game file, a dot and six
// letters or digits, on a regular file that is not recent.
TEST(HostileFileTest, TemporaryFilesLeftByAKilledSaveAreRemovedAtStart) {
    std::string folder = e2e::FreshTestFolder();
    const std::string leftovers[] = {"Boomvale.sco.Ab12Cd", "Boomvale.ini.XyZ789"};
    for (const std::string& name : leftovers) {
        e2e::WriteFile(folder + "/" + name, "half a save");
        SetAge(folder + "/" + name, 3600);
    }
    // Not ours, or perhaps another copy's save in progress: kept.
    e2e::WriteFile(folder + "/Boomvale.sco.Fresh1", "a save right now");
    // Ages are set below for the link, the notes and the other game's file, so that being recent
    // is not what saves them: the first is a link, the second has an ending of five letters, the
    // third another game's name. The file ending in Fresh1 has the right name and is kept for its
    // age.
    e2e::WriteFile(folder + "/Boomvale.sco.notes", "the player's notes");
    e2e::WriteFile(folder + "/Other.sco.Ab12Cd", "another game's");
    fs::create_symlink("Boomvale.sco.notes", folder + "/Boomvale.sco.Link12");
    SetAge(folder + "/Boomvale.sco.Link12", 3600);
    SetAge(folder + "/Boomvale.sco.notes", 3600);
    SetAge(folder + "/Other.sco.Ab12Cd", 3600);
    e2e::RunResult run = e2e::RunBoomvale(folder, e2e::Headless(folder, "wait 100\n"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Both planted leftovers are gone, and Boomvale.sco is the table saved by this run.
    EXPECT_EQ(e2e::FolderEntries(folder),
              (std::vector<std::string>{"Boomvale.sco", "Boomvale.sco.Fresh1", "Boomvale.sco.Link12",
                                        "Boomvale.sco.notes", "Other.sco.Ab12Cd"}));
}

TEST(HostileFileTest, ASnapshotReplacesAPlantedLinkInsteadOfFollowingIt) {
    std::string folder = e2e::FreshTestFolder();
    std::string shots = folder + "/shots", victim = folder + "/victim.txt";
    fs::create_directory(shots);
    e2e::WriteFile(victim, "precious");
    // A relative target is resolved from the folder that holds the link, so this one leads from
    // shots back to the victim. A snapshot written through it would destroy that file.
    fs::create_symlink("../victim.txt", shots + "/picture.png");
    e2e::RunOptions options = e2e::Headless(folder, "wait 100\nsnap picture\n");
    options.environment["BOOMVALE_SNAPSHOTS"] = shots;
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(e2e::ReadFile(victim), "precious");
    // symlink_status does not follow links, so this fails if the link is still there, even when it
    // leads to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(shots + "/picture.png")));
    EXPECT_EQ(e2e::ReadFile(shots + "/picture.png").substr(0, 4), "\x89PNG");
    // Also shows that no temporary file stays behind beside the picture.
    EXPECT_EQ(e2e::FolderEntries(shots), std::vector<std::string>{"picture.png"});
}

TEST(HostileFileTest, ASpeakerLogThatCannotBeWrittenFailsTheRunAfterTheSave) {
    std::string folder = e2e::FreshTestFolder();
    e2e::RunOptions options = e2e::Headless(folder, "wait 100\n");
    // Opening /dev/full works, but writing to it fails with "no space left", so the error appears
    // during the run or at its end and not when the log is opened.
    options.environment["BOOMVALE_SPEAKER_LOG"] = "/dev/full";
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.exitCode, -1) << "it ends by itself";
    EXPECT_TRUE(Contains(run.err, "speaker log")) << run.err;
    EXPECT_TRUE(Contains(run.err, "/dev/full")) << run.err;
    EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.sco").size(), 200u) << "the lucky shots are saved first";
}

// A closed terminal (SIGHUP) or a plain kill ends the game like Ctrl+C.
TEST(QuitEndToEndTest, HangUpAndTerminateSaveTheTableAndSayFarewell) {
    for (int signal : {SIGHUP, SIGTERM}) {
        std::string folder = e2e::FreshTestFolder();
        e2e::RunOptions options;
        // No headless driver here: the program runs with its window on SDL's dummy drivers, so
        // that a real signal can reach it while it waits for input.
        options.environment = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
        int pid = e2e::StartBoomvale(folder, options);
        // kill treats 0 and negative numbers as groups of processes, so a failed start must not
        // get as far as the signal.
        ASSERT_GT(pid, 0);
        // Before the handler is installed, either signal would end the process at once, with no
        // table saved and no farewell.
        bool ready = e2e::WaitForSignalHandler(pid, signal);
        kill(pid, signal);
        e2e::RunResult run = e2e::FinishBoomvale(folder, pid);
        // Checked only after the signal has been sent and the process collected. Stopping the test
        // earlier would leave the program running.
        ASSERT_TRUE(ready) << signal << ": " << run.err;
        EXPECT_EQ(run.exitCode, 0) << signal << ": " << run.err;
        EXPECT_TRUE(Contains(e2e::WithoutTypewriterBlocks(run.out), "BoomVale V2.07\n\r")) << run.out;
        EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.sco").size(), 200u) << signal;
    }
}

}  // namespace
