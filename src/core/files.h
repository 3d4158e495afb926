// The settings file Boomvale.ini and the score file Boomvale.sco in the
// current directory.
#pragma once

#include <string>

// An error of the storage device while an opened file was read or written
// (a full disk, an I/O error). The program ends with this message.
struct FileDeviceError {
    std::string message;
};

constexpr const char* SettingsFileName = "Boomvale.ini";
constexpr const char* ScoreFileName = "Boomvale.sco";

// Missing lines read as empty lines; a file that cannot be opened leaves the
// settings as they are. Saving replaces the file through a temporary file
// beside it, and does nothing when the file cannot be created. Both throw
// FileDeviceError when the device fails on an opened file.
void LoadSettings();
void SaveSettings();
// Returns false, with a message for the player in `error`, when the score
// file exists but cannot be read whole; the table then keeps its defaults.
bool LoadScoreTable(std::string& error);
void SaveScoreTable();
