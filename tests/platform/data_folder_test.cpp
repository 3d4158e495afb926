// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/fixture.h"

namespace {

namespace fs = std::filesystem;

// The one test that uses this id runs as user 0, so it must differ from 0 for the folder to count
// as another user's.
constexpr uid_t NobodyId = 65534;

TEST(DataFolderTest, TheFolderIsUnderTheXdgDataHomeOrTheHomeFolder) {
    struct Case {
        const char* dataHome;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/data", "/home/ann", "/data/boomvale"},
        {nullptr, "/home/ann", "/home/ann/.local/share/boomvale"},
        {"", "/home/ann", "/home/ann/.local/share/boomvale"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/boomvale"},  // not absolute: ignored
        {"/data", nullptr, "/data/boomvale"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {"relative", nullptr, ""},
    };
    for (const Case& c : cases) {
        // An absolute data home wins, then the home folder with .local/share, and with neither the
        // path is empty. An empty variable counts as unset: "" with /home/ann gives the same
        // folder as a null data home.
        EXPECT_EQ(platform::DataFolderPath(c.dataHome, c.home, "boomvale"), c.folder)
            << (c.dataHome ? c.dataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

// Each case starts and ends in the test's own current directory.
class EnterDataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The current directory belongs to the whole process, so a test that entered a folder
        // would otherwise pass it on to the next one. TearDown runs even when an ASSERT has ended
        // the test early.
        before_ = fs::current_path();
        root_ = testsupport::FreshFolder(std::string("data-folder-") +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { fs::current_path(before_); }

    static mode_t ModeOf(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
        // The mask drops the file type but keeps the set-id and sticky bits, so a stray one of
        // those fails the comparison too.
        return info.st_mode & 07777;
    }

    fs::path before_;
    std::string root_;
};

TEST_F(EnterDataFolderTest, AMissingFolderAndItsParentsAreMadePrivateAndEntered) {
    std::string folder = root_ + "/home/.local/share/boomvale";
    // With a mask of 0 the system takes no permission bits away, so 0700 has to come from
    // EnterDataFolder itself. The old mask goes back before the first ASSERT, which could leave
    // the test.
    mode_t mask = umask(0);  // even a permissive umask leaves the folders private
    std::string error;
    bool entered = platform::EnterDataFolder(folder, error);
    umask(mask);
    ASSERT_TRUE(entered) << error;
    EXPECT_EQ(fs::current_path(), fs::path(folder));
    for (const char* made : {"/home", "/home/.local", "/home/.local/share", "/home/.local/share/boomvale"})
        EXPECT_EQ(ModeOf(root_ + made), 0700u) << made;
}

TEST_F(EnterDataFolderTest, AnExistingFolderKeepsItsModeAndIsEntered) {
    std::string folder = root_ + "/boomvale";
    fs::create_directory(folder);
    // The mode is set separately because the umask applies when a folder is created. 0750 differs
    // from the 0700 of a new folder, so a change would be seen.
    chmod(folder.c_str(), 0750);
    std::string error;
    ASSERT_TRUE(platform::EnterDataFolder(folder, error)) << error;
    EXPECT_EQ(fs::current_path(), fs::path(folder));
    EXPECT_EQ(ModeOf(folder), 0750u);
}

TEST_F(EnterDataFolderTest, ALinkToTheUsersOwnFolderIsFollowed) {
    fs::create_directory(root_ + "/elsewhere");
    fs::create_directory_symlink(root_ + "/elsewhere", root_ + "/boomvale");
    std::string error;
    ASSERT_TRUE(platform::EnterDataFolder(root_ + "/boomvale", error)) << error;
    // The current path is reported with links resolved, hence elsewhere and not the link's name.
    EXPECT_EQ(fs::current_path(), fs::path(root_ + "/elsewhere"));
}

TEST_F(EnterDataFolderTest, WhatCannotBeTheDataFolderIsRefusedWithTheReason) {
    std::string file = root_ + "/file";
    { FILE* f = std::fopen(file.c_str(), "w"); ASSERT_TRUE(f); std::fclose(f); }
    fs::create_directory_symlink(file, root_ + "/link-to-file");
    // A file in the folder's own place fails on opening, one in a parent's place on creating. The
    // reason names the path as it was passed, so the link appears under its own name. A relative
    // path is answered like an empty one, which is what DataFolderPath gives when no home is
    // known.
    struct Case {
        std::string folder;
        std::string reason;
    } cases[] = {
        {file, "cannot open " + file + ": Not a directory"},
        {file + "/boomvale", "cannot create " + file + "/boomvale: Not a directory"},
        {root_ + "/link-to-file", "cannot open " + root_ + "/link-to-file: Not a directory"},
        {"relative/boomvale", "no home folder is known (neither XDG_DATA_HOME nor HOME is set)"},
        {"", "no home folder is known (neither XDG_DATA_HOME nor HOME is set)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(platform::EnterDataFolder(c.folder, error)) << c.folder;
        EXPECT_EQ(error, c.reason);
        // A refusal must leave the process where it was, or later relative paths would lead
        // elsewhere.
        EXPECT_EQ(fs::current_path(), before_) << c.folder;
    }
}

TEST_F(EnterDataFolderTest, AFolderOfAnotherUserIsRefusedEvenThroughALink) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give a folder to another user";
    std::string theirs = root_ + "/theirs";
    fs::create_directory(theirs);
    // The superuser could still enter this folder, as permissions do not stop user 0, so the
    // refusal has to come from comparing owners.
    ASSERT_EQ(chown(theirs.c_str(), NobodyId, NobodyId), 0);
    // The link is made after the chown and belongs to the user running the test; only the owner of
    // its target gives the other user away.
    fs::create_directory_symlink(theirs, root_ + "/boomvale");
    for (const std::string& folder : {theirs, root_ + "/boomvale"}) {
        std::string error;
        EXPECT_FALSE(platform::EnterDataFolder(folder, error)) << folder;
        EXPECT_EQ(error, folder + " belongs to another user");
        EXPECT_EQ(fs::current_path(), before_);
    }
}

}  // namespace
