// SPDX-License-Identifier: GPL-2.0-or-later
// The tank's figure pixel by pixel: hull, turret, barrel, parachute, and the
// decorations (white flag, shield ring, quake marks) with their clipping and
// overwrite rules; the dimming of the tank's colour by strength.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "support/battle_screen.h"
#include "field/tanks.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Rows 270 to 312 and columns 180 to 220 around this position lie well inside the field, so the
// field's clipping never touches the shapes compared here.
constexpr int TankX = 200;
constexpr int TankY = 300;

// Both ends are inclusive, and a pixel inserted twice counts once, so overlapping parts can simply
// be added together.
void AddRow(PixelSet& pixels, int x1, int x2, int y) {
    for (int x = x1; x <= x2; ++x) pixels.insert({x, y});
}

PixelSet HullAndTurret(int x, int y) {
    PixelSet pixels;
    // Half widths from the bottom row upward: row Y spans X-7 to X+7, or 15 pixels, and the widest
    // row, Y-2, spans 19. The last three entries are the turret, whose top row is Y-7; a barrel
    // pointing straight up therefore first shows at Y-8.
    const int half[8] = {7, 8, 9, 8, 7, 4, 4, 3};
    for (int row = 0; row < 8; ++row) AddRow(pixels, x - half[row], x + half[row], y - row);
    return pixels;
}

// Every pixel of colour `colour` in a window around the tank.
PixelSet PixelsOf(uint8_t colour) {
    PixelSet pixels;
    // The window reaches above the canopy's top row, Y-22, and below the lowest ring point, Y+7.
    // Pixels farther out would go unnoticed by the tests that compare whole sets.
    for (int y = TankY - 30; y <= TankY + 12; ++y) {
        for (int x = TankX - 20; x <= TankX + 20; ++x) {
            if (platform::GetPixel(x, y) == colour) pixels.insert({x, y});
        }
    }
    return pixels;
}

}  // namespace

TEST_F(BattleTest, StandingTankIsHullTurretAndBarrel) {
    struct Case {
        int16_t angle;
        PixelSet barrel;
    };
    PixelSet up, right;
    // The barrel starts at (X, Y-5) and is 10 pixels long, but only the part outside the turret is
    // listed. Upward that leaves Y-15 to Y-8; to the right it leaves X+5 to X+10, since the turret
    // is 4 wide on each side in that row.
    for (int y = TankY - 15; y <= TankY - 8; ++y) up.insert({TankX, y});
    for (int x = TankX + 5; x <= TankX + 10; ++x) right.insert({x, TankY - 5});
    for (const Case& c : {Case{90, up}, Case{0, right}}) {
        platform::ClearDevice();
        battletest::SetUpPlayer(3, TankX, TankY, c.angle);
        DrawTank(3, 1, PoseStanding);
        PixelSet expected = HullAndTurret(TankX, TankY);
        expected.insert(c.barrel.begin(), c.barrel.end());
        EXPECT_EQ(PixelsOf(3), expected) << "angle " << c.angle;
        // Erasing goes over the same figure again, so position, angle and pose must still be those
        // it was drawn with.
        DrawTank(3, 0, PoseStanding);
        EXPECT_TRUE(PixelsOf(3).empty()) << "erased, angle " << c.angle;
    }
}

TEST_F(BattleTest, HangingTankHasCanopyAndCordsButNoBarrel) {
    battletest::SetUpPlayer(4, TankX, TankY, 90);
    DrawTank(4, 1, PoseHanging);
    PixelSet drawn = PixelsOf(4);
    PixelSet hull = HullAndTurret(TankX, TankY);
    for (const auto& pixel : hull) EXPECT_TRUE(drawn.count(pixel)) << pixel.first << "," << pixel.second;
    // Half widths from the canopy's lowest row, Y-16, up to its top row, Y-22. The loop looks at
    // 21 columns in each row, so a canopy that is too wide fails just like one with gaps.
    const int canopy[7] = {7, 7, 7, 6, 6, 5, 3};
    for (int row = 0; row < 7; ++row) {
        for (int x = TankX - 10; x <= TankX + 10; ++x) {
            bool inside = std::abs(x - TankX) <= canopy[row];
            EXPECT_EQ(drawn.count({x, TankY - 16 - row}) == 1, inside) << x << ", row " << row;
        }
    }
    // The three cords from under the canopy down to the turret.
    for (auto end : {std::pair{TankX - 5, TankY - 15}, std::pair{TankX + 5, TankY - 15},
                     std::pair{TankX, TankY - 15}, std::pair{TankX, TankY - 9}}) {
        // Just the ends of the cords are checked; the pixels a slanting cord takes on its way are
        // left open.
        EXPECT_TRUE(drawn.count(end)) << end.first << "," << end.second;
    }
    // No barrel: nothing between turret and cords but the cords, nothing below.
    EXPECT_FALSE(drawn.count({TankX + 8, TankY - 5}));
    EXPECT_EQ(battletest::CountColour(TankX - 20, TankY + 1, TankX + 20, TankY + 12, 4), 0);
    DrawTank(4, 0, PoseHanging);
    EXPECT_TRUE(PixelsOf(4).empty());
}

