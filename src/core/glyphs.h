// SPDX-License-Identifier: GPL-2.0-or-later
// The code page 437 characters the game draws besides letters and digits.
#pragma once

constexpr char ArrowUp = 24;
constexpr char ArrowDown = 25;
constexpr char ArrowRight = 26;
constexpr char ArrowLeft = 27;
constexpr char GuillemetLeft = static_cast<char>(174);
constexpr char GuillemetRight = static_cast<char>(175);
constexpr char FullBlock = static_cast<char>(219);
constexpr char DegreeSign = static_cast<char>(248);
