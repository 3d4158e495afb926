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
    {SDL_SCANCODE_RETURN, {13, 28}},    {SDL_SCANCODE_KP_ENTER, {13, 28}},
    {SDL_SCANCODE_ESCAPE, {27, 1}},     {SDL_SCANCODE_BACKSPACE, {8, 14}},
    {SDL_SCANCODE_HOME, {0, 71}},       {SDL_SCANCODE_UP, {0, 72}},
    {SDL_SCANCODE_PAGEUP, {0, 73}},     {SDL_SCANCODE_LEFT, {0, 75}},
    {SDL_SCANCODE_RIGHT, {0, 77}},      {SDL_SCANCODE_END, {0, 79}},
    {SDL_SCANCODE_DOWN, {0, 80}},       {SDL_SCANCODE_PAGEDOWN, {0, 81}},
    {SDL_SCANCODE_INSERT, {0, 82}},     {SDL_SCANCODE_DELETE, {0, 83}},
};

// The keypad's second meaning while Num Lock is off; with it on, the digits
// come as text.
constexpr ScanEntry KeypadKeys[] = {
    {SDL_SCANCODE_KP_7, {0, 71}}, {SDL_SCANCODE_KP_8, {0, 72}}, {SDL_SCANCODE_KP_9, {0, 73}},
    {SDL_SCANCODE_KP_4, {0, 75}}, {SDL_SCANCODE_KP_6, {0, 77}}, {SDL_SCANCODE_KP_1, {0, 79}},
    {SDL_SCANCODE_KP_2, {0, 80}}, {SDL_SCANCODE_KP_3, {0, 81}}, {SDL_SCANCODE_KP_0, {0, 82}},
    {SDL_SCANCODE_KP_PERIOD, {0, 83}},
};

// The PC keyboard's scan codes of the letters A..Z.
constexpr uint8_t LetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

bool Find(const ScanEntry* table, size_t count, SDL_Scancode scancode, BiosKey& key) {
    for (size_t i = 0; i < count; ++i) {
        if (table[i].scancode == scancode) {
            key = table[i].key;
            return true;
        }
    }
    return false;
}

// F1..F10 are 59..68; with Shift 84.., Ctrl 94.., Alt 104.. as on the PC;
// F11 and F12 are 133 and 134 (135.., 137.., 139.. with the modifiers).
bool FunctionKey(SDL_Scancode scancode, uint16_t mod, BiosKey& key) {
    int shift = (mod & KMOD_SHIFT) != 0, ctrl = (mod & KMOD_CTRL) != 0,
        alt = (mod & KMOD_ALT) != 0;
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        int base = alt ? 104 : ctrl ? 94 : shift ? 84 : 59;
        key = {0, static_cast<uint8_t>(base + (scancode - SDL_SCANCODE_F1))};
        return true;
    }
    if (scancode == SDL_SCANCODE_F11 || scancode == SDL_SCANCODE_F12) {
        int base = alt ? 139 : ctrl ? 137 : shift ? 135 : 133;
        key = {0, static_cast<uint8_t>(base + (scancode - SDL_SCANCODE_F11))};
        return true;
    }
    return false;
}

// Ctrl+letter is the control character 1..26; Ctrl+[ is Esc.
bool ControlKey(SDL_Scancode scancode, BiosKey& key) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        int letter = scancode - SDL_SCANCODE_A;
        key = {static_cast<uint8_t>(letter + 1), LetterScan[letter]};
        return true;
    }
    if (scancode == SDL_SCANCODE_LEFTBRACKET) {
        key = {27, 26};
        return true;
    }
    return false;
}

// Left Alt with a letter or digit is an extended key: the letter's scan
// code, or 120..129 for the digits 1..9, 0. Right Alt is AltGr on many
// layouts and types characters, so it is left to the text input.
bool AltKey(SDL_Scancode scancode, BiosKey& key) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        key = {0, LetterScan[scancode - SDL_SCANCODE_A]};
        return true;
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        key = {0, static_cast<uint8_t>(120 + (scancode - SDL_SCANCODE_1))};
        return true;
    }
    return false;
}

bool CtrlWithoutAlt(uint16_t mod) { return (mod & KMOD_CTRL) && !(mod & KMOD_ALT); }

}  // namespace

bool BiosKeyForPress(SDL_Scancode scancode, uint16_t mod, BiosKey& key) {
    if (Find(PlainKeys, std::size(PlainKeys), scancode, key)) return true;
    if (scancode == SDL_SCANCODE_TAB) {
        key = (mod & KMOD_SHIFT) ? BiosKey{0, 15} : BiosKey{9, 15};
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
