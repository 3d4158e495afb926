// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/device_tap.h"

namespace platform {

namespace {
DeviceTap* installedTap = nullptr;
}  // namespace

// Replaces the earlier tap without deleting it; install null before destroying the current one.
void InstallDeviceTap(DeviceTap* tap) { installedTap = tap; }

DeviceTap* InstalledDeviceTap() { return installedTap; }

int AskTerminal(TerminalQuestion question, TerminalAsk ask) {
    // The tap receives `ask` uncalled, so a replay can answer without touching the terminal.
    return installedTap ? installedTap->AnswerTerminal(question, ask) : ask();
}

void NoteFrameShown() {
    if (installedTap) installedTap->NoteFrameShown();
}

void NoteSnapshot(const std::string& name) {
    // Without a tap the note is simply dropped.
    if (installedTap) installedTap->NoteSnapshot(name);
}

}  // namespace platform