struct FlagCase {
    int16_t wind;
    // clothLeft is the end near the pole and clothRight the far end, whichever way the wind blows.
    // For wind -300 they are -1 and -6, so clothRight is then the smaller, and the test has to
    // take min and max of the two.
    int clothLeft, clothRight;  // columns relative to X
};

// GoogleTest finds this overload by its name and signature and uses it to show the parameter in
// its messages.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << "wind " << c.wind; }

class WhiteFlag : public BattleTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(WhiteFlag, BlowsWithTheWindAndReplacesTheBarrel) {
    const FlagCase& c = GetParam();
    Wind = c.wind;
    // At 45 degrees a barrel would leave pixels to the upper right of the turret, so one drawn
    // along with the flag would break the exact comparison below.
    battletest::SetUpPlayer(2, TankX, TankY, 45);
    Players[2].Ammo[1] = 0;  // out of weapons
    DrawTank(2, 1, PoseStanding);
    PixelSet expected = HullAndTurret(TankX, TankY);
    // The pole; in calm air the cloth hangs over its top three pixels.
    for (int y = TankY - 13; y <= TankY - 8; ++y) {
        // In calm air the white cloth covers the pole at Y-13 to Y-11, leaving Y-10 to Y-8 in the
        // player's colour. In wind the cloth starts one column to the side and all six pole pixels
        // remain.
        if (c.clothLeft != 0 || y > TankY - 11) expected.insert({TankX, y});
    }
    EXPECT_EQ(PixelsOf(2), expected);
    // Cloth rows start at round(X + s) and end one row lower at round(X + 6s).
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(platform::GetPixel(TankX + c.clothLeft, TankY - 13 + row), 15) << row;
        EXPECT_EQ(platform::GetPixel(TankX + c.clothRight, TankY - 12 + row), 15) << row;
    }
    PixelSet cloth = PixelsOf(15);
    for (const auto& pixel : cloth) {
        int dx = pixel.first - TankX;
        EXPECT_GE(dx, std::min(c.clothLeft, c.clothRight));
        EXPECT_LE(dx, std::max(c.clothLeft, c.clothRight));
    }
}

INSTANTIATE_TEST_SUITE_P(Winds, WhiteFlag,
                         ::testing::Values(FlagCase{-300, -1, -6}, FlagCase{0, 0, 1},
                                           FlagCase{5, 1, 6}));

TEST_F(BattleTest, ShieldRingPaintsOnlySkyAndErasingLeavesTheGround) {
    battletest::SetUpPlayer(5, TankX, TankY, 90);
    Players[5].Ammo[ItemShield] = 1;
    battletest::PaintGround(TankX - 20, TankY + 1, TankX + 20, TankY + 12);
    DrawTank(5, 1, PoseStanding);
    // Ring points in the sky are drawn, those in the ground are not.
    const std::pair<int, int> sky[] = {{-12, -3}, {12, -3}, {-11, 0}, {11, 0}, {0, -17},
                                       {-2, -17}, {2, -17}, {-12, -7}, {8, -14}};
    for (auto [dx, dy] : sky) EXPECT_EQ(platform::GetPixel(TankX + dx, TankY + dy), 5) << dx << "," << dy;
    const std::pair<int, int> ground[] = {{-10, 2}, {10, 2}, {0, 7}, {-2, 7}, {-6, 5}};
    for (auto [dx, dy] : ground) EXPECT_EQ(platform::GetPixel(TankX + dx, TankY + dy), 13) << dx << "," << dy;
    // The points above are samples; this count covers the whole ground area, so a ring pixel at
    // any other place in it fails too.
    EXPECT_EQ(battletest::CountColour(TankX - 20, TankY + 1, TankX + 20, TankY + 12, 5), 0);
    DrawTank(5, 0, PoseStanding);
    EXPECT_TRUE(PixelsOf(5).empty());
    // 41 columns by 12 rows: the full count shows that erasing left no hole in the ground.
    EXPECT_EQ(battletest::CountColour(TankX - 20, TankY + 1, TankX + 20, TankY + 12, 13), 41 * 12);
}

