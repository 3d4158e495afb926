// SPDX-License-Identifier: GPL-2.0-or-later
// Key presses as a browser reports them (KeyboardEvent.code, .key and the
// modifiers) turned into the BIOS keys of the PC keyboard. Shared by the
// browser build and by anything that receives a browser's keys from afar.
#pragma once

#include <string>
#include <vector>

#include "platform/bios_keys.h"

namespace platform {

// The modifier bits of a browser key press.
constexpr int BrowserShift = 1;
constexpr int BrowserCtrl = 2;
constexpr int BrowserAlt = 4;       // either Alt key
constexpr int BrowserAltGraph = 8;  // AltGr (getModifierState("AltGraph")): types characters
constexpr int BrowserNumLock = 16;  // getModifierState("NumLock")

struct BrowserKeyPress {
    std::string code;  // KeyboardEvent.code, the key's place: "KeyA", "ArrowLeft", "Numpad7"
    std::string key;   // KeyboardEvent.key, its meaning: "a", "A", "é", "Enter", "Dead"
    int modifiers;     // Browser* bits
};

// The BIOS keys a key press types, in order: none (a modifier alone, a dead
// key, a character code page 437 lacks), one (a control key, a function key,
// Ctrl+letter, Alt+letter or digit), or the code page 437 bytes of its
// character.
std::vector<BiosKey> BiosKeysForBrowserKey(const BrowserKeyPress& press);

// Alt+Enter switches between the page and full screen; the game never sees it.
bool IsBrowserFullScreenToggle(const BrowserKeyPress& press);

}  // namespace platform
