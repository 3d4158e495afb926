// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/snapshot_folder.h"

#include <filesystem>

#include "platform/regular_file.h"

namespace platform {

// Checks the folder through the error_code overload, so a path that is missing or cannot be
// examined gives a message, not an exception.
bool SnapshotFolderUsable(const std::string& folder, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    error = "BOOMVALE_SNAPSHOTS \"" + EscapedText(folder) + "\" is not a folder";
    return false;
}

}  // namespace platform
