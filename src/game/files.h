// The settings file Boomvale.ini and the score file Boomvale.sco in the
// current directory.
#pragma once

#include <string>

constexpr const char* SettingsFileName = "Boomvale.ini";
constexpr const char* ScoreFileName = "Boomvale.sco";

void LoadSettings();
void SaveSettings();
// Returns false, with a message for the player in `error`, when the score
// file exists but cannot be read whole; the table then keeps its defaults.
bool LoadScoreTable(std::string& error);
void SaveScoreTable();
