// SPDX-License-Identifier: GPL-2.0-or-later
// What the program says at its start to a player who did not start it
// from a terminal: a desktop's menu sends the standard error to a log that
// nobody reads, so a window backend shows such notices in a message box.
#pragma once

#include <string>

namespace platform {

enum StartNoticeKind : unsigned char {
    StartNoticeError,    // the program ends after it
    StartNoticeWarning,  // the program plays on, but loses something (saves nothing)
};

// Shows a notice the desktop's way and returns when the player has read it.
using StartNoticeShower = void (*)(StartNoticeKind kind, const std::string& message);

// Installs the shower (null: none); a window backend installs its own.
void SetStartNoticeShower(StartNoticeShower shower);

// Shows `message`, which the caller has also written on the standard error,
// through the installed shower when the standard error is no terminal.
// From a terminal the line there is enough.
void ShowStartNotice(StartNoticeKind kind, const std::string& message);

}  // namespace platform
