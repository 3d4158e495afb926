// SPDX-License-Identifier: GPL-2.0-or-later
// The last games kept: their names, their order, the bound on their number
// and size, and the folder they are kept in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/record/kept_recordings.h"
#include "support/fixture.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so its full size is on disk before the next call looks at it.
void WriteBytes(const std::string& path, size_t bytes) { std::ofstream(path) << std::string(bytes, 'x'); }

// std::tm counts years from 1900 and months from 0: December 2026 is stored as 126 and 11.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

}  // namespace

TEST(KeptRecordings, NamesTellTheStartAndSortNewestFirst) {
    EXPECT_EQ(KeptRecordingName(At(2026, 12, 18, 3, 45, 12), 1), "2026-12-18_03-45-12.bvr");
    EXPECT_EQ(KeptRecordingName(At(2026, 12, 18, 3, 45, 12), 2), "2026-12-18_03-45-12-2.bvr");
    std::string folder = testsupport::FreshFolder("kept-order");
    // The suffix has to be compared as a number, since as text "-10" sorts before "-2". The name
    // without a suffix is the oldest of its second, though '.' sorts after '-'.
    for (const char* name : {"2026-12-18_03-45-12.bvr", "2026-12-18_03-45-12-2.bvr", "2025-01-01_00-00-00.bvr",
                             "2026-12-18_03-45-12-10.bvr", "2026-12-19_00-00-00.bvr", "notes.txt", ".bvr"})
        WriteBytes(folder + "/" + name, 1);
    // A folder is left out of the list even when its name ends like a recording.
    fs::create_directory(folder + "/folder.bvr");
    EXPECT_EQ(ListKeptRecordings(folder),
              (std::vector<std::string>{"2026-12-19_00-00-00.bvr", "2026-12-18_03-45-12-10.bvr",
                                        "2026-12-18_03-45-12-2.bvr", "2026-12-18_03-45-12.bvr",
                                        "2025-01-01_00-00-00.bvr"}));
    EXPECT_TRUE(ListKeptRecordings(folder + "/none").empty());
}

TEST(KeptRecordings, TheOldestGoBeyondTheBound) {
    struct Case {
        size_t files;
        uintmax_t bytes;
        std::vector<std::string> left;
    };
    // Five games of 100 bytes, the newest last.
    const Case cases[] = {
        {20, 1000, {"e", "d", "c", "b", "a"}},
        {5, 500, {"e", "d", "c", "b", "a"}},
        {3, 1000, {"e", "d", "c"}},
        {20, 250, {"e", "d"}},
        {20, 99, {}},
        {0, 1000, {}},
    };
    // Both bounds hold at once, and whole files go, oldest first. With 250 bytes two games of 100
    // stay, as a third would make 300; with 99 not even the newest fits.
    for (const Case& c : cases) {
        std::string folder = testsupport::FreshFolder("kept-prune");
        for (char game : std::string("abcde")) WriteBytes(folder + "/2026-01-01_00-00-0" + game + ".bvr", 100);
        // Larger than every byte bound above, so counting it towards the total would empty the
        // list in each case.
        WriteBytes(folder + "/keep-me.txt", 5000);
        PruneKeptRecordings(folder, c.files, c.bytes);
        std::vector<std::string> left;
        // The letter of the game is at index 18, after the 18 characters "2026-01-01_00-00-0".
        for (const std::string& name : ListKeptRecordings(folder)) left.push_back(name.substr(18, 1));
        EXPECT_EQ(left, c.left) << c.files << " files, " << c.bytes << " bytes";
        EXPECT_TRUE(fs::exists(folder + "/keep-me.txt"));
    }
}

TEST(KeptRecordings, ANewGameGetsAFreshFileInThePrivateStateFolder) {
    std::string state = testsupport::FreshFolder("kept-state");
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    std::string folder = state + "/boomvale/recordings";
    EXPECT_EQ(KeptRecordingsFolder(), folder);
    std::string error;
    std::string first = NewKeptRecordingPath(error);
    ASSERT_FALSE(first.empty()) << error;
    EXPECT_EQ(fs::path(first).parent_path(), folder);
    // Only the folder is created by the call; the file is left to the caller.
    EXPECT_FALSE(fs::exists(first));
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Another game in the same second gets a name of its own; a full folder
    // makes room for it.
    WriteBytes(first, 10);
    std::string second = NewKeptRecordingPath(error);
    EXPECT_NE(second, first);
    // With the first game the folder now holds the bound plus 6 files. The next call removes the 7
    // oldest, ending one below the bound so that the new file fits.
    for (size_t i = 0; i < KeptRecordingsMostFiles + 5; ++i)
        WriteBytes(folder + "/2000-01-01_00-00-" + std::to_string(10 + i) + ".bvr", 1);
    NewKeptRecordingPath(error);
    EXPECT_EQ(ListKeptRecordings(folder).size(), KeptRecordingsMostFiles - 1);
    EXPECT_TRUE(fs::exists(first));  // the newest stay

    // The state home is now a regular file, so no folder can be made beneath it.
    setenv("XDG_STATE_HOME", (state + "/file").c_str(), 1);
    WriteBytes(state + "/file", 1);
    EXPECT_EQ(NewKeptRecordingPath(error), "");
    EXPECT_NE(error, "");
    unsetenv("XDG_STATE_HOME");
}
