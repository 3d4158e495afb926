// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard as the BIOS delivered it: control keys by scancode, with the
// codes of the PC's keyboard, and characters through SDL's text input,
// translated to code page 437.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/bios_keys.h"

namespace platform {

// The BIOS key of a key press, if the key is taken by scancode (control
// keys, function keys, the cursor block, Ctrl+letter, left Alt combinations).
// Characters are not: they come as text.
bool BiosKeyForPress(SDL_Scancode scancode, uint16_t mod, BiosKey& key);

// Alt+Enter switches between window and full screen.
bool IsFullScreenToggle(const SDL_Keysym& keysym);

class SdlKeyboard {
public:
    void KeyDown(const SDL_KeyboardEvent& event);
    void Text(const SDL_TextInputEvent& event);
    // A key press taken for something else (the full-screen toggle).
    void Swallow() { textBlocked_ = true; }

private:
    // The key press was delivered already (Ctrl+letter, Alt+letter): the
    // text the system makes of the same press must not arrive a second time.
    bool textBlocked_ = false;
};

}  // namespace platform
