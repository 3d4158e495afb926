// SPDX-License-Identifier: GPL-2.0-or-later
// The setup screen's options page: nine settings and "Go for it !"; and the
// setup of every match, which runs it and the names page.
#pragma once

#include <cstdint>

#include "toolkit/menu.h"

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

// The tone that answers a change of an option.
constexpr unsigned OptionToneHz = 400;
// On the old PC the answer tone of a change lasted as long as the redraw of
// its button; drawing is instant now, so the tone is held this long.
constexpr int64_t OptionToneMicroseconds = 20000;

// The options page, its items rebuilt from the settings.
extern MenuList OptionsMenu;

// Sets up a match: the options page and the names page, then saves the
// settings; in the demonstration, ten computer players at once.
void RunSetup();
// Fills items 1 to 10 of OptionsMenu from the settings.
void BuildOptionItems();
// Rebuilds the items and clears the value area of button k for its redraw.
void RefreshOption(uint8_t k);
// The options page until Esc (QuitMatch) or "Go for it !".
void RunOptionsPage();
// Changes option 1 to 5 at once.
void ToggleOption(uint8_t option);
