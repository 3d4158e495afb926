// SPDX-License-Identifier: GPL-2.0-or-later
// A battle screen for the tests of the battlefield and of firing: headless
// devices, the program's colours with the battle's sky, and helpers that read the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/state.h"
#include "platform/screen.h"
#include "support/fixture.h"
#include "support/screen_reading.h"

namespace battletest {

// Graphics started with the program's scheme, the standard palette, the
// battle's colours 11, 14 and 15, the whole battlefield sky. With a file
// name, the speaker's events are logged there.
void StartBattleScreen(const std::string& speakerLog = "");

// Player p with full strength and the given angle, a weapon to fire, no items.
void SetUpPlayer(uint8_t p, int16_t x, int16_t y, int16_t angle = 45);

// Solid ground (colour 13) in the rectangle, both corners included.
void PaintGround(int x1, int y1, int x2, int y2);

using testsupport::CountColour;
using testsupport::TextDifference;

}  // namespace battletest

class BattleTest : public ::testing::Test {
protected:
    void SetUp() override { battletest::StartBattleScreen(); }
};
