// SPDX-License-Identifier: GPL-2.0-or-later
// The keys of the PC keyboard as the BIOS delivers them: a character, or 0
// and then the scan code of an extended key. One table for the window's
// keyboard, the headless script and the game's key reader.
#pragma once

#include <cstdint>

namespace platform {

struct BiosKey {
    uint8_t character;  // 0: an extended key, read as 0 and then `scan`
    uint8_t scan;
};

// Scan codes of the PC keyboard.
constexpr uint8_t ScanEsc = 1;
constexpr uint8_t ScanBackspace = 14;
constexpr uint8_t ScanTab = 15;  // also Shift+Tab, as an extended key
constexpr uint8_t ScanLeftBracket = 26;
constexpr uint8_t ScanEnter = 28;
constexpr uint8_t ScanSpace = 57;
constexpr uint8_t ScanF1 = 59;  // F1..F10 are 59..68
constexpr uint8_t ScanF10 = 68;
constexpr uint8_t ScanHome = 71;
constexpr uint8_t ScanUp = 72;
constexpr uint8_t ScanPgUp = 73;
constexpr uint8_t ScanLeft = 75;
constexpr uint8_t ScanRight = 77;
constexpr uint8_t ScanEnd = 79;
constexpr uint8_t ScanDown = 80;
constexpr uint8_t ScanPgDn = 81;
constexpr uint8_t ScanIns = 82;
constexpr uint8_t ScanDel = 83;
constexpr uint8_t ScanShiftF1 = 84;  // Shift+F1..F10 are 84..93
constexpr uint8_t ScanCtrlF1 = 94;   // Ctrl+F1..F10 are 94..103
constexpr uint8_t ScanAltF1 = 104;   // Alt+F1..F10 are 104..113
constexpr uint8_t ScanAlt1 = 120;    // Alt+1..9, 0 are 120..129
constexpr uint8_t ScanF11 = 133;     // F11, F12
constexpr uint8_t ScanShiftF11 = 135;
constexpr uint8_t ScanCtrlF11 = 137;
constexpr uint8_t ScanAltF11 = 139;

// The scan codes of the letters A..Z.
constexpr uint8_t ScanOfLetter[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The keys by name.
constexpr BiosKey KeyOfEnter = {13, ScanEnter};
constexpr BiosKey KeyOfEsc = {27, ScanEsc};
constexpr BiosKey KeyOfTab = {9, ScanTab};
constexpr BiosKey KeyOfShiftTab = {0, ScanTab};
constexpr BiosKey KeyOfBackspace = {8, ScanBackspace};
constexpr BiosKey KeyOfSpace = {32, ScanSpace};
constexpr BiosKey KeyOfCtrlLeftBracket = {27, ScanLeftBracket};

// The keys a name stands for in the headless script, and whose scan codes the
// game's key reader knows.
struct NamedBiosKey {
    const char* name;
    BiosKey key;
};
constexpr NamedBiosKey NamedBiosKeys[] = {
    {"Enter", KeyOfEnter},   {"Esc", KeyOfEsc},          {"Tab", KeyOfTab},
    {"Backspace", KeyOfBackspace}, {"Space", KeyOfSpace}, {"ShiftTab", KeyOfShiftTab},
    {"Home", {0, ScanHome}}, {"Up", {0, ScanUp}},         {"PgUp", {0, ScanPgUp}},
    {"Left", {0, ScanLeft}}, {"Right", {0, ScanRight}},   {"End", {0, ScanEnd}},
    {"Down", {0, ScanDown}}, {"PgDn", {0, ScanPgDn}},     {"Ins", {0, ScanIns}},
    {"Del", {0, ScanDel}},   {"F1", {0, ScanF1}},         {"F2", {0, ScanF1 + 1}},
    {"F3", {0, ScanF1 + 2}}, {"F4", {0, ScanF1 + 3}},     {"F5", {0, ScanF1 + 4}},
    {"F6", {0, ScanF1 + 5}}, {"F7", {0, ScanF1 + 6}},     {"F8", {0, ScanF1 + 7}},
    {"F9", {0, ScanF1 + 8}}, {"F10", {0, ScanF10}},       {"F11", {0, ScanF11}},
    {"F12", {0, ScanF11 + 1}},
};

}  // namespace platform
