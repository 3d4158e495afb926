// BoomVale: picks the backend (a real window, or headless for tests and
// scripted runs), wraps it for hosting and for recording when asked, or
// replays a recording, and hands over to the program's frame.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/headless/headless_backend.h"
#include "platform/host/host_backend.h"
#include "platform/record/recording_backend.h"
#include "platform/record/replay_backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/standard_streams.h"
#include "program/program.h"

namespace {

// Takes `--host`, `--host ADDRESS:PORT` and `--host=ADDRESS:PORT` off the
// arguments, so that the program never sees them. A following argument is
// taken as the address only when it holds a colon: `--host D` hosts a
// demonstration. After a lone `--` every argument is the game's. False with a message when the address cannot be read.
bool TakeHostArgument(std::vector<char*>& arguments, bool& host,
                      platform::host::HostOptions& options, std::string& error) {
    std::vector<char*> kept;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i] ? arguments[i] : "";
        if (i == 0 || optionsEnded || (argument != "--host" && argument.rfind("--host=", 0) != 0)) {
            // A lone -- ends the long options: what follows is the game's.
            if (i > 0 && argument == "--") optionsEnded = true;
            kept.push_back(arguments[i]);
            continue;
        }
        host = true;
        std::string address;
        if (argument.size() > 6) {
            address = argument.substr(7);
        } else if (i + 1 < arguments.size() && arguments[i + 1] &&
                   std::strchr(arguments[i + 1], ':')) {
            address = arguments[++i];
        }
        if (!address.empty() && !platform::host::ParseHostAddress(address, options, error))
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
    if (!TakeHostArgument(arguments, host, hostOptions, error)) {
        std::fprintf(stderr, "boomvale: --host: %s\n", error.c_str());
        return 2;
    }
    platform::SetCommandLine(static_cast<int>(arguments.size()), arguments.data());
    std::string name = Environment("BOOMVALE_DRIVER");
    std::string replay = Environment("BOOMVALE_REPLAY");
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
    } else if (!platform::RecordFromEnvironment(backend, error)) {
        // (The recorder, when asked for, is the outermost backend: everything
        // the game is answered, the input of hosted pages included, is in
        // the recording.)
        std::fprintf(stderr, "boomvale: %s\n", error.c_str());
        return 2;
    }
    platform::InstallBackend(std::move(backend));
    return RunProgram();
}
