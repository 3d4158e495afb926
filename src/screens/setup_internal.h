// The pieces of the setup screen, shared by its files and open to the tests.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/menu.h"

// The options page: nine options and "Go for it !", rebuilt from the settings.
extern MenuList OptionsMenu;
// The small menu of options 6 to 9 (error rate, money, games, players).
extern MenuList ValueMenu;
// The question human or computer for one player, and the personalities.
extern MenuList HumanMenu;
extern MenuList ComputerMenu;

constexpr uint8_t ValueMenuWayOut = 5;
// The tone that answers a change of an option.
constexpr unsigned OptionToneHz = 400;
// On the old PC the answer tone of a change lasted as long as the redraw of
// its button; drawing is instant now, so the tone is held this long.
constexpr int64_t OptionToneMicroseconds = 20000;

// Options page.
void RunOptionsPage();
// Options 1 to 5 change at once.
void ToggleOption(uint8_t option);

// Value menus of options 6 to 9.
void SetUpValueMenu(uint8_t option);
// Item 1 (maximum), 2 (up), 3 (down) or 4 (minimum) of the value menu.
void StepOptionValue(uint8_t option, uint8_t item);
// The tone, in Hz, that answers a change of the option's value.
unsigned ValueToneHz(uint8_t option);
void RunValueMenu(uint8_t option);

// Names page.
void ResetPlayerForMatch(int i);
void SetUpDemoPlayers();
void SetUpHumanMenu(int i);
void SetUpComputerMenu();
// Position 1..5 of a personality name among ComputerMenu's items, 0 for none.
uint8_t PersonalityIndex(const std::string& name);
void RunNamesPage();
