// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/record/recording_format.h"

namespace platform::record {

// Reads only the plain first line: "BOOMVALE recording 12" and a line end give 12, so a caller can
// name a foreign format before inflating.
int64_t RecordingFileVersion(const std::string& fileBytes) {
    const size_t words = sizeof FileMagicWords - 1;
    if (fileBytes.compare(0, words, FileMagicWords) != 0) return -1;
    // At most nine digits, then the line's end: a version, not noise.
    int64_t version = 0;
    size_t at = words;
    for (; at < fileBytes.size() && at < words + 9; ++at) {
        char c = fileBytes[at];
        if (c < '0' || c > '9') break;
        // Nine digits reach at most 999999999, so this cannot overflow.
        version = version * 10 + (c - '0');
    }
    // Rejects a missing number, a file that ends within the line, and a tenth digit, which stands
    // where the line end must be.
    if (at == words || at >= fileBytes.size() || fileBytes[at] != '\n') return -1;
    return version;
}

// Rests on the order of the enum: a new call kind must be placed between these two, or the replay
// takes it for something that happened during a call.
bool IsCall(EntryKind kind) { return kind >= EntryOpen && kind <= EntryEnterFolder; }

// For these kinds the replay takes its log clock from the entry's stamp; the speaker calls carry
// theirs in b instead.
bool IsStampedInput(EntryKind kind) {
    return kind == EntryKey || kind == EntryMouse || kind == EntryButtons || kind == EntryQuit;
}

std::string DescribeEntry(const Entry& e) {
    auto n = [](int64_t v) { return std::to_string(v); };
    switch (e.kind) {
        case EntryStart: return "the start";
        case EntryArgument: return "an argument";
        case EntryOpen: return "Open";
        case EntryClose: return "Close";
        case EntryNow: return "Now";
        case EntrySleep: return "Sleep " + n(e.a) + " us";
        case EntryRetrace: return "WaitRetrace";
        case EntryPump: return "Pump";
        case EntryWaitForInput: return "WaitForInput";
        case EntrySpeakerOn: return "SpeakerOn " + n(e.a) + " Hz";
        case EntrySpeakerOff: return "SpeakerOff";
        case EntrySetIcon: return "SetIcon " + n(e.a) + "x" + n(e.b);
        case EntryTerminal: return e.a == 0 ? "the terminal's kind" : "the terminal's width";
        case EntryFileRead: return "reading the file \"" + e.text + "\"";
        case EntryEnterFolder: return "entering the folder \"" + e.text + "\"";
        case EntryRepeat: return "a repeat";
        case EntryOpened: return "the answer of Open";
        case EntryKey: return "a key";
        case EntryMouse: return "a mouse move";
        case EntryButtons: return "the mouse buttons";
        case EntryQuit: return "a quit";
        case EntryFrame: return "a frame";
        case EntrySnapshot: return "the snapshot " + e.text;
        case EntryEnd: return "the end of the game";
        // Without a default label, a compiler that checks enum switches can point out a kind left
        // out here; values outside the enum fall through to the last return.
        case EntryKindCount: break;
    }
    return "an unknown entry";
}

}  // namespace platform::record
