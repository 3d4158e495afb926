// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/fixture.h"

#include <filesystem>

#include "core/file_access.h"
#include "core/state.h"
#include "platform/devices.h"
#include "platform/headless/headless_backend.h"
#include "platform/screen.h"
#include "platform/start_notice.h"
#include "support/fake_backends.h"
#include "toolkit/graphics.h"
#include "toolkit/hot_zones.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"

namespace testsupport {

// Puts the program's globals back to a known start and runs the program on a scripted headless
// backend. StartHeadless packs its arguments into options for StartHeadlessWith, which resets,
// builds the backend and installs it inside a SpinGuardBackend. The reset has to come before the
// install, because it also clears the devices.
void StartHeadless(const std::string& script, const std::string& clock,
                   const std::string& speakerLog) {
    platform::HeadlessOptions options;
    options.clock = clock;
    options.script = script;
    options.scriptName = "test script";
    options.speakerLogPath = speakerLog;
    StartHeadlessWith(options);
}

void ResetGlobals() {
    ClearGameState();
    ColourScheme = ProgramColourScheme;
    GraphicsStarted = false;
    MousePresent = false;
    MouseActive = false;
    HideDepth = 255;
    ClickState = 0;
    ClearHotZones();
    SetGameFilesAbsent(false);
    platform::SetStartNoticeShower(nullptr);
    platform::ResetDevices();
    platform::ResetScreen();
}

void StartHeadlessWith(const platform::HeadlessOptions& options) {
    ResetGlobals();
    std::string error;
    auto backend = platform::MakeHeadlessBackend(options, error);
    // ASSERT_TRUE returns from this function only: after a failed start the caller runs on with
    // its globals reset and no backend installed.
    ASSERT_TRUE(backend) << error;
    // A loop that spins fails its test instead of hanging it.
    platform::InstallBackend(std::make_unique<SpinGuardBackend>(std::move(backend)));
}

std::string TestFolderRoot() { return BOOMVALE_TEST_FOLDER; }

std::string FreshFolder(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(TestFolderRoot()) / name;
    // An earlier run may have left files under this name; a folder that does not exist is no error
    // here.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

}  // namespace testsupport
