// The settings file Boomvale.ini in the current directory.
#pragma once

constexpr const char* SettingsFileName = "Boomvale.ini";

// Reads the settings and the players' names; missing lines read as empty
// lines, and a file that cannot be opened leaves the settings as they are.
// Throws FileDeviceError when the device fails on an opened file.
void LoadSettings();
// Writes the settings through a temporary file beside the old one; does
// nothing when the file cannot be created. Throws FileDeviceError when the
// device fails.
void SaveSettings();
