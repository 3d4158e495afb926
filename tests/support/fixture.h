// SPDX-License-Identifier: GPL-2.0-or-later
// Shared test set-up: a fresh screen, fresh devices on the headless backend
// with a script of the test's own, and the game records in their start state.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_backend.h"

namespace testsupport {

// Brings every global of the program into its state at program start: the
// game's records, the toolkit's mouse, keys, hot zones and graphics flags,
// the devices (no backend) and the screen. Every fixture starts from here.
void ResetGlobals();

// Resets every global (ResetGlobals), and installs a headless backend
// running `script` (design.md's script lines) on a virtual clock at `clock`.
void StartHeadless(const std::string& script = "", const std::string& clock = "12:00:00",
                   const std::string& speakerLog = "");

// The same with every option of the headless backend (snapshot folder, a
// failing graphics start, ...); the script's name is kept as given.
void StartHeadlessWith(const platform::HeadlessOptions& options);

// The folder of this build tree's test files.
std::string TestFolderRoot();
// A folder of its own under TestFolderRoot(), created empty.
std::string FreshFolder(const std::string& name);

}  // namespace testsupport

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::StartHeadless(); }
};
