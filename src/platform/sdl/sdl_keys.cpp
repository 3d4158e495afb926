// SPDX-License-Identifier: GPL-2.0-or-later
// Key presses and text to BIOS keys.
#include "platform/sdl/sdl_keys.h"

#include <string>

#include "platform/codepage.h"
#include "platform/input_state.h"

namespace platform {

namespace {

struct ScanEntry {
    SDL_Scancode scancode;
    BiosKey key;
};

// Keys that mean the same with or without Shift, Ctrl or Alt.
constexpr ScanEntry PlainKeys[] = {
    {SDL_SCANCODE_RETURN, KeyOfEnter},        {SDL_SCANCODE_KP_ENTER, KeyOfEnter},
    {SDL_SCANCODE_ESCAPE, KeyOfEsc},          {SDL_SCANCODE_BACKSPACE, KeyOfBackspace},
    {SDL_SCANCODE_HOME, {0, ScanHome}},       {SDL_SCANCODE_UP, {0, ScanUp}},
    {SDL_SCANCODE_PAGEUP, {0, ScanPgUp}},     {SDL_SCANCODE_LEFT, {0, ScanLeft}},
    {SDL_SCANCODE_RIGHT, {0, ScanRight}},     {SDL_SCANCODE_END, {0, ScanEnd}},
    {SDL_SCANCODE_DOWN, {0, ScanDown}},       {SDL_SCANCODE_PAGEDOWN, {0, ScanPgDn}},
    {SDL_SCANCODE_INSERT, {0, ScanIns}},      {SDL_SCANCODE_DELETE, {0, ScanDel}},
};

// The keypad's second meaning while Num Lock is off; with it on, the digits
// come as text.
constexpr ScanEntry KeypadKeys[] = {
    {SDL_SCANCODE_KP_7, {0, ScanHome}}, {SDL_SCANCODE_KP_8, {0, ScanUp}},
    {SDL_SCANCODE_KP_9, {0, ScanPgUp}}, {SDL_SCANCODE_KP_4, {0, ScanLeft}},
    {SDL_SCANCODE_KP_6, {0, ScanRight}}, {SDL_SCANCODE_KP_1, {0, ScanEnd}},
    {SDL_SCANCODE_KP_2, {0, ScanDown}}, {SDL_SCANCODE_KP_3, {0, ScanPgDn}},
    {SDL_SCANCODE_KP_0, {0, ScanIns}},  {SDL_SCANCODE_KP_PERIOD, {0, ScanDel}},
};

bool Find(const ScanEntry* table, size_t count, SDL_Scancode scancode, BiosKey& key) {
    for (size_t i = 0; i < count; ++i) {
        if (table[i].scancode == scancode) {
            key = table[i].key;
            return true;
        }
    }
    return false;
}

// F1..F10, F11 and F12 with their own codes for Shift, Ctrl and Alt, as on
// the PC.
bool FunctionKey(SDL_Scancode scancode, uint16_t mod, BiosKey& key) {
    int shift = (mod & KMOD_SHIFT) != 0, ctrl = (mod & KMOD_CTRL) != 0,
        alt = (mod & KMOD_ALT) != 0;
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        int base = alt ? ScanAltF1 : ctrl ? ScanCtrlF1 : shift ? ScanShiftF1 : ScanF1;
        key = {0, static_cast<uint8_t>(base + (scancode - SDL_SCANCODE_F1))};
        return true;
    }
    if (scancode == SDL_SCANCODE_F11 || scancode == SDL_SCANCODE_F12) {
        int base = alt ? ScanAltF11 : ctrl ? ScanCtrlF11 : shift ? ScanShiftF11 : ScanF11;
        key = {0, static_cast<uint8_t>(base + (scancode - SDL_SCANCODE_F11))};
        return true;
    }
    return false;
}

// Ctrl+letter is the control character 1..26; Ctrl+[ is Esc.
bool ControlKey(SDL_Scancode scancode, BiosKey& key) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        int letter = scancode - SDL_SCANCODE_A;
        key = {static_cast<uint8_t>(letter + 1), ScanOfLetter[letter]};
        return true;
    }
    if (scancode == SDL_SCANCODE_LEFTBRACKET) {
        key = KeyOfCtrlLeftBracket;
        return true;
    }
    return false;
}

// Left Alt with a letter or digit is an extended key: the letter's scan
// code, or its own code for the digits 1..9, 0. Right Alt is AltGr on many
// layouts and types characters, so it is left to the text input.
bool AltKey(SDL_Scancode scancode, BiosKey& key) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        key = {0, ScanOfLetter[scancode - SDL_SCANCODE_A]};
        return true;
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        key = {0, static_cast<uint8_t>(ScanAlt1 + (scancode - SDL_SCANCODE_1))};
        return true;
    }
    return false;
}

bool CtrlWithoutAlt(uint16_t mod) { return (mod & KMOD_CTRL) && !(mod & KMOD_ALT); }

}  // namespace

bool BiosKeyForPress(SDL_Scancode scancode, uint16_t mod, BiosKey& key) {
    if (Find(PlainKeys, std::size(PlainKeys), scancode, key)) return true;
    if (scancode == SDL_SCANCODE_TAB) {
        key = (mod & KMOD_SHIFT) ? KeyOfShiftTab : KeyOfTab;
        return true;
    }
    if (!(mod & KMOD_NUM) && Find(KeypadKeys, std::size(KeypadKeys), scancode, key)) return true;
    if (FunctionKey(scancode, mod, key)) return true;
    if ((mod & KMOD_LALT) && AltKey(scancode, key)) return true;
    if (CtrlWithoutAlt(mod) && ControlKey(scancode, key)) return true;
    return false;
}

bool IsFullScreenToggle(const SDL_Keysym& keysym) {
    return (keysym.mod & KMOD_ALT) &&
           (keysym.scancode == SDL_SCANCODE_RETURN || keysym.scancode == SDL_SCANCODE_KP_ENTER);
}

void SdlKeyboard::KeyDown(const SDL_KeyboardEvent& event) {
    BiosKey key;
    if (BiosKeyForPress(event.keysym.scancode, event.keysym.mod, key)) {
        PushKey(key.character, key.scan);
        textBlocked_ = true;
        return;
    }
    // Ctrl and left Alt make no characters of their own; whatever text the
    // system makes of such a press is not typed.
    textBlocked_ = CtrlWithoutAlt(event.keysym.mod) || (event.keysym.mod & KMOD_LALT);
}

void SdlKeyboard::Text(const SDL_TextInputEvent& event) {
    if (textBlocked_) return;
    for (char c : Cp437FromUtf8(event.text)) {
        auto byte = static_cast<uint8_t>(c);
        // Code page 437 has pictures for the control bytes, but typed they
        // would read as Enter, Esc or Tab: only printable bytes are typed.
        if (byte < 32 || byte == 127) continue;
        PushKey(byte, 0);
    }
}

}  // namespace platform
