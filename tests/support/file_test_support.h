// SPDX-License-Identifier: GPL-2.0-or-later
// A fresh folder as the current directory for the tests of the game's files,
// and small helpers to read and write whole files there.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/state.h"
#include "support/fixture.h"

class FileFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldFolder_ = std::filesystem::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = testsupport::FreshFolder(std::string("game-") + info->test_suite_name() + "-" + info->name());
        std::filesystem::current_path(folder_);
        ClearGameState();
        ResetGameState();
    }
    void TearDown() override {
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::current_path(oldFolder_);
    }

    static void WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string ReadFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The names in the folder, to see that no temporary file is left behind.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Permissions do not hold back the superuser.
    static bool RunningAsRoot() { return geteuid() == 0; }

    // Makes the current directory one in which no file can be created: the
    // test's folder without its write permission, or, for the superuser, a
    // folder inside it that was removed while it is the current directory.
    void MakeCurrentFolderUnwritable() {
        if (!RunningAsRoot()) {
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
            return;
        }
        std::filesystem::path removed = std::filesystem::path(folder_) / "removed";
        std::filesystem::create_directory(removed);
        std::filesystem::current_path(removed);
        std::filesystem::remove(removed);
    }
    // Back in the test's folder, writable again.
    void RestoreCurrentFolder() {
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        std::filesystem::current_path(folder_);
    }

    std::filesystem::path oldFolder_;
    std::string folder_;
};

// While it lives, files cannot grow beyond `bytes`: writing past that fails
// the way a full disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};
