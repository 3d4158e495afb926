// SPDX-License-Identifier: GPL-2.0-or-later
// BoomVale: picks the backend (a real window, or headless for tests and
// scripted runs), wraps it for hosting and for recording when asked, or
// replays a recording, and hands over to the program's frame.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/headless/headless_backend.h"
#include "platform/host/host_backend.h"
#include "platform/option_value.h"
#include "platform/record/record_options.h"
#include "platform/record/replay_backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/standard_streams.h"
#include "program/program.h"

namespace {

// An argument after `--host` is its address when it can only be one: it
// holds a colon, or starts with a digit or a bracket (none of the game's
// switches does), so `--host D` hosts a demonstration.
bool LooksLikeAddress(const char* argument) {
    return argument && (std::strchr(argument, ':') || std::isdigit(static_cast<unsigned char>(argument[0])) ||
                        argument[0] == '[');
}

// Takes `--host [ADDRESS]`, `--host=ADDRESS` and `--host-origin ORIGIN`
// off the arguments, so that the program never sees them. After a lone `--`
// every argument is the game's. False with a message when a value cannot
// be read.
bool TakeHostArguments(std::vector<char*>& arguments, bool& host,
                       platform::host::HostOptions& options, std::string& error) {
    std::vector<char*> kept;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string value;
        if (i == 0 || optionsEnded) {
            kept.push_back(arguments[i]);
        } else if (platform::TakeOptionValue(arguments, i, "host", value,
                                   i + 1 < arguments.size() && LooksLikeAddress(arguments[i + 1]))) {
            host = true;
            if (!value.empty() && !platform::host::ParseHostAddress(value, options, error)) {
                error = "--host: " + error;
                return false;
            }
        } else if (platform::TakeOptionValue(arguments, i, "host-origin", value, true)) {
            if (!platform::host::AddAcceptedOrigin(value, options, error)) {
                error = "--host-origin: " + error;
                return false;
            }
        } else {
            // A lone -- ends the long options: what follows is the game's.
            if (std::string(arguments[i] ? arguments[i] : "") == "--") optionsEnded = true;
            kept.push_back(arguments[i]);
        }
    }
    if (!options.acceptedOrigins.empty() && !host) {
        error = "--host-origin: only with --host";
        return false;
    }
    arguments = kept;
    return true;
}

// A variable of the environment, empty when unset.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
    platform::KeepStandardStreamsTaken();
    std::vector<char*> arguments(argv, argv + argc);
    bool host = false;
    platform::host::HostOptions hostOptions;
    std::string error;
    platform::RecordingRequest recording;
    if (!TakeHostArguments(arguments, host, hostOptions, error) ||
        !platform::TakeRecordingRequest(arguments, recording, error)) {
        std::fprintf(stderr, "boomvale: %s\n", error.c_str());
        return 2;
    }
    platform::SetCommandLine(static_cast<int>(arguments.size()), arguments.data());
    std::string name = Environment("BOOMVALE_DRIVER");
    std::string replay = recording.replay;
    if (!replay.empty() && host) {
        std::fprintf(stderr, "boomvale: --host: a replay is not hosted\n");
        return 2;
    }
    std::unique_ptr<platform::Backend> backend;
    if (name == "headless") {
        // A headless replay needs no backend beneath it: the recording answers.
        if (replay.empty()) {
            // While pages play along, the end of the script does not end the game.
            backend = platform::MakeHeadlessBackendFromEnvironment(error, !host);
            if (!backend) {
                std::fprintf(stderr, "boomvale: %s\n", error.c_str());
                return 2;
            }
        }
        hostOptions.paceVirtualClock = true;
    } else if (name.empty() || name == "sdl") {
        backend = platform::MakeSdlBackend();
    } else {
        std::fprintf(stderr, "boomvale: unknown BOOMVALE_DRIVER \"%s\" (use sdl or headless)\n",
                     name.c_str());
        return 2;
    }
    if (host) {
        auto hosting = std::make_unique<platform::host::HostBackend>(std::move(backend), hostOptions);
        if (!hosting->Start(error)) {
            std::fprintf(stderr, "boomvale: --host: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", hosting->JoinLink().c_str());
        std::fflush(stdout);
        backend = std::move(hosting);
    }
    if (!replay.empty()) {
        // The window, if any, only shows the replay.
        backend = platform::MakeReplayBackendFromEnvironment(replay, std::move(backend), error);
        if (!backend) {
            std::fprintf(stderr, "boomvale: %s\n", error.c_str());
            return platform::ReplayDivergedExitCode;
        }
    } else if (!platform::RecordAsRequested(recording, name != "headless", backend, error)) {
        // (The recorder is the outermost backend: everything the game is
        // answered, the input of hosted pages included, is in the recording.)
        std::fprintf(stderr, "boomvale: %s\n", error.c_str());
        return 2;
    }
    platform::InstallBackend(std::move(backend));
    return RunProgram();
}
