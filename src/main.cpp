// BoomVale: picks the backend (a real window, or headless for tests and
// scripted runs) and hands over to the program's frame.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/devices.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_backend.h"
#include "program/program.h"

int main(int argc, char** argv) {
    platform::SetCommandLine(argc, argv);
    const char* driver = std::getenv("BOOMVALE_DRIVER");
    std::string name = driver ? driver : "";
    if (name == "headless") {
        std::string error;
        auto backend = platform::MakeHeadlessBackendFromEnvironment(error);
        if (!backend) {
            std::fprintf(stderr, "boomvale: %s\n", error.c_str());
            return 2;
        }
        platform::InstallBackend(std::move(backend));
    } else if (name.empty() || name == "sdl") {
        platform::InstallBackend(platform::MakeSdlBackend());
    } else {
        std::fprintf(stderr, "boomvale: unknown BOOMVALE_DRIVER \"%s\" (use sdl or headless)\n",
                     name.c_str());
        return 2;
    }
    return RunProgram();
}
