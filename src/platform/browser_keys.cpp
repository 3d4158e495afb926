// SPDX-License-Identifier: GPL-2.0-or-later
// Browser key presses to BIOS keys, by the same rules as the window's
// keyboard: control keys by their place (code), characters by their meaning
// (key), translated to code page 437.
#include "platform/browser_keys.h"

#include <cstdint>
#include <iterator>

#include "platform/codepage.h"

namespace platform {

namespace {

struct CodeEntry {
    const char* code;
    BiosKey key;
};

// Keys that mean the same with or without Shift, Ctrl or Alt.
constexpr CodeEntry PlainKeys[] = {
    {"Enter", KeyOfEnter},           {"NumpadEnter", KeyOfEnter},
    {"Escape", KeyOfEsc},            {"Backspace", KeyOfBackspace},
    {"Home", {0, ScanHome}},         {"ArrowUp", {0, ScanUp}},
    {"PageUp", {0, ScanPgUp}},       {"ArrowLeft", {0, ScanLeft}},
    {"ArrowRight", {0, ScanRight}},  {"End", {0, ScanEnd}},
    {"ArrowDown", {0, ScanDown}},    {"PageDown", {0, ScanPgDn}},
    {"Insert", {0, ScanIns}},        {"Delete", {0, ScanDel}},
};

// The keypad's second meaning while Num Lock is off; with it on, the digits
// come as characters.
constexpr CodeEntry KeypadKeys[] = {
    {"Numpad7", {0, ScanHome}}, {"Numpad8", {0, ScanUp}},   {"Numpad9", {0, ScanPgUp}},
    {"Numpad4", {0, ScanLeft}}, {"Numpad6", {0, ScanRight}}, {"Numpad1", {0, ScanEnd}},
    {"Numpad2", {0, ScanDown}}, {"Numpad3", {0, ScanPgDn}}, {"Numpad0", {0, ScanIns}},
    {"NumpadDecimal", {0, ScanDel}},
};

bool Find(const CodeEntry* table, size_t count, const std::string& code, BiosKey& key) {
    for (size_t i = 0; i < count; ++i) {
        if (code == table[i].code) {
            key = table[i].key;
            return true;
        }
    }
    return false;
}

// "F1".."F12": the number, or 0.
int FunctionNumber(const std::string& code) {
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
    int number = 0;
    for (size_t i = 1; i < code.size(); ++i) {
        if (code[i] < '0' || code[i] > '9') return 0;
        number = number * 10 + (code[i] - '0');
    }
    return number >= 1 && number <= 12 ? number : 0;
}

// F1..F10, F11 and F12 with their own codes for Shift, Ctrl and Alt, as on
// the PC.
bool FunctionKey(const std::string& code, int modifiers, BiosKey& key) {
    int number = FunctionNumber(code);
    if (number == 0) return false;
    bool shift = modifiers & BrowserShift, ctrl = modifiers & BrowserCtrl,
         alt = modifiers & BrowserAlt;
    if (number <= 10) {
        int base = alt ? ScanAltF1 : ctrl ? ScanCtrlF1 : shift ? ScanShiftF1 : ScanF1;
        key = {0, static_cast<uint8_t>(base + number - 1)};
    } else {
        int base = alt ? ScanAltF11 : ctrl ? ScanCtrlF11 : shift ? ScanShiftF11 : ScanF11;
        key = {0, static_cast<uint8_t>(base + number - 11)};
    }
    return true;
}

// "KeyA".."KeyZ": 0..25, or -1.
int LetterIndex(const std::string& code) {
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z') {
        return code[3] - 'A';
    }
    return -1;
}

// "Digit1".."Digit9", "Digit0": 0..9 in the keyboard's order, or -1.
int DigitIndex(const std::string& code) {
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' && code[5] <= '9') {
        return code[5] == '0' ? 9 : code[5] - '1';
    }
    return -1;
}

// Ctrl+letter is the control character 1..26; Ctrl+[ is Esc.
bool ControlKey(const std::string& code, BiosKey& key) {
    int letter = LetterIndex(code);
    if (letter >= 0) {
        key = {static_cast<uint8_t>(letter + 1), ScanOfLetter[letter]};
        return true;
    }
    if (code == "BracketLeft") {
        key = KeyOfCtrlLeftBracket;
        return true;
    }
    return false;
}

// Alt with a letter or digit is an extended key: the letter's scan code, or
// its own code for the digits 1..9, 0. AltGr types characters instead.
bool AltKey(const std::string& code, BiosKey& key) {
    int letter = LetterIndex(code);
    if (letter >= 0) {
        key = {0, ScanOfLetter[letter]};
        return true;
    }
    int digit = DigitIndex(code);
    if (digit >= 0) {
        key = {0, static_cast<uint8_t>(ScanAlt1 + digit)};
        return true;
    }
    return false;
}

// The key's meaning is one character (a name such as "Enter" or "Dead" is
// longer than one UTF-8 sequence).
bool IsOneCharacter(const std::string& key) {
    if (key.empty()) return false;
    auto lead = static_cast<uint8_t>(key[0]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    return length == key.size();
}

}  // namespace

std::vector<BiosKey> BiosKeysForBrowserKey(const BrowserKeyPress& press) {
    const std::string& code = press.code;
    int modifiers = press.modifiers;
    bool altGraph = modifiers & BrowserAltGraph;
    bool alt = (modifiers & BrowserAlt) && !altGraph;
    bool ctrlOnly = (modifiers & BrowserCtrl) && !(modifiers & BrowserAlt) && !altGraph;
    BiosKey key;
    if (Find(PlainKeys, std::size(PlainKeys), code, key)) return {key};
    if (code == "Tab") return {(modifiers & BrowserShift) ? KeyOfShiftTab : KeyOfTab};
    if (!(modifiers & BrowserNumLock) && Find(KeypadKeys, std::size(KeypadKeys), code, key)) return {key};
    if (FunctionKey(code, modifiers, key)) return {key};
    if (alt && AltKey(code, key)) return {key};
    if (ctrlOnly && ControlKey(code, key)) return {key};
    // Ctrl and Alt make no characters of their own.
    if (ctrlOnly || alt || !IsOneCharacter(press.key)) return {};
    std::vector<BiosKey> keys;
    for (char c : Cp437FromUtf8(press.key)) {
        auto byte = static_cast<uint8_t>(c);
        // Typed control bytes would read as Enter, Esc or Tab: only
        // printable bytes are typed, as characters (like the window's text).
        if (byte < 32 || byte == 127) continue;
        keys.push_back(BiosKey{byte, 0});
    }
    return keys;
}

bool IsBrowserFullScreenToggle(const BrowserKeyPress& press) {
    return (press.modifiers & BrowserAlt) && (press.code == "Enter" || press.code == "NumpadEnter");
}

}  // namespace platform
