// SPDX-License-Identifier: GPL-2.0-or-later
// The game in the real window with SDL's virtual pad plugged in. SDL's
// virtual joystick lives in the process that made it, so the game runs in
// a child process of its own (started as main.cpp starts the window), and
// a thread of that child plays the pad.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <string>

namespace testsupport {

// Plugs in SDL's virtual pad with every button and axis of a game
// controller (SDL gives it the standard mapping), named `name`; its device
// index, or -1 (SDL_GetError says why). The joystick part must be started.
int AttachVirtualPad(const char* name = "virtual pad");

// The virtual pad, as the driving thread holds it.
class VirtualPad {
public:
    explicit VirtualPad(SDL_Joystick* joystick) : joystick_(joystick) {}
    void Press(SDL_GameControllerButton button, bool down);
    // Presses and lets go, holding it `holdMs` and waiting `afterMs` after.
    // SDL's virtual pad keeps no queue, only its state: a press is seen
    // when it lasts past a reading of the pad (a tenth of a second apart
    // at most, once it rests), as a finger's press does.
    void Tap(SDL_GameControllerButton button, int holdMs = 150, int afterMs = 250);
    void Tilt(SDL_GameControllerAxis axis, int value);

private:
    SDL_Joystick* joystick_;
};

struct PadWindowOptions {
    std::string folder;  // the game's current folder
    // Set in the child's environment (an empty value removes the variable).
    std::map<std::string, std::string> environment;
    bool plugIn = true;  // without, the game runs with no pad at all
    // Runs on a thread of the child once the game is starting; may be empty.
    std::function<void(VirtualPad&)> drive;
};

// Forks the child that runs the game in the window; its process id, or -1.
// The child's exit status is the program's.
int StartGameWithPad(const PadWindowOptions& options);

}  // namespace testsupport
