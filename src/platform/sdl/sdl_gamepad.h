// SPDX-License-Identifier: GPL-2.0-or-later
// Game controllers through SDL's game controller API: every pad plugged in,
// before the start or while the game runs, steers as the one keyboard and
// mouse shared by everyone at the PC (platform/pad_input.h says what each
// button does). SDL's own mapping database names the buttons of known pads;
// BOOMVALE_PAD_MAPPINGS names a file of further mappings in SDL's format.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/pad_input.h"

namespace platform {

// The pad button of an SDL controller button (PadButtonCount for none).
PadButton PadButtonOfSdl(int sdlButton);
// The pad axis of an SDL controller axis (PadAxisCount for none).
PadAxis PadAxisOfSdl(int sdlAxis);

class SdlGamepads {
public:
    ~SdlGamepads() { Close(); }
    // Starts SDL's game controller part, once; the pads already plugged in
    // arrive as events.
    void Open();
    void Close();
    // Takes a controller event (others are ignored) at nowUs; true when a
    // mouse button changed.
    bool HandleEvent(const SDL_Event& event, int64_t nowUs);
    // The held keys' repeats and the cursor's motion due by nowUs; true
    // when a mouse button changed.
    bool Tick(int64_t nowUs);
    // When Tick has something to do next, or INT64_MAX.
    int64_t NextDueUs() const;
    // A pad is plugged in. SDL then polls its devices, so its own waits for
    // an event would wake every millisecond.
    bool AnyConnected() const { return !pads_.empty(); }

private:
    struct Pad {
        SDL_GameController* controller;
        PadState state;
    };
    bool opened_ = false;
    std::map<SDL_JoystickID, Pad> pads_;
    std::vector<PadEvent> events_;
    void Add(int deviceIndex);
    bool Remove(SDL_JoystickID id);
    // Feeds the events gathered into the device state.
    bool Apply();
};

}  // namespace platform
