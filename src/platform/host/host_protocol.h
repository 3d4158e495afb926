// The messages between the host and its remote pages, both ways binary and
// little-endian. The host sends records, one after another in a message:
//   'H' version, width u16, height u16, cursor width u8, cursor height u8,
//       then the cursor's picture as RGBA (alpha 0 where it is clear)
//   'P' the sixteen colour indices' shown colours, RGB each
//   'R' first row u16, row count u16, then runs of colour indices that fill
//       count * 640 pixels in reading order (a run may go on into the next
//       row): a byte of colour (low four bits) and length - 1 (high four
//       bits); high bits 15 mean length 16 + a LEB128 number that follows
//   'C' cursor x u16, y u16, shown u8
//   'S' milliseconds u32 (since the host started), frequency u16 (0: silence)
// A page sends one event a message:
//   'K' modifiers u8 (the Browser* bits of platform/browser_keys.h), code
//       length u8, KeyboardEvent.code, key length u8, KeyboardEvent.key (UTF-8)
//   'M' x u16, y u16 (screen pixels)
//   'B' button u8 (0 left, 1 right), down u8 (0 or 1)
#pragma once

#include <cstdint>
#include <string>

#include "platform/browser_keys.h"
#include "platform/screen.h"

namespace platform::host {

constexpr uint8_t ProtocolVersion = 1;

constexpr char RecordHello = 'H';
constexpr char RecordPalette = 'P';
constexpr char RecordRows = 'R';
constexpr char RecordCursor = 'C';
constexpr char RecordSpeaker = 'S';

constexpr char EventKey = 'K';
constexpr char EventMouse = 'M';
constexpr char EventButton = 'B';

// The modifier bits a key event may carry.
constexpr int AllModifiers = BrowserShift | BrowserCtrl | BrowserAlt | BrowserAltGraph | BrowserNumLock;

// A page's message is never longer: the longest key event fits with room.
constexpr size_t LargestPageMessage = 96;
// The longest KeyboardEvent.code or .key a key event may carry.
constexpr size_t LongestKeyText = 40;

// One event from a page, as read from its message.
struct PageEvent {
    char kind = 0;             // EventKey, EventMouse or EventButton
    uint8_t modifiers = 0;     // key: Browser* bits
    std::string code;          // key: KeyboardEvent.code
    std::string key;           // key: KeyboardEvent.key
    int x = 0, y = 0;          // mouse: screen pixels
    int button = 0;            // button: 0 left, 1 right
    bool down = false;         // button: pressed
};

// Reads one page message; false when it is malformed (unknown kind, wrong
// length, a position off the screen, a button other than left or right).
bool ReadPageEvent(const uint8_t* bytes, size_t size, PageEvent& event);

// Appends a 16-bit little-endian number.
void AppendU16(std::string& out, unsigned value);
// Appends a 32-bit little-endian number.
void AppendU32(std::string& out, uint32_t value);
// Appends the 'H' record with the cursor's picture.
void AppendHello(std::string& out);
// Appends the 'P' record of the screen's shown colours.
void AppendPalette(std::string& out, const Screen& screen);
// Appends an 'R' record of rows first..first+count-1 of `pixels`.
void AppendRows(std::string& out, const uint8_t (*pixels)[ScreenWidth], int first, int count);
// Appends a 'C' record.
void AppendCursor(std::string& out, int x, int y, bool shown);
// Appends an 'S' record; frequencies above 65535 are sent as 65535.
void AppendSpeaker(std::string& out, uint32_t milliseconds, unsigned hz);

}  // namespace platform::host
