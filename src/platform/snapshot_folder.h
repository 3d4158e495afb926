// SPDX-License-Identifier: GPL-2.0-or-later
// The folder snapshots go to, checked before a run that takes them (the
// headless runs and the headless replays), in every build: the browser
// build too, which writes no pictures.
#pragma once

#include <string>

namespace platform {

// The folder BOOMVALE_SNAPSHOTS names exists as a folder; else false with
// the reason.
bool SnapshotFolderUsable(const std::string& folder, std::string& error);

}  // namespace platform
