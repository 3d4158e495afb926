// SPDX-License-Identifier: GPL-2.0-or-later
// Settings and score files that exist but cannot be read: the defaults stay,
// the player gets one line, and the save at the end leaves the file alone.
// Also the modes of replaced files and the leftovers of a killed save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/file_access.h"
#include "core/score_file.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "platform/regular_file.h"
#include "support/file_test_support.h"

namespace {

namespace fs = std::filesystem;
using UnreadableFileTest = FileFolderTest;

constexpr uid_t NobodyId = 65534;

// While it lives, the files are looked at as the unprivileged user nobody
// when the tests run as the superuser, so that permissions hold.
class WithoutPrivileges {
public:
    WithoutPrivileges() : dropped_(geteuid() == 0 && seteuid(NobodyId) == 0) {}
    ~WithoutPrivileges() {
        if (dropped_ && seteuid(0) != 0) std::abort();
    }

private:
    bool dropped_;
};

// Makes `name` a file of the given kind that cannot be read.
void MakeUnreadable(const std::string& name, const std::string& kind) {
    if (kind == "FIFO") {
        ASSERT_EQ(mkfifo(name.c_str(), 0666), 0);
    } else if (kind == "link to /dev/zero") {
        fs::create_symlink("/dev/zero", name);
    } else if (kind == "larger than the limit") {
        std::ofstream(name) << "title\r\n";
        fs::resize_file(name, platform::LargestReadableFile + 1);
    } else {  // no permission to read, permission to write
        std::ofstream(name) << "title\r\n";
        fs::permissions(name, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
    }
}

struct FileCase {
    const char* name;
    std::function<std::string()> load;  // the notice
    std::function<void()> save;
    std::function<void()> change;       // a change that a save would write
    std::function<bool()> defaultsStay;
};

const FileCase FileCases[] = {
    {SettingsFileName, [] { return LoadSettings(); }, [] { SaveSettings(); },
     [] { StartMoney = 4321; }, [] { return StartMoney == 0 && PlayerCount == 2; }},
    {ScoreFileName,
     [] {
         std::string error, notice;
         EXPECT_TRUE(LoadScoreTable(error, notice)) << error;
         return notice;
     },
     [] { SaveScoreTable(); }, [] { ScoreTable[1].Name = "New champion"; },
     [] { return ScoreTable[1].Name == "Tank 1" && ScoreTable[10].Score == 1000; }},
};

const char* const UnreadableKinds[] = {"FIFO", "link to /dev/zero", "larger than the limit",
                                       "no read permission"};

TEST_F(UnreadableFileTest, DefaultsStayWithANoticeAndTheSaveLeavesTheFileAlone) {
    for (const FileCase& file : FileCases) {
        for (const char* kind : UnreadableKinds) {
            std::string what = std::string(file.name) + ", " + kind;
            fs::remove(file.name);
            ClearGameState();
            ResetGameState();
            MakeUnreadable(file.name, kind);
            fs::file_status before = fs::symlink_status(file.name);
            uintmax_t sizeBefore = fs::is_regular_file(before) ? fs::file_size(file.name) : 0;
            std::string notice;
            {
                WithoutPrivileges player;
                notice = file.load();
            }
            EXPECT_TRUE(file.defaultsStay()) << what;
            EXPECT_NE(notice.find(file.name), std::string::npos) << what << ": " << notice;
            EXPECT_EQ(notice.find('\n'), std::string::npos) << what << ": one line";
            file.change();
            EXPECT_NO_THROW(file.save()) << what;
            fs::file_status after = fs::symlink_status(file.name);
            EXPECT_EQ(after.type(), before.type()) << what;
            EXPECT_EQ(after.permissions(), before.permissions()) << what;
            if (fs::is_regular_file(after)) {
                EXPECT_EQ(fs::file_size(file.name), sizeBefore) << what;
            }
            EXPECT_EQ(FolderEntries(), std::vector<std::string>{file.name}) << what;
            fs::remove(file.name);
        }
    }
}

TEST_F(UnreadableFileTest, AFileReadableAgainAtTheNextLoadIsSavedAgain) {
    for (const FileCase& file : FileCases) {
        MakeUnreadable(file.name, "FIFO");
        EXPECT_FALSE(file.load().empty());
        fs::remove(file.name);
        EXPECT_TRUE(file.load().empty()) << "a missing file is no notice";
        file.save();
        EXPECT_TRUE(fs::is_regular_file(file.name)) << file.name;
        fs::remove(file.name);
    }
}

// The new file takes the permissions of the regular file it replaces, and
// nothing from a link: a link to a device (0666) would make the table
// writable for everyone.
TEST_F(UnreadableFileTest, AReplacedFileTakesItsModeFromTheFileItselfNeverThroughALink) {
    mode_t oldMask = umask(022);
    struct Case {
        const char* kind;
        fs::perms expected;
    } cases[] = {
        {"link to /dev/null", fs::perms(0644)},
        {"link to a file of mode 0606", fs::perms(0644)},
        {"file of mode 0600", fs::perms(0600)},
        {"no file", fs::perms(0644)},
    };
    for (const Case& c : cases) {
        std::string kind = c.kind;
        if (kind == "link to /dev/null") fs::create_symlink("/dev/null", ScoreFileName);
        if (kind == "link to a file of mode 0606") {
            std::ofstream("target") << "x";
            fs::permissions("target", fs::perms(0606));
            fs::create_symlink("target", ScoreFileName);
        }
        if (kind == "file of mode 0600") {
            std::ofstream(ScoreFileName) << "x";
            fs::permissions(ScoreFileName, fs::perms(0600));
        }
        SaveScoreTable();
        fs::file_status status = fs::symlink_status(ScoreFileName);
        EXPECT_TRUE(fs::is_regular_file(status)) << c.kind;
        EXPECT_EQ(status.permissions(), c.expected) << c.kind;
        EXPECT_TRUE(fs::is_character_file("/dev/null"));
        fs::remove(ScoreFileName);
        fs::remove("target");
    }
    umask(oldMask);
}

TEST_F(UnreadableFileTest, LeftoversOfAKilledSaveGoOthersStay) {
    auto make = [](const std::string& name, long age) {
        std::ofstream(name) << "x";
        fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::seconds(age));
    };
    make("Boomvale.sco.aB3dE9", 3600);
    make("Boomvale.ini.000000", 61);
    make("Boomvale.sco.young1", 5);     // perhaps another copy saving right now
    make("Boomvale.sco.a-b_c.", 3600);  // not a name mkstemp makes
    make("Boomvale.sco.abcdefg", 3600);
    make("Boomvale.scoXabcdef", 3600);
    fs::create_directory("Boomvale.ini.folder");
    RemoveLeftoverTemporaries(SettingsFileName);
    RemoveLeftoverTemporaries(ScoreFileName);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"Boomvale.ini.folder", "Boomvale.sco.a-b_c.",
                                                         "Boomvale.sco.abcdefg", "Boomvale.sco.young1",
                                                         "Boomvale.scoXabcdef"}));
}

TEST_F(UnreadableFileTest, LinesEndInCrLfLfOrCrAndAreCutAtTheLimit) {
    const std::string text = "ab\r\ncd\nef\rgh\r\r\nlong line\n";
    size_t pos = 0;
    const char* expected[] = {"ab", "cd", "ef", "gh", "", "long", "", ""};
    for (const char* line : expected) EXPECT_EQ(TakeLine(text, pos, 4), line);
    EXPECT_EQ(pos, text.size());
}

}  // namespace
