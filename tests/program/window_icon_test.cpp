// SPDX-License-Identifier: GPL-2.0-or-later
// The window's icon is the game's own tank, read back from the screen, and
// drawing it leaves no trace on the screen, the palette or the player.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/state.h"
#include "platform/devices.h"
#include "platform/screen.h"
#include "program/window_icon.h"
#include "support/fixture.h"
#include "toolkit/graphics.h"
#include "toolkit/keyboard.h"

namespace {

class WindowIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::StartHeadless();
        ToolkitInit();
        ASSERT_TRUE(StartGraphics(ProgramColourScheme));
        SetStandardPalette();
        ResetGameState();
    }

    static uint32_t Colour(uint8_t index) {
        return platform::PresentedColour(platform::TheScreen(), index) | 0xFF000000u;
    }
};

TEST_F(WindowIconTest, ShowsTheTankInPlayerOnesColourOnATransparentSky) {
    std::vector<uint32_t> icon = DrawTankIcon();
    ASSERT_EQ(icon.size(), static_cast<size_t>(TankIconSize * TankIconSize));
    int tank = 0, other = 0;
    for (uint32_t pixel : icon) {
        if (pixel == Colour(1)) {
            ++tank;
        } else if (pixel != 0) {
            ++other;
        }
    }
    // Hull (5 rows of 15..19 pixels), turret (3 rows) and barrel, each
    // pixel doubled both ways.
    EXPECT_GT(tank, 4 * 100);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(icon[0], 0u) << "the sky is transparent";
    // The hull's widest row, 3 rows above the area's lower edge's 5, crosses
    // the middle of the icon.
    EXPECT_EQ(icon[static_cast<size_t>((TankIconSize - 13) * TankIconSize + TankIconSize / 2)], Colour(1));
}

TEST_F(WindowIconTest, LeavesScreenPaletteAndPlayerAsTheyWere) {
    platform::SetDrawColour(7);
    platform::DrawLine(0, 0, 30, 30);  // something already in the corner
    Players[1].X = 300;
    Players[1].Men = 40;
    auto before = std::make_unique<platform::Screen>(platform::TheScreen());
    DrawTankIcon();
    const platform::Screen& after = platform::TheScreen();
    EXPECT_EQ(std::memcmp(before->pixels, after.pixels, sizeof after.pixels), 0);
    EXPECT_EQ(std::memcmp(before->registers, after.registers, sizeof after.registers), 0);
    EXPECT_EQ(after.drawColour, before->drawColour);
    EXPECT_EQ(Players[1].X, 300);
    EXPECT_EQ(Players[1].Men, 40);
}

}  // namespace
