// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file Boomvale.ini in the current directory.
#pragma once

constexpr const char* SettingsFileName = "Boomvale.ini";

#include <string>

// Reads the settings and the players' names; missing lines read as empty
// lines, and a missing file leaves the settings as they are. A file that
// exists but cannot be read (no permission, not a regular file, far too
// large) leaves them too, returns a one-line notice for the player, and is
// never replaced by SaveSettings. Throws FileDeviceError when the device
// fails on an opened file.
std::string LoadSettings();
// Writes the settings through a temporary file beside the old one; does
// nothing when the file cannot be created or could not be read at start.
// Throws FileDeviceError when the device fails.
void SaveSettings();
// The settings from the text of a settings file.
void SettingsFromText(const std::string& bytes);
