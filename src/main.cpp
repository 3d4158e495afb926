// BoomVale: picks the backend (a real window, or headless for tests and
// scripted runs), wraps it for hosting when asked, and hands over to the
// program's frame.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/headless/headless_backend.h"
#include "platform/host/host_backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/standard_streams.h"
#include "program/program.h"

namespace {

// Takes `--host`, `--host ADDRESS:PORT` and `--host=ADDRESS:PORT` off the
// arguments, so that the program never sees them. A following argument is
// taken as the address only when it holds a colon: `--host D` hosts a
// demonstration. False with a message when the address cannot be read.
bool TakeHostArgument(std::vector<char*>& arguments, bool& host,
                      platform::host::HostOptions& options, std::string& error) {
    std::vector<char*> kept;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i] ? arguments[i] : "";
        if (i == 0 || (argument != "--host" && argument.rfind("--host=", 0) != 0)) {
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
    const char* driver = std::getenv("BOOMVALE_DRIVER");
    std::string name = driver ? driver : "";
    std::unique_ptr<platform::Backend> backend;
    if (name == "headless") {
        // While pages play along, the end of the script does not end the game.
        backend = platform::MakeHeadlessBackendFromEnvironment(error, !host);
        if (!backend) {
            std::fprintf(stderr, "boomvale: %s\n", error.c_str());
            return 2;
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
    platform::InstallBackend(std::move(backend));
    return RunProgram();
}
