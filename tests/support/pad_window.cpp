// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/pad_window.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/devices.h"
#include "platform/sdl/sdl_backend.h"
#include "program/program.h"

namespace testsupport {

// Runs the game in a forked child and plays a virtual pad there. The child enters its folder,
// redirects its output, sets its environment, opens the pad and starts the driving thread, then
// runs the program on its main thread. The pad's pointer is handed to that thread, which works it
// through VirtualPad.
void VirtualPad::Press(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
}

void VirtualPad::Tap(SDL_GameControllerButton button, int holdMs, int afterMs) {
    Press(button, true);
    SDL_Delay(static_cast<Uint32>(holdMs));
    Press(button, false);
    SDL_Delay(static_cast<Uint32>(afterMs));
}

void VirtualPad::Tilt(SDL_GameControllerAxis axis, int value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
}

int AttachVirtualPad(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    return SDL_JoystickAttachVirtualEx(&desc);
}

namespace {

SDL_Joystick* PlugInVirtualPad() {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return nullptr;
    int device = AttachVirtualPad();
    return device < 0 ? nullptr : SDL_JoystickOpen(device);
}

[[noreturn]] void RunChild(const PadWindowOptions& options) {
    // Status 125 stands for a folder or output file that could not be set up, 124 for a missing
    // pad; otherwise the child ends with RunProgram's result.
    if (chdir(options.folder.c_str()) != 0) _exit(125);
    // The program's output goes to files of its folder, as a started
    // program's would be captured.
    if (!freopen("stdout.txt", "w", stdout) || !freopen("stderr.txt", "w", stderr)) _exit(125);
    // Done while the child has a single thread and before its first SDL call, since setenv must
    // not race with readers.
    for (const auto& [name, value] : options.environment) {
        if (value.empty()) unsetenv(name.c_str());
        else setenv(name.c_str(), value.c_str(), 1);
    }
    SDL_Joystick* joystick = nullptr;
    if (options.plugIn) {
        joystick = PlugInVirtualPad();
        if (!joystick) {
            std::fprintf(stderr, "no virtual pad: %s\n", SDL_GetError());
            _exit(124);
        }
    }
    if (joystick && options.drive) {
        std::thread([joystick, drive = options.drive] {
            VirtualPad pad(joystick);
            drive(pad);
        }).detach();
    }
    static char name[] = "boomvale";
    static char* arguments[] = {name, nullptr};
    platform::SetCommandLine(1, arguments);
    platform::InstallBackend(platform::MakeSdlBackend());
    int code = RunProgram();
    // _exit flushes no streams and runs no exit handlers inherited from the test runner, so
    // buffered output has to be written out here.
    std::fflush(nullptr);
    _exit(code);
}

}  // namespace

int StartGameWithPad(const PadWindowOptions& options) {
    // Text still in the buffers would be copied by the fork and could come out twice.
    std::fflush(nullptr);
    int pid = fork();
    if (pid == 0) RunChild(options);
    return pid;
}

}  // namespace testsupport
