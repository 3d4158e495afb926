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
    // arrive as events. SDL then reads the pads only when Read asks it to,
    // so that its waits for an event sleep with a pad plugged in too.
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
    // Has SDL read the pads and look for new ones at nowUs; their changes
    // arrive as events.
    void Read(int64_t nowUs);
    // When the pads are next to be read (INT64_MAX without a pad: plugging
    // one in is noticed at the reads made while the program runs anyway).
    int64_t NextReadUs() const;
    // Reads the pads when that is due by nowUs, or when none is plugged in
    // and the last look for one is a rest's reading interval old.
    void ReadIfDue(int64_t nowUs);
    // A pad is plugged in and open.
    bool AnyConnected() const { return !pads_.empty(); }

private:
    struct Pad {
        SDL_GameController* controller;
        PadState state;
    };
    bool opened_ = false;
    int64_t lastReadUs_ = 0;
    int64_t lastActiveUs_ = 0;  // when a pad last pressed, moved or arrived
    std::map<SDL_JoystickID, Pad> pads_;
    std::vector<PadEvent> events_;
    void Add(int deviceIndex, int64_t nowUs);
    bool Remove(SDL_JoystickID id, int64_t nowUs);
    // Feeds the events gathered at nowUs into the device state.
    bool Apply(int64_t nowUs);
};

}  // namespace platform
