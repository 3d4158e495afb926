// SPDX-License-Identifier: GPL-2.0-or-later
// The recording of a game: the device log. Every call the program makes to
// the backend, in order, with what the backend answered, plus the terminal's
// answers and the files read; the input each call took follows it.
//
// The file: the magic line, then one zlib stream of entries. An entry is a
// kind byte and its fields: unsigned numbers as LEB128 varints, signed ones
// zigzag coded, texts as a length and the bytes. Clock readings and log
// stamps are deltas from the one before; a call entry that repeats the last
// call entry exactly (what it took may lie between) becomes a count.
#pragma once

#include <cstdint>
#include <string>

namespace platform::record {

// The first line of every recording file: these words and the format's
// version, so that a program can name the version of a file it cannot play.
constexpr char FileMagicWords[] = "BOOMVALE recording ";
// The first bytes of a recording of this program's format.
constexpr char FileMagic[] = "BOOMVALE recording 1\n";
constexpr size_t FileMagicLength = sizeof FileMagic - 1;
// The largest entry stream a reader accepts (a bomb of zeros stays bounded).
constexpr size_t LargestStream = size_t{512} << 20;

enum EntryKind : uint8_t {
    // The start: `a` the format version; one EntryArgument per argument follows.
    EntryStart = 1,
    EntryArgument,     // text: one command-line argument
    // Calls of the program, in order.
    EntryOpen,         // Open; its answer follows as EntryOpened
    EntryClose,
    EntryNow,          // a: the clock reading in device ticks (ClockResolutionUs)
    EntrySleep,        // a: microseconds asked for
    EntryRetrace,
    EntryPump,
    EntryWaitForInput,
    EntrySpeakerOn,    // a: hz, b: log stamp in milliseconds
    EntrySpeakerOff,   // b: log stamp in milliseconds
    EntrySetIcon,      // a: width, b: height
    EntryTerminal,     // a: the question, b: the answer
    EntryFileRead,     // text: name, a: size limit, b: outcome, data: bytes or reason
    EntryEnterFolder,  // text: the folder, a: 1 entered, data: the reason it was not
    EntryRepeat,       // a: how many more times the call before came, exactly
    // What happened during the call before them, in order.
    EntryOpened,       // a: 1 opened, 0 failed; text: the reason
    EntryKey,          // a: character, b: scan code (with the stamp)
    EntryMouse,        // a: x, b: y (with the stamp)
    EntryButtons,      // a: the button bits (with the stamp)
    EntryQuit,         // the program was asked to end (with the stamp)
    EntryFrame,        // the window showed the presented image
    EntrySnapshot,     // text: the snapshot written
    // The program ended normally.
    EntryEnd,
    EntryKindCount,
};

// The format version EntryStart carries (and the file's first line).
constexpr int64_t FormatVersion = 1;

// The format version named by the first line of a file's bytes, or -1 when
// they do not start as a recording at all.
int64_t RecordingFileVersion(const std::string& fileBytes);

struct Entry {
    EntryKind kind = EntryEnd;
    int64_t a = 0;
    int64_t b = 0;
    int64_t stamp = 0;  // input entries: the backend's log clock, milliseconds
    std::string text;
    std::string data;

    bool operator==(const Entry&) const = default;
};

// A call of the program (as against what happened during one).
bool IsCall(EntryKind kind);
// Input entries carry a log stamp, so a replay in a window keeps their pace.
bool IsStampedInput(EntryKind kind);
// The entry as words for a message, e.g. "Sleep 1000 us" or "Pump".
std::string DescribeEntry(const Entry& entry);

}  // namespace platform::record
