// SPDX-License-Identifier: GPL-2.0-or-later
// BoomVale in the browser: the page has given the arguments (from its
// address) and the folder with the saved files; the web backend shows the
// game on the page's canvas. When the page asks for a recording
// (BOOMVALE_RECORD in the program's environment), the game is recorded into
// a file of the page's memory, which the page keeps in the browser's
// storage as it grows (told after each of the recorder's writes) and hands
// to the player.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/devices.h"
#include "platform/record/recording_backend.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_page.h"
#include "program/program.h"

extern "C" {

// The page saves the recording so far: what the recorder gathered goes to
// its file first. (Exported by the link's list of functions.)
void boomvale_flush_recording() { platform::FlushRecording(); }

}  // extern "C"

int main(int argc, char** argv) {
    // Emscripten's C library starts with the mask 0777, under which every
    // file the game saves would be made unreadable; a process usually
    // starts with 022.
    umask(022);
    platform::SetCommandLine(argc, argv);
    std::unique_ptr<platform::Backend> backend = platform::MakeWebBackend();
    std::string error;
    platform::SetRecordingWrittenHook(platform::web::PageRecordingWritten);
    if (!platform::RecordFromEnvironment(backend, error)) {
        std::fprintf(stderr, "boomvale: %s\n", error.c_str());
        platform::web::PageEnded(2);
        return 2;
    }
    platform::InstallBackend(std::move(backend));
    // After a wait the program runs on a stack Asyncify rebuilt, and what
    // main returns no longer reaches the page: the page is told itself,
    // once the recording, if any, is whole (the backend ends with it).
    int code = RunProgram();
    platform::InstallBackend(nullptr);
    platform::web::PageEnded(code);
    return code;
}
