// SPDX-License-Identifier: GPL-2.0-or-later
// The input script of the headless backend: one event a line, read whole
// before the program runs, so a line it cannot read stops the run at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::headless {

enum EventKind : uint8_t { EventKey, EventWait, EventMouse, EventPress, EventRelease, EventSnap };

struct ScriptEvent {
    EventKind kind;
    uint8_t character = 0;  // EventKey: the BIOS character, 0 for an extended key
    uint8_t scanCode = 0;   // EventKey: the scan code of an extended key
    int64_t milliseconds = 0;  // EventWait
    int x = 0, y = 0;          // EventMouse
    int button = 0;            // EventPress, EventRelease: bit number, 0 left, 1 right
    std::string name;          // EventSnap: the file name without ".png"
    int line = 0;              // where it came from
};

// The press and release of a `click` lie this far apart.
constexpr int64_t ClickHoldMilliseconds = 50;

// Reads the whole script. On a line it cannot read: false, with a message
// naming `fileName`, the line number and the line.
bool ParseScript(const std::string& text, const std::string& fileName,
                 std::vector<ScriptEvent>& events, std::string& error);

// The key a `key` line names (a printable character or a key name): false
// when there is no such key.
bool KeyFromName(const std::string& name, uint8_t& character, uint8_t& scanCode);

}  // namespace platform::headless
