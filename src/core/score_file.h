// The score file Boomvale.sco in the current directory: the lucky shots.
#pragma once

#include <string>

constexpr const char* ScoreFileName = "Boomvale.sco";

// Reads the lucky shots; false, with a message for the player in `error`,
// when the file exists but cannot be read whole (the table then keeps its
// defaults). Throws FileDeviceError when the device fails.
bool LoadScoreTable(std::string& error);
// Writes the lucky shots through a temporary file beside the old one.
// Throws FileDeviceError when the device fails.
void SaveScoreTable();