TEST_F(BattleTest, QuakeMarksArePaintedIntoTheGroundAndLeaveHoles) {
    battletest::SetUpPlayer(6, TankX, TankY, 90);
    Players[6].Ammo[ItemQuakeProtection] = 1;
    battletest::PaintGround(TankX - 20, TankY + 1, TankX + 20, TankY + 12);
    DrawTank(6, 1, PoseStanding);
    const std::pair<int, int> marks[] = {{-6, 2}, {-5, 3}, {-4, 3}, {-3, 2}, {-2, 2},
                                         {-1, 3}, {0, 3},  {6, 2},  {5, 3},  {4, 3},
                                         {3, 2},  {2, 2},  {1, 3}};
    for (auto [dx, dy] : marks) EXPECT_EQ(platform::GetPixel(TankX + dx, TankY + dy), 6);
    // The 13 marks listed are all there is. Unlike the ring, they replace ground pixels, and
    // erasing sets them to 0 instead of restoring the ground.
    EXPECT_EQ(battletest::CountColour(TankX - 20, TankY + 1, TankX + 20, TankY + 12, 6), 13);
    DrawTank(6, 0, PoseStanding);
    for (auto [dx, dy] : marks) EXPECT_EQ(platform::GetPixel(TankX + dx, TankY + dy), 0);
}

TEST_F(BattleTest, DecorationPixelsOutsideTheFieldAreSkipped) {
    struct Case {
        int16_t x, y;
    };
    for (Case c : {Case{3, 100}, Case{636, 100}, Case{100, 476}, Case{-1, 100}, Case{100, -1}}) {
        // Even a forced plot is clipped. Columns 3 and 636 and row 476 are refused, while (4, 475)
        // below is accepted, so the limits themselves belong to the field.
        PlotTankPixel(c.x, c.y, 7, 1, true);
        EXPECT_EQ(platform::GetPixel(c.x, c.y), 0) << c.x << "," << c.y;
    }
    PlotTankPixel(4, 475, 7, 1, true);
    EXPECT_EQ(platform::GetPixel(4, 475), 7);
    // Unforced: drawing paints only sky, erasing clears only the own colour.
    PlotTankPixel(10, 10, 7, 1, false);
    EXPECT_EQ(platform::GetPixel(10, 10), 7);
    platform::PutPixel(11, 10, 3);
    // The pixel holds 3, which is neither sky nor the plotted colour 7, so both the drawing and
    // the erasing must leave it alone.
    PlotTankPixel(11, 10, 7, 1, false);
    PlotTankPixel(11, 10, 7, 0, false);
    EXPECT_EQ(platform::GetPixel(11, 10), 3);
    PlotTankPixel(10, 10, 7, 0, false);
    EXPECT_EQ(platform::GetPixel(10, 10), 0);
}

TEST_F(BattleTest, BarrelAngleOutsideItsRangeIsStoredAndDrawnAsLimit) {
    battletest::SetUpPlayer(1, TankX, TankY, 200);
    DrawTank(1, 1, PoseStanding);
    EXPECT_EQ(Players[1].Angle, 180);
    EXPECT_EQ(platform::GetPixel(TankX - 10, TankY - 5), 1);
    Players[1].Angle = -20;
    // DrawBarrel limits the angle by itself and writes it back to the player's record. The barrel
    // drawn at 180 degrees is still on the screen, but it points the other way and cannot satisfy
    // the next check.
    DrawBarrel(1, 1, 360);
    EXPECT_EQ(Players[1].Angle, 0);
    EXPECT_EQ(platform::GetPixel(TankX + 10, TankY - 5), 1);
}

