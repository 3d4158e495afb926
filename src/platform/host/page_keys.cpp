// Keys from pages: named keys by KeyboardEvent.code, characters by .key.
#include "platform/host/page_keys.h"

#include <cstring>

#include "platform/codepage.h"

namespace platform::host {

namespace {

struct CodeEntry {
    const char* code;
    BiosKey key;
};

// These keys give the same result whatever modifiers are held. Keys without a character carry 0
// and only a scan code.
constexpr CodeEntry PlainKeys[] = {
    {"Enter", KeyOfEnter},          {"NumpadEnter", KeyOfEnter},   {"Escape", KeyOfEsc},
    {"Backspace", KeyOfBackspace},  {"Home", {0, ScanHome}},       {"ArrowUp", {0, ScanUp}},
    {"PageUp", {0, ScanPgUp}},      {"ArrowLeft", {0, ScanLeft}},  {"ArrowRight", {0, ScanRight}},
    {"End", {0, ScanEnd}},          {"ArrowDown", {0, ScanDown}},  {"PageDown", {0, ScanPgDn}},
    {"Insert", {0, ScanIns}},       {"Delete", {0, ScanDel}},
};

}  // namespace

// Named keys are tried first, by .code, and text from .key last. When the result is false, `key`
// is left as it was.
bool BiosKeyOfPageKey(const PageEvent& event, BiosKey& key) {
    bool shift = event.modifiers & ModifierShift, ctrl = event.modifiers & ModifierCtrl,
         alt = event.modifiers & ModifierAlt;
    for (const CodeEntry& entry : PlainKeys)
        if (event.code == entry.code) {
            key = entry.key;
            return true;
        }
    if (event.code == "Tab") {
        key = shift ? KeyOfShiftTab : KeyOfTab;
        return true;
    }
    if (event.code.size() >= 2 && event.code[0] == 'F') {
        int number = 0;
        for (size_t i = 1; i < event.code.size(); ++i) {
            // A code that merely begins with F fails at its first non-digit. The test against 12
            // stops long digit strings before the number can overflow.
            if (event.code[i] < '0' || event.code[i] > '9' || number > 12) return false;
            number = number * 10 + (event.code[i] - '0');
        }
        if (number >= 1 && number <= 10) {
            // With several modifiers held, Alt wins over Ctrl and Ctrl over Shift. Ctrl+F3 gives
            // ScanCtrlF1 + 2.
            int base = alt ? ScanAltF1 : ctrl ? ScanCtrlF1 : shift ? ScanShiftF1 : ScanF1;
            key = {0, static_cast<uint8_t>(base + number - 1)};
            return true;
        }
        if (number == 11 || number == 12) {
            // F11 and F12 have bases of their own, so Shift+F12 is ScanShiftF11 + 1.
            int base = alt ? ScanAltF11 : ctrl ? ScanCtrlF11 : shift ? ScanShiftF11 : ScanF11;
            key = {0, static_cast<uint8_t>(base + number - 11)};
            return true;
        }
        return false;
    }
    if (ctrl && event.code.size() == 4 && event.code.compare(0, 3, "Key") == 0) {
        // Ctrl with a letter gives a control character: "KeyC" makes letter 2, so character 3 with
        // the scan code ScanOfLetter[2].
        int letter = event.code[3] - 'A';
        if (letter < 0 || letter >= 26) return false;
        key = {static_cast<uint8_t>(letter + 1), ScanOfLetter[letter]};
        return true;
    }
    // The remaining Ctrl and Alt combinations give no key, rather than being typed as plain text.
    if (ctrl || alt) return false;
    // A character: the one code point of .key, in code page 437.
    std::string character = Cp437FromUtf8(event.key);
    // Names such as "Shift" are longer than one character and stop here, as do control characters.
    if (character.size() != 1 || static_cast<uint8_t>(character[0]) < 32) return false;
    auto byte = static_cast<uint8_t>(character[0]);
    // Only space and letters get a scan code; other characters carry 0. 'a' and 'A' share
    // ScanOfLetter[0].
    key = {byte, static_cast<uint8_t>(byte == ' ' ? ScanSpace : 0)};
    if (byte >= 'a' && byte <= 'z') key.scan = ScanOfLetter[byte - 'a'];
    if (byte >= 'A' && byte <= 'Z') key.scan = ScanOfLetter[byte - 'A'];
    return true;
}

}  // namespace platform::host
