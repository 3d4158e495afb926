// SPDX-License-Identifier: GPL-2.0-or-later
// Boomvale.ini: the sound options, walls, trace, start money, games per
// match, the number of players and their names. The file is read by line
// position; the labels are for people and are never compared.
#include "core/settings_file.h"

#include "core/file_access.h"

#include <cstdint>
#include <string>

#include "core/format.h"
#include "core/state.h"

namespace {

constexpr size_t LineLimit = 255;
constexpr size_t MoneyColumn = 22;  // the number of line 7 starts here

bool SaysNo(const std::string& line) { return UpperText(line).find("NO") != std::string::npos; }

uint8_t OptionFromLine(const std::string& line) { return SaysNo(line) ? 0 : 1; }

uint8_t WallModeFromLine(const std::string& line) {
    if (SaysNo(line)) return 0;
    return UpperText(line).find("RND") != std::string::npos ? 1 : 2;
}

int32_t MoneyFromLine(const std::string& line) {
    std::string number = line.size() >= MoneyColumn ? line.substr(MoneyColumn - 1) : "";
    int32_t money = ParseNumber(number);
    return money > MaxStartMoney ? MaxStartMoney : money;
}

uint8_t PlayerCountFromLine(const std::string& line) {
    // The count passes through a 16-bit integer before it is clamped.
    auto count = static_cast<int16_t>(ParseNumber(line));
    if (count < 2) return 2;
    if (count > MaxPlayers) return MaxPlayers;
    return static_cast<uint8_t>(count);
}

std::string SettingsText() {
    std::string text;
    auto line = [&text](const std::string& content) { text += content + DosLineEnd; };
    line("BoomVale - Initialization File");
    line("");
    line("SoundFX                " + YesNoText(SoundFx));
    line("Flight SoundFX         " + YesNoText(FlightSoundFx));
    line("Reflecting Walls       " + NoRndYesText(ReflectingWalls));
    line("Show Trace             " + YesNoText(ShowTrace));
    line("Money from Start : $ " + FormatInt(StartMoney, 5));
    line("Games per Match       " + FormatInt(GamesPerMatch, 5));
    line("Number of Players     " + FormatInt(PlayerCount, 5));
    line("");
    line("Players :");
    line("");
    int count = PlayerCount > MaxPlayers ? MaxPlayers : PlayerCount;
    for (int p = 1; p <= count; ++p) line(Players[p].Name.substr(0, MaxNameLength));
    return text;
}

}  // namespace

void SettingsFromText(const std::string& bytes) {
    size_t pos = 0;
    auto next = [&bytes, &pos]() { return TakeLine(bytes, pos, LineLimit); };
    next();  // title
    next();  // empty
    SoundFx = OptionFromLine(next());
    FlightSoundFx = OptionFromLine(next());
    ReflectingWalls = WallModeFromLine(next());
    ShowTrace = OptionFromLine(next());
    StartMoney = MoneyFromLine(next());
    GamesPerMatch = static_cast<uint8_t>(ParseNumber(next()) % 256);
    PlayerCount = PlayerCountFromLine(next());
    next();  // empty
    next();  // "Players :"
    next();  // empty
    for (int p = 1; p <= PlayerCount; ++p) Players[p].Name = TakeLine(bytes, pos, MaxNameLength);
}

std::string LoadSettings() {
    std::string bytes, notice;
    GameFileState state = ReadGameFile(SettingsFileName, bytes, notice);
    SettingsFileKept = state == GameFileUnreadable ? 1 : 0;
    if (state == GameFileLoaded) SettingsFromText(bytes);
    return notice;
}

void SaveSettings() {
    if (!SettingsFileKept) ReplaceFile(SettingsFileName, SettingsText());
}
