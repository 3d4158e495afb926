// SPDX-License-Identifier: GPL-2.0-or-later
// The program's frame: start-up, the matches, and the way out.
#include "program/program.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/file_access.h"
#include "core/format.h"
#include "core/score_file.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "platform/console.h"
#include "platform/data_folder.h"
#include "platform/devices.h"
#include "platform/start_notice.h"
#include "program/command_line.h"
#include "program/farewell.h"
#include "program/match_loop.h"
#include "program/window_icon.h"
#include "toolkit/graphics.h"
#include "toolkit/keyboard.h"

namespace {

constexpr int ExitFailure = 1;
constexpr int ConsoleNormalColour = 7;
// The data folder's name under the XDG data home.
const char* const DataFolderName = "boomvale";

void ReportError(const std::string& message) { std::fprintf(stderr, "boomvale: %s\n", message.c_str()); }

// A message at the start that a player started from the desktop's menu
// must see too: on the standard error and, away from a terminal, in a box.
void ReportStartNotice(platform::StartNoticeKind kind, const std::string& message) {
    ReportError(message);
    platform::ShowStartNotice(kind, message);
}

// The folder the game was started in, for a message.
std::string CurrentFolder() {
    char path[4096];
    return getcwd(path, sizeof path) ? path : "the current folder";
}

// A folder the game cannot save in (a player who typed `cd /` first) would
// lose the lucky shots without a word: one line says so at the start. When
// the data folder failed, that has been said already.
void WarnWhenNothingIsSaved() {
    std::string reason;
    if (GameFilesAbsent() || CanSaveBeside(ScoreFileName, reason)) return;
    ReportStartNotice(platform::StartNoticeWarning,
                      "cannot save in " + CurrentFolder() + " (" + reason +
                          "); playing on, but the settings and the lucky shots are not kept");
}

void TakeStartTime() {
    platform::TimeOfDay now = platform::GetTimeOfDay();
    StartTime = {now.hour, now.minute, now.second, now.hundredth};
}

// Plays until the players stop. Closing the window (or Ctrl+C, or the end of
// a headless script) counts as the end of the last match, so the lucky shots
// are saved and the farewell is written all the same.
void PlayMatches() {
    try {
        SetStandardPalette();
        ShowTankIcon();
        RunMatches();
    } catch (const platform::QuitRequested&) {
    }
}

// Ctrl+C while the farewell is typed cuts it short; the text screen gets its
// normal colour back all the same.
void SayFarewell() {
    try {
        Farewell();
    } catch (const platform::QuitRequested&) {
        platform::ConsoleSetColour(ConsoleNormalColour);
        platform::ConsoleWriteText(DosLineEnd);
    }
}

// Started from the menu, the game keeps its files in its data folder, never
// in the home folder the menu starts it in. When that folder cannot be made
// or is not the player's own, the game still starts (a player who clicked
// its icon expects to play), on its defaults, and saves nothing.
void UseDataFolder() {
    std::string folder = platform::DataFolderFromEnvironment(DataFolderName);
    std::string error;
    if (platform::EnterDataFolder(folder, error)) return;
    ReportStartNotice(platform::StartNoticeWarning, "cannot use the data folder: " + error +
                                                        "; playing on the defaults, and nothing is saved");
    SetGameFilesAbsent(true);
}

// The long options come before everything else: --help and --version touch
// no file, whatever the folder holds.
bool TakeLongOptions(int& exitCode) {
    LongOptions options = ReadLongOptions();
    switch (options.request) {
        case LongOptionHelp: PrintHelp(); exitCode = 0; return false;
        case LongOptionVersion: PrintVersion(); exitCode = 0; return false;
        case LongOptionUnknown:
            ReportError("unknown option \"" + options.unknown + "\" (boomvale --help lists the options)");
            exitCode = ExitBadOption;
            return false;
        case LongOptionPlay: break;
    }
    if (options.dataFolder) UseDataFolder();
    return true;
}

int RunFrame() {
    int exitCode = 0;
    if (!TakeLongOptions(exitCode)) return exitCode;
    ToolkitInit();
    ResetGameState();
    RemoveLeftoverTemporaries(SettingsFileName);
    RemoveLeftoverTemporaries(ScoreFileName);
    // A file that cannot be read leaves the defaults and says so in a line.
    std::string notice = LoadSettings();
    if (!notice.empty()) ReportError(notice);
    std::string error;
    notice.clear();
    if (!LoadScoreTable(error, notice)) {
        ReportStartNotice(platform::StartNoticeError, error);
        return ExitFailure;
    }
    if (!notice.empty()) ReportError(notice);
    ParseCommandLine();
    if (DemoMode) platform::SetUnattended(true);
    TakeStartTime();
    if (ShowUsage) {
        PrintUsage();
        return 0;
    }
    WarnWhenNothingIsSaved();
    // StartGraphics has written its message to the text screen on failure.
    if (!StartGraphics(ProgramColourScheme)) return ExitFailure;
    PlayMatches();
    SaveScoreTable();
    platform::CloseGraphics();
    SayFarewell();
    return 0;
}

}  // namespace

int RunProgram() {
    try {
        return RunFrame();
    } catch (const FileDeviceError& failure) {
        if (platform::GraphicsOpen()) platform::CloseGraphics();
        ReportError(failure.message);
        return ExitFailure;
    } catch (const platform::QuitRequested&) {
        // A close request before the matches began: nothing to save yet.
        if (platform::GraphicsOpen()) platform::CloseGraphics();
        return 0;
    }
}
