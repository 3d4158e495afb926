// SPDX-License-Identifier: GPL-2.0-or-later
// A start notice reaches the installed shower only when the standard error
// is no terminal: from a terminal the line there is enough.
#include "platform/start_notice.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> shown;

void NoteNotice(platform::StartNoticeKind kind, const std::string& message) {
    shown.push_back((kind == platform::StartNoticeError ? "error: " : "warning: ") + message);
}

// Opens what the standard error is to be during the call: a terminal (the
// far side of a new pseudo-terminal) or a plain file.
int OpenStandardError(bool terminal) {
    if (!terminal) return open("/dev/null", O_WRONLY);
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
    // The far side stays open as long as this process runs: enough for a test.
    return open(ptsname(master), O_WRONLY | O_NOCTTY);
}

TEST(StartNoticeTest, OnlyAwayFromATerminalIsTheNoticeShown) {
    struct Case {
        bool terminal;
        bool installed;
        std::vector<std::string> expected;
    } cases[] = {
        {false, true, {"error: stop", "warning: nothing saved"}},
        {true, true, {}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        shown.clear();
        platform::SetStartNoticeShower(c.installed ? NoteNotice : nullptr);
        int target = OpenStandardError(c.terminal);
        ASSERT_GE(target, 0);
        int saved = dup(STDERR_FILENO);
        dup2(target, STDERR_FILENO);
        close(target);
        platform::ShowStartNotice(platform::StartNoticeError, "stop");
        platform::ShowStartNotice(platform::StartNoticeWarning, "nothing saved");
        dup2(saved, STDERR_FILENO);
        close(saved);
        EXPECT_EQ(shown, c.expected) << "terminal " << c.terminal << ", installed " << c.installed;
    }
    platform::SetStartNoticeShower(nullptr);
}

}  // namespace
