// SPDX-License-Identifier: GPL-2.0-or-later
// Browser key presses to BIOS keys: a table of presses and the keys they
// type, as the window's keyboard types them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/browser_keys.h"

namespace {

using platform::BiosKey;
using platform::BrowserKeyPress;

constexpr int Shift = platform::BrowserShift, Ctrl = platform::BrowserCtrl, Alt = platform::BrowserAlt,
              AltGr = platform::BrowserAltGraph, NumLock = platform::BrowserNumLock;

struct KeyCase {
    const char* code;
    const char* key;
    int modifiers;
    std::vector<BiosKey> want;
};

std::string Describe(const std::vector<BiosKey>& keys) {
    std::string text;
    for (const BiosKey& k : keys) text += "(" + std::to_string(k.character) + "," + std::to_string(k.scan) + ")";
    return text.empty() ? "none" : text;
}

TEST(BrowserKeysTest, PressesTypeTheKeysOfThePcKeyboard) {
    const KeyCase cases[] = {
        // Control keys by their place, whatever the modifiers.
        {"Enter", "Enter", 0, {{13, 28}}},
        {"NumpadEnter", "Enter", 0, {{13, 28}}},
        {"Escape", "Escape", Shift, {{27, 1}}},
        {"Backspace", "Backspace", 0, {{8, 14}}},
        {"ArrowLeft", "ArrowLeft", 0, {{0, 75}}},
        {"ArrowRight", "ArrowRight", Ctrl, {{0, 77}}},
        {"ArrowUp", "ArrowUp", 0, {{0, 72}}},
        {"ArrowDown", "ArrowDown", 0, {{0, 80}}},
        {"PageUp", "PageUp", 0, {{0, 73}}},
        {"PageDown", "PageDown", 0, {{0, 81}}},
        {"Home", "Home", 0, {{0, 71}}},
        {"End", "End", 0, {{0, 79}}},
        {"Insert", "Insert", 0, {{0, 82}}},
        {"Delete", "Delete", 0, {{0, 83}}},
        {"Tab", "Tab", 0, {{9, 15}}},
        {"Tab", "Tab", Shift, {{0, 15}}},
        // The keypad: cursor keys without Num Lock, digits with it.
        {"Numpad7", "Home", 0, {{0, 71}}},
        {"NumpadDecimal", "Delete", 0, {{0, 83}}},
        {"Numpad7", "7", NumLock, {{'7', 0}}},
        {"Numpad8", "ArrowUp", 0, {{0, 72}}},
        {"Numpad9", "PageUp", 0, {{0, 73}}},
        {"Numpad4", "ArrowLeft", 0, {{0, 75}}},
        {"Numpad6", "ArrowRight", 0, {{0, 77}}},
        {"Numpad1", "End", 0, {{0, 79}}},
        {"Numpad2", "ArrowDown", 0, {{0, 80}}},
        {"Numpad3", "PageDown", 0, {{0, 81}}},
        {"Numpad0", "Insert", 0, {{0, 82}}},
        {"Numpad5", "Clear", 0, {}},
        {"Numpad0", "0", NumLock, {{'0', 0}}},
        // Function keys with their own codes for Shift, Ctrl and Alt.
        {"F1", "F1", 0, {{0, 59}}},
        {"F10", "F10", 0, {{0, 68}}},
        {"F1", "F1", Shift, {{0, 84}}},
        {"F3", "F3", Ctrl, {{0, 96}}},
        {"F10", "F10", Alt, {{0, 113}}},
        // Two modifiers: Alt before Ctrl before Shift, as the BIOS chose.
        {"F1", "F1", Ctrl | Shift, {{0, 94}}},
        {"F1", "F1", Alt | Ctrl, {{0, 104}}},
        {"F2", "F2", Alt | Shift, {{0, 105}}},
        {"F11", "F11", 0, {{0, 133}}},
        {"F12", "F12", Alt, {{0, 140}}},
        {"F13", "F13", 0, {}},
        // Characters by their meaning, in code page 437.
        {"KeyA", "a", 0, {{'a', 0}}},
        {"KeyA", "A", Shift, {{'A', 0}}},
        {"KeyQ", "a", 0, {{'a', 0}}},
        {"Space", " ", 0, {{' ', 0}}},
        {"Digit1", "!", Shift, {{'!', 0}}},
        {"BracketLeft", "\xC3\xA9", 0, {{130, 0}}},
        {"KeyA", "\xE2\x96\x91", AltGr, {{176, 0}}},  // three bytes of UTF-8: the light shade
        {"KeyE", "\xE2\x82\xAC", AltGr | Ctrl | Alt, {}},
        {"KeyQ", "@", AltGr | Ctrl | Alt, {{'@', 0}}},
        // Ctrl+letter is the control character, Ctrl+[ is Esc.
        {"KeyA", "a", Ctrl, {{1, 30}}},
        {"KeyZ", "z", Ctrl, {{26, 44}}},
        {"BracketLeft", "[", Ctrl, {{27, 26}}},
        {"Digit1", "1", Ctrl, {}},
        // Alt+letter and Alt+digit are extended keys.
        {"KeyX", "x", Alt, {{0, 45}}},
        {"KeyA", "a", Alt, {{0, 30}}},  // the first letter too
        {"Digit1", "1", Alt, {{0, 120}}},
        {"Digit0", "0", Alt, {{0, 129}}},
        {"Minus", "-", Alt, {}},
        // Nothing of their own.
        {"ShiftLeft", "Shift", Shift, {}},
        {"AltLeft", "Alt", Alt, {}},
        {"Quote", "Dead", 0, {}},
        {"", "Unidentified", 0, {}},
        {"KeyA", "", 0, {}},
    };
    for (const KeyCase& c : cases) {
        std::vector<BiosKey> got = platform::BiosKeysForBrowserKey({c.code, c.key, c.modifiers});
        EXPECT_EQ(Describe(got), Describe(c.want)) << c.code << " \"" << c.key << "\" " << c.modifiers;
    }
}

TEST(BrowserKeysTest, AltEnterTogglesFullScreenAndNothingElseDoes) {
    EXPECT_TRUE(platform::IsBrowserFullScreenToggle({"Enter", "Enter", Alt}));
    EXPECT_TRUE(platform::IsBrowserFullScreenToggle({"NumpadEnter", "Enter", Alt | Shift}));
    EXPECT_FALSE(platform::IsBrowserFullScreenToggle({"Enter", "Enter", 0}));
    EXPECT_FALSE(platform::IsBrowserFullScreenToggle({"Enter", "Enter", Ctrl}));
    EXPECT_FALSE(platform::IsBrowserFullScreenToggle({"KeyX", "x", Alt}));
}

}  // namespace