TEST_F(BattleTest, StandingTankDimsItsColourByStrength) {
    struct Case {
        int16_t men;
        platform::ColourRegister expected;
    };
    // Player 1 is red 63, 0, 0 in the standard palette.
    for (Case c : {Case{100, {63, 0, 0}}, Case{50, {32, 0, 0}}, Case{0, {0, 0, 0}}}) {
        battletest::SetUpPlayer(1, TankX, TankY, 90);
        Players[1].Men = c.men;
        // Strength scales the colour register, not the pixels, which keep the number 1. With 50
        // men, 63 * 50 / 100 = 31.5 is rounded to 32; with 0 men the tank is black.
        DrawTank(1, 1, PoseStanding);
        platform::ColourRegister shown = platform::GetColourRegister(1);
        EXPECT_EQ(shown.red, c.expected.red) << c.men;
        EXPECT_EQ(shown.green, c.expected.green) << c.men;
        EXPECT_EQ(shown.blue, c.expected.blue) << c.men;
    }
}

TEST_F(BattleTest, ShieldRingInTheSkyIsExactlyItsThirtyTwoPoints) {
    battletest::SetUpPlayer(5, TankX, TankY, 90);
    Players[5].Ammo[ItemShield] = 1;
    DrawTank(5, 1, PoseStanding);
    const int left[15][2] = {{-12, -3}, {-11, 0},  {-10, 2},   {-8, 4},   {-6, 5},
                             {-4, 6},   {-2, 7},   {-12, -5},  {-12, -7}, {-11, -10},
                             {-10, -12}, {-8, -14}, {-6, -15}, {-4, -16}, {-2, -17}};
    PixelSet expected = HullAndTurret(TankX, TankY);
    for (int y = TankY - 15; y <= TankY - 5; ++y) expected.insert({TankX, y});  // the barrel
    // No point of the table lies on the centre column, so mirroring gives 30 different points; the
    // two added after the loop make 32. Without ground the lower half is painted as well.
    for (const auto& point : left) {
        expected.insert({TankX + point[0], TankY + point[1]});
        expected.insert({TankX - point[0], TankY + point[1]});
    }
    expected.insert({TankX, TankY - 17});
    expected.insert({TankX, TankY + 7});
    EXPECT_EQ(PixelsOf(5), expected);
}

TEST_F(BattleTest, BarrelEndIsRoundedToTheNearestPixel) {
    struct Case {
        int16_t angle;
        // The barrel's base is 5 rows above Y, so 30 degrees ends at (9, -5 - 5) = (9, -10), and
        // 160 degrees at -5 - 3.42 = -8.42, rounded to -8.
        int tipX, tipY;  // relative to (X, Y)
        int beyondX;     // a column the barrel must not reach
    };
    // 30 degrees: (8.66, 5.0); 160 degrees: (-9.40, 3.42); 135: (-7.07, 7.07).
    for (Case c : {Case{30, 9, -10, 10}, Case{160, -9, -8, -10}, Case{135, -7, -12, -8}}) {
        // The tanks are not erased between cases. The 30-degree tip at Y-10 would otherwise be
        // counted in the 160-degree case, which expects rows Y-11 to Y-9 to be empty.
        platform::ClearDevice();
        battletest::SetUpPlayer(3, TankX, TankY, c.angle);
        DrawTank(3, 1, PoseStanding);
        EXPECT_EQ(platform::GetPixel(TankX + c.tipX, TankY + c.tipY), 3) << c.angle;
        // The counted rows end at Y-8, just above the turret, so hull and turret pixels cannot be
        // mistaken for the barrel.
        EXPECT_EQ(battletest::CountColour(TankX + c.beyondX, TankY - 20, TankX + c.beyondX, TankY - 8, 3), 0)
            << c.angle;
        EXPECT_EQ(battletest::CountColour(TankX - 12, TankY + c.tipY - 3, TankX + 12, TankY + c.tipY - 1, 3), 0)
            << c.angle;
    }
}

TEST_F(BattleTest, OnlyDrawingATankStandingSetsItsColour) {
    battletest::SetUpPlayer(1, TankX, TankY, 90);
    Players[1].Men = 50;
    DrawTank(1, 1, PoseHanging);
    EXPECT_EQ(platform::GetColourRegister(1).red, 63);
    DrawTank(1, 0, PoseStanding);
    EXPECT_EQ(platform::GetColourRegister(1).red, 63);
    // This has to come last: it changes the register, while the hanging draw and the erasing
    // before it must both leave the full 63.
    DrawTank(1, 1, PoseStanding);
    EXPECT_EQ(platform::GetColourRegister(1).red, 32);
}
