// SPDX-License-Identifier: GPL-2.0-or-later
// BoomVale's headless runs as WebAssembly under node: the same program and
// headless backend as the native headless runs, without a window, so that
// the two can be compared byte for byte. BOOMVALE_RECORD records it.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/devices.h"
#include "platform/headless/headless_backend.h"
#include "platform/record/recording_backend.h"
#include "program/program.h"

int main(int argc, char** argv) {
    // Emscripten's C library starts with the mask 0777, under which every
    // file the game saves would be made unreadable; a process usually
    // starts with 022.
    umask(022);
    platform::SetCommandLine(argc, argv);
    std::string error;
    auto backend = platform::MakeHeadlessBackendFromEnvironment(error);
    if (!backend || !platform::RecordFromEnvironment(backend, error)) {
        std::fprintf(stderr, "boomvale: %s\n", error.c_str());
        return 2;
    }
    platform::InstallBackend(std::move(backend));
    return RunProgram();
}
