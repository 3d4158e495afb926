// SPDX-License-Identifier: GPL-2.0-or-later
// A tap on the devices that the program reads without going through the
// backend (the terminal, files read whole) and on the moments a backend
// shows a picture. Nothing is tapped unless a tap is installed; a recorder
// installs one to note each answer, a replay to give the noted answers back.
#pragma once

#include <cstddef>
#include <string>

#include "platform/regular_file.h"

namespace platform {

enum TerminalQuestion : unsigned char {
    TerminalIsTerminal,  // 1 when the text reaches a terminal, else 0
    TerminalWidth,       // the terminal's columns
};

// Asks the real device: what an installed tap calls to get the answer.
using TerminalAsk = int (*)();
using FileAsk = ReadOutcome (*)(const std::string& name, size_t limit, std::string& bytes,
                                std::string& reason);
using FolderAsk = bool (*)(const std::string& folder, std::string& error);

class DeviceTap {
public:
    virtual ~DeviceTap() = default;
    // The answer to a question put to the terminal; `ask` puts it for real.
    virtual int AnswerTerminal(TerminalQuestion question, TerminalAsk ask) = 0;
    // The outcome of reading a file whole; `ask` reads it for real.
    virtual ReadOutcome AnswerFileRead(const std::string& name, size_t limit, std::string& bytes,
                                       std::string& reason, FileAsk ask) = 0;
    // Whether the folder was made the current directory; `ask` enters it.
    virtual bool AnswerEnterFolder(const std::string& folder, std::string& error, FolderAsk ask) = 0;
    // A backend has just shown the presented image in its window.
    virtual void NoteFrameShown() = 0;
    // A backend has just written the presented image as a snapshot `name`.
    virtual void NoteSnapshot(const std::string& name) = 0;
};

// Installs the tap (null: none). The caller keeps it alive while installed.
void InstallDeviceTap(DeviceTap* tap);
// The installed tap, or null.
DeviceTap* InstalledDeviceTap();

// The terminal's answer, through the tap when one is installed.
int AskTerminal(TerminalQuestion question, TerminalAsk ask);
// Tells the tap, if any, that a frame was shown.
void NoteFrameShown();
// Tells the tap, if any, that a snapshot was written.
void NoteSnapshot(const std::string& name);

}  // namespace platform
