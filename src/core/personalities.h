// SPDX-License-Identifier: GPL-2.0-or-later
// The five computer personalities and the names that mark a player as one.
#pragma once

#include <cstdint>
#include <string>

constexpr uint8_t PersonalityCount = 5;
constexpr uint8_t PersonalityObliterant = 1;
constexpr uint8_t PersonalityParabolo = 2;
constexpr uint8_t PersonalityRook = 3;
constexpr uint8_t PersonalityVexor = 4;
constexpr uint8_t PersonalityPudge = 5;

// The player's name of personality q (1..5): the computer mark and its word.
std::string PersonalityName(int q);
// The personality a player of this name is, 0 for any other name.
uint8_t PersonalityOf(const std::string& name);
