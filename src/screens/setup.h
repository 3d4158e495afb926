// The setup screen: the options page and the names page.
#pragma once

#include <cstdint>

// The buttons of the options page, top to bottom: options 1 to 5 change at
// once, 6 to 9 open a value menu, and "Go for it !" goes on to the names.
constexpr uint8_t OptionSoundFx = 1;
constexpr uint8_t OptionFlightSoundFx = 2;
constexpr uint8_t OptionReflectingWalls = 3;
constexpr uint8_t OptionShowTrace = 4;
constexpr uint8_t OptionUseMouse = 5;
constexpr uint8_t OptionErrorRate = 6;
constexpr uint8_t OptionStartMoney = 7;
constexpr uint8_t OptionGamesPerMatch = 8;
constexpr uint8_t OptionPlayerCount = 9;
constexpr uint8_t OptionGo = 10;

void RunSetup();
void BuildOptionItems();
void RefreshOption(uint8_t k);
void DrawName(uint8_t i, bool withCursor);
