// SPDX-License-Identifier: GPL-2.0-or-later
// What the program says at its start where a player started from the
// desktop's menu looks: the reason it stops, and that it will save nothing.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/start_notice.h"
#include "program/program.h"
#include "support/fixture.h"

namespace {

struct Notice {
    platform::StartNoticeKind kind;
    std::string message;
};

std::vector<Notice> shown;

void NoteNotice(platform::StartNoticeKind kind, const std::string& message) { shown.push_back({kind, message}); }

struct Case {
    const char* name;
    const char* scoreFile;  // the score file's bytes, or null for none
    bool dataFolderIsAFile;  // --data-folder, with XDG_DATA_HOME a plain file
    bool unwritableFolder;   // started in a folder nobody can create a file in
    int exitCode;
    std::vector<platform::StartNoticeKind> kinds;
    const char* words;  // in the message shown, and in the line on stderr
};

class StartNoticeTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        folder_ = testsupport::FreshFolder(std::string("start-notice-") + GetParam().name);
        shown.clear();
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        unsetenv("XDG_DATA_HOME");
        testsupport::ResetGlobals();
    }

    // Runs the program with its standard error in a file (no terminal, as
    // from the menu); returns the exit code, the file's text in `err`.
    int Run(const Case& c, std::string& err) {
        std::vector<char*> argv{const_cast<char*>("boomvale")};
        if (c.dataFolderIsAFile) {
            std::ofstream(folder_ + "/not-a-folder") << "x";
            setenv("XDG_DATA_HOME", (folder_ + "/not-a-folder").c_str(), 1);
            argv.push_back(const_cast<char*>("--data-folder"));
        }
        if (c.scoreFile) std::ofstream(folder_ + "/Boomvale.sco", std::ios::binary) << c.scoreFile;
        // As root only a folder of the kernel's refuses a new file.
        std::filesystem::current_path(c.unwritableFolder ? "/proc" : folder_);
        testsupport::StartHeadless();
        platform::SetCommandLine(static_cast<int>(argv.size()), argv.data());
        platform::SetStartNoticeShower(NoteNotice);
        std::string errFile = folder_ + "/err.txt";
        std::fflush(stderr);
        int saved = dup(STDERR_FILENO);
        int file = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, STDERR_FILENO);
        close(file);
        int code = RunProgram();
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        std::ifstream in(errFile);
        err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return code;
    }

    std::filesystem::path previous_;
    std::string folder_;
};

TEST_P(StartNoticeTest, AwayFromATerminalTheNoticeIsShownAsWellAsWritten) {
    const Case& c = GetParam();
    std::string err;
    EXPECT_EQ(Run(c, err), c.exitCode);
    ASSERT_EQ(shown.size(), c.kinds.size()) << err;
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].kind, c.kinds[i]);
        EXPECT_NE(shown[i].message.find(c.words), std::string::npos) << shown[i].message;
        // The same words on the standard error, after the program's name.
        EXPECT_NE(err.find("boomvale: " + shown[i].message + "\n"), std::string::npos) << err;
    }
}

const Case Cases[] = {
    {"damaged-score-file", "short", false, false, 1, {platform::StartNoticeError}, "Boomvale.sco is damaged"},
    {"no-data-folder", nullptr, true, false, 0, {platform::StartNoticeWarning}, "nothing is saved"},
    {"unwritable-folder", nullptr, false, true, 0, {platform::StartNoticeWarning},
     "cannot save in /proc"},
    {"all-well", nullptr, false, false, 0, {}, ""},
};

std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    std::string name = param.param.name;
    for (char& ch : name)
        if (ch == '-') ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Starts, StartNoticeTest, ::testing::ValuesIn(Cases), CaseName);

}  // namespace
