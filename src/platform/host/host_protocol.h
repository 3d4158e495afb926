// SPDX-License-Identifier: GPL-2.0-or-later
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
//   'A' the page is admitted: its number u16, role u8 (RolePlayer or
//       RoleWatcher); always the first record a page gets
//   'L' the pages: count u8, then for each its number u16, seat u8 (0: none),
//       flags u8 (PageConnected, PageWatcher), name length u8, name (UTF-8)
//   'W' whose turn: the awaited player u8 (0: anybody), player count u8,
//       then for each human u8, name length u8, name (UTF-8)
// A page sends one event a message. Its first message must be the join,
// sent within a few seconds of the socket's opening:
//   'J' version u8, token length u8, token, page key length u8, page key
//       (the tab's own random id, so that a rejoin gets its seat back),
//       name length u8, name (UTF-8), seat u8 (0: none, 1..10)
// then any number of:
//   'K' modifiers u8 (the Browser* bits of platform/browser_keys.h), code
//       length u8, KeyboardEvent.code, key length u8, KeyboardEvent.key (UTF-8)
//   'M' x u16, y u16 (screen pixels)
//   'B' button u8 (0 left, 1 right), down u8 (0 or 1)
//   'I' seat u8 (0: none, 1..10), name length u8, name (UTF-8): the page
//       takes another seat or name
// The host closes a page's socket with one of the Close* codes below.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/browser_keys.h"
#include "platform/screen.h"

namespace platform::host {

constexpr uint8_t ProtocolVersion = 2;

constexpr char RecordHello = 'H';
constexpr char RecordPalette = 'P';
constexpr char RecordRows = 'R';
constexpr char RecordCursor = 'C';
constexpr char RecordSpeaker = 'S';
constexpr char RecordAdmitted = 'A';
constexpr char RecordPages = 'L';
constexpr char RecordTurn = 'W';

constexpr char EventKey = 'K';
constexpr char EventMouse = 'M';
constexpr char EventButton = 'B';
constexpr char EventIdentity = 'I';
constexpr char EventJoin = 'J';
// Not sent by pages: the server notes in the inbox that a page left.
constexpr char EventLeft = 'X';

constexpr uint8_t RolePlayer = 1;
constexpr uint8_t RoleWatcher = 2;
constexpr uint8_t PageConnected = 1;
constexpr uint8_t PageWatcher = 2;

// The codes a page's socket is closed with, so that the page can say why.
constexpr uint16_t CloseGoingAway = 1001;   // the host ended the game
constexpr uint16_t CloseOldLink = 4001;     // the token is not this game's
constexpr uint16_t CloseFull = 4002;        // no room, not even to watch
constexpr uint16_t CloseTooLate = 4003;     // no join in time
constexpr uint16_t CloseBrokeRules = 4004;  // a malformed, large or flooding message
constexpr uint16_t CloseTooSlow = 4005;     // it did not read what it was sent

// The modifier bits a key event may carry.
constexpr int AllModifiers = BrowserShift | BrowserCtrl | BrowserAlt | BrowserAltGraph | BrowserNumLock;

// A page's message is never longer: the longest join fits with room.
constexpr size_t LargestPageMessage = 160;
// The longest KeyboardEvent.code or .key a key event may carry.
constexpr size_t LongestKeyText = 40;
// The longest token and page key a join may carry.
constexpr size_t LongestToken = 64;
// The longest name of a page, in bytes of UTF-8.
constexpr size_t LongestPageName = 48;
// Seats are the match's player numbers.
constexpr int MostSeats = 10;

// One event from a page, as read from its message.
struct PageEvent {
    char kind = 0;             // EventKey, EventMouse, EventButton, EventIdentity, EventJoin
                               // (EventLeft in the inbox)
    int page = 0;              // the page's number (set by the server)
    int seat = 0;              // identity, join: the seat asked for; in the inbox the
                               // page's seat when it sent the event
    std::string name;          // identity, join: the page's name
    std::string token;         // join: the token shown
    std::string pageKey;       // join: the tab's id
    uint8_t modifiers = 0;     // key: Browser* bits
    std::string code;          // key: KeyboardEvent.code
    std::string key;           // key: KeyboardEvent.key
    int x = 0, y = 0;          // mouse: screen pixels
    int button = 0;            // button: 0 left, 1 right
    bool down = false;         // button: pressed
};

// Reads one page message; false when it is malformed (unknown kind, wrong
// length, a position off the screen, a button other than left or right, a
// seat that is none, a name with control characters).
bool ReadPageEvent(const uint8_t* bytes, size_t size, PageEvent& event);

// One player of the match as the pages list it.
struct TurnPlayer {
    std::string name;  // UTF-8
    bool human = false;
};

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
// Appends an 'A' record.
void AppendAdmitted(std::string& out, int page, uint8_t role);
// Appends a string with its length as one byte (cut to 255 bytes).
void AppendShortString(std::string& out, const std::string& text);
// Appends a 'W' record.
void AppendTurn(std::string& out, int awaited, const std::vector<TurnPlayer>& players);

}  // namespace platform::host
