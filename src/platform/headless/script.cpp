// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the headless input script.
#include "platform/headless/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "platform/bios_keys.h"
#include "platform/codepage.h"
#include "platform/regular_file.h"

namespace platform::headless {

namespace {

// Waits and mouse coordinates beyond these are surely typing errors.
constexpr int64_t LongestWaitMilliseconds = 24LL * 3600 * 1000;
constexpr long long CoordinateLimit = 100000;

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The carriage return, form feed and vertical tab that converted files
// carry: blanks between and around words, but never typed.
bool IsLineBreakLike(char c) { return c == '\r' || c == '\f' || c == '\v'; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || IsLineBreakLike(c); }

// Any other control character (a NUL first of all) has no place in a script:
// in a file name it would cut the name short.
bool IsStrayControl(char c) {
    auto byte = static_cast<unsigned char>(c);
    return (byte < 32 || byte == 127) && !IsBlank(c);
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i])) ++i;
        size_t start = i;
        while (i < s.size() && !IsBlank(s[i])) ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

bool ReadInteger(const std::string& s, long long low, long long high, long long& value) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    return ec == std::errc() && ptr == end && value >= low && value <= high;
}

bool ReadButton(const std::string& s, int& button) {
    if (s == "left") {
        button = 0;
    } else if (s == "right") {
        button = 1;
    } else {
        return false;
    }
    return true;
}

// Decodes UTF-8 into code page 437; false when a character has no byte.
bool TextToCp437(const std::string& utf8, std::string& bytes) {
    bytes = Cp437FromUtf8(utf8);
    // Cp437FromUtf8 leaves out what it cannot show; every character of the
    // line must arrive, so compare against a count of the characters.
    size_t characters = 0;
    for (char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    }
    return bytes.size() == characters;
}

// One line into events; false with the reason.
bool ParseLine(const std::string& raw, int lineNumber, std::vector<ScriptEvent>& events,
               std::string& reason) {
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') return true;
    if (std::any_of(line.begin(), line.end(), IsStrayControl)) {
        reason = "the line holds a control character";
        return false;
    }
    std::vector<std::string> words = Words(line);
    const std::string& command = words[0];
    ScriptEvent event{};
    event.line = lineNumber;

    if (command == "text") {
        // The rest of the line after one blank, inner and outer blanks kept;
        // a line end's carriage return (or form feed) is no character to type.
        size_t start = static_cast<size_t>(std::find_if_not(raw.begin(), raw.end(), IsBlank) - raw.begin()) + 5;
        std::string rest = raw.size() > start ? raw.substr(start) : "";
        while (!rest.empty() && IsLineBreakLike(rest.back())) rest.pop_back();
        if (std::any_of(rest.begin(), rest.end(), IsLineBreakLike)) {
            reason = "the text holds a control character";
            return false;
        }
        if (rest.empty()) {
            reason = "text needs the characters to type";
            return false;
        }
        std::string bytes;
        if (!TextToCp437(rest, bytes)) {
            reason = "the text holds a character that code page 437 does not have";
            return false;
        }
        for (char c : bytes) {
            event.kind = EventKey;
            event.character = static_cast<uint8_t>(c);
            event.scanCode = 0;
            events.push_back(event);
        }
        return true;
    }
    if (command == "key") {
        std::string name = Trim(line.substr(3));
        event.kind = EventKey;
        if (name.empty() || !KeyFromName(name, event.character, event.scanCode)) {
            reason = "no such key";
            return false;
        }
        events.push_back(event);
        return true;
    }
    if (command == "wait") {
        long long ms;
        if (words.size() != 2 || !ReadInteger(words[1], 0, LongestWaitMilliseconds, ms)) {
            reason = "wait needs milliseconds, 0 to " + std::to_string(LongestWaitMilliseconds);
            return false;
        }
        event.kind = EventWait;
        event.milliseconds = ms;
        events.push_back(event);
        return true;
    }
    if (command == "mouse" || command == "click") {
        size_t expected = command == "mouse" ? 3 : 4;
        long long x, y;
        int button = 0;
        if (words.size() != expected ||
            !ReadInteger(words[1], -CoordinateLimit, CoordinateLimit, x) ||
            !ReadInteger(words[2], -CoordinateLimit, CoordinateLimit, y) ||
            (expected == 4 && !ReadButton(words[3], button))) {
            reason = command == "mouse" ? "mouse needs X Y" : "click needs X Y left|right";
            return false;
        }
        event.kind = EventMouse;
        event.x = static_cast<int>(x);
        event.y = static_cast<int>(y);
        events.push_back(event);
        if (command == "click") {
            // Move, press, hold a moment, release.
            event.button = button;
            event.kind = EventPress;
            events.push_back(event);
            event.kind = EventWait;
            event.milliseconds = ClickHoldMilliseconds;
            events.push_back(event);
            event.kind = EventRelease;
            events.push_back(event);
        }
        return true;
    }
    if (command == "press" || command == "release") {
        if (words.size() != 2 || !ReadButton(words[1], event.button)) {
            reason = command + " needs left or right";
            return false;
        }
        event.kind = command == "press" ? EventPress : EventRelease;
        events.push_back(event);
        return true;
    }
    if (command == "snap") {
        // One plain file name: the snapshot stays inside its folder.
        if (words.size() != 2 || words[1].find('/') != std::string::npos || words[1] == "." ||
            words[1] == "..") {
            reason = "snap needs one file name without a folder";
            return false;
        }
        event.kind = EventSnap;
        event.name = words[1];
        events.push_back(event);
        return true;
    }
    reason = "unknown command \"" + command + "\"";
    return false;
}

}  // namespace

bool KeyFromName(const std::string& name, uint8_t& character, uint8_t& scanCode) {
    for (const NamedBiosKey& named : NamedBiosKeys) {
        if (SameName(name, named.name)) {
            // A character key arrives as typed text does: without a scan code.
            character = named.key.character;
            scanCode = character == 0 ? named.key.scan : 0;
            return true;
        }
    }
    // Ctrl+A .. Ctrl+Z give the control characters 1 .. 26.
    if (name.size() == 6 && SameName(name.substr(0, 5), "Ctrl+") &&
        std::isalpha(static_cast<unsigned char>(name[5]))) {
        character = static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(name[5])) - 'A' + 1);
        scanCode = 0;
        return true;
    }
    // A single printable character, in UTF-8.
    std::string bytes;
    if (TextToCp437(name, bytes) && bytes.size() == 1 &&
        static_cast<uint8_t>(bytes[0]) >= 32) {
        character = static_cast<uint8_t>(bytes[0]);
        scanCode = 0;
        return true;
    }
    return false;
}

bool ParseScript(const std::string& text, const std::string& fileName,
                 std::vector<ScriptEvent>& events, std::string& error) {
    events.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string reason;
        if (!ParseLine(raw, lineNumber, events, reason)) {
            error = fileName + ":" + std::to_string(lineNumber) + ": " + reason + ": \"" +
                    EscapedText(raw) + "\"";
            events.clear();
            return false;
        }
    }
    return true;
}

}  // namespace platform::headless
