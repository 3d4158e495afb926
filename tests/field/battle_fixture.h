// A battle screen for the tests of the battlefield: headless devices, the
// program's colours with the battle's sky, and helpers that read the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/state.h"
#include "platform/screen.h"
#include "support/fixture.h"

namespace battletest {

// Graphics started with the program's scheme, the standard palette, the
// battle's colours 11, 14 and 15, the whole battlefield sky. With a file
// name, the speaker's events are logged there.
void StartBattleScreen(const std::string& speakerLog = "");

// Player p with full strength and the given angle, a weapon to fire, no items.
void SetUpPlayer(uint8_t p, int16_t x, int16_t y, int16_t angle = 45);

// Solid ground (colour 13) in the rectangle, both corners included.
void PaintGround(int x1, int y1, int x2, int y2);

// Empty when the screen shows exactly `text` in `colour` at (x, y): the
// letter pixels in that colour and no other pixel of the text's cells in it.
// Otherwise a description of the first difference.
std::string TextDifference(int x, int y, const std::string& text, uint8_t colour, int size = 1);

// Number of pixels of `colour` in the rectangle.
int CountColour(int x1, int y1, int x2, int y2, uint8_t colour);

}  // namespace battletest

class BattleTest : public ::testing::Test {
protected:
    void SetUp() override { battletest::StartBattleScreen(); }
};
