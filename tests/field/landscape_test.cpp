// SPDX-License-Identifier: GPL-2.0-or-later
// The landscape: every column has a surface inside its rows, solid ground
// below it and sky above it (the fill never leaks), and the tanks hang in
// their slots; the walk and the places follow the generator's numbers in
// their order and count.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <set>
#include <vector>

#include "support/battle_screen.h"
#include "field/landscape.h"
#include "platform/devices.h"
#include "platform/random.h"

namespace {

constexpr int Landscapes = 400;

// A new time of day for the next seeding from the clock.
void LetTimePass(int i) { platform::SleepMicroseconds(1000 + 7919 * (i % 97)); }

// Empty when column x shows sky from the top of the field down to its surface
// and ground from there to the floor.
std::string ColumnDifference(int x) {
    const platform::Screen& screen = platform::TheScreen();
    int surface = SurfaceY[x];
    if (surface < 88 || surface > 470) return "surface row " + std::to_string(surface);
    for (int y = FieldTop; y <= FieldBottom; ++y) {
        int expected = y < surface ? 0 : 13;
        if (screen.pixels[y][x] != expected) {
            return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                   std::to_string(screen.pixels[y][x]) + " with the surface at " +
                   std::to_string(surface);
        }
    }
    return "";
}

// The steepest step between neighbouring columns near the right edge, where
// the last stretch lies.
int SteepestLastColumns() {
    int steepest = 0;
    for (int x = 580; x <= FieldRight; ++x) {
        steepest = std::max(steepest, std::abs(SurfaceY[x] - SurfaceY[x - 1]));
    }
    return steepest;
}

}  // namespace

TEST_F(BattleTest, EveryColumnHasSkyAboveAndSolidGroundBelowItsSurface) {
    std::set<int> leftEnds;
    for (int i = 0; i < Landscapes; ++i) {
        LetTimePass(i);
        platform::ClearDevice();
        GenerateLandscape();
        for (int x = FieldLeft; x <= FieldRight; ++x) {
            std::string difference = ColumnDifference(x);
            ASSERT_EQ(difference, "") << "landscape " << i;
        }
        leftEnds.insert(SurfaceY[FieldLeft]);
        EXPECT_GE(SurfaceY[FieldLeft], 240);
        EXPECT_LE(SurfaceY[FieldLeft], 445);
    }
    // The landscapes differ.
    EXPECT_GT(leftEnds.size(), 100u);
}

TEST_F(BattleTest, SteepLastStretchKeepsTheFillInsideTheGround) {
    // A last stretch so steep that its four-pixel strokes no longer touch is
    // rare (about one landscape in 1500): look for two of them.
    int steepLastStretches = 0;
    for (int i = 0; i < 12000 && steepLastStretches < 2; ++i) {
        LetTimePass(i);
        platform::ClearDevice();
        GenerateLandscape();
        if (SteepestLastColumns() <= 4) continue;
        ++steepLastStretches;
        for (int x = FieldLeft; x <= FieldRight; ++x) {
            std::string difference = ColumnDifference(x);
            ASSERT_EQ(difference, "") << "landscape " << i;
        }
    }
    EXPECT_EQ(steepLastStretches, 2);
}

struct SlotCase {
    uint8_t players;
    int position;
    int lowest, highest;
};

void PrintTo(const SlotCase& c, std::ostream* os) {
    *os << int(c.players) << " players, position " << c.position;
}

class TankSlots : public BattleTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(TankSlots, EachTankHangsInItsSlot) {
    const SlotCase& slot = GetParam();
    PlayerCount = slot.players;
    // A turn order that is not the identity: position k holds player n + 1 - k.
    for (int k = 1; k <= PlayerCount; ++k) TurnOrder[k] = static_cast<uint8_t>(PlayerCount + 1 - k);
    std::set<int> columns;
    for (int i = 0; i < 60; ++i) {
        LetTimePass(i);
        platform::ClearDevice();
        GenerateLandscape();
        PlaceTanks();
        const PlayerRecord& tank = Players[TurnOrder[slot.position]];
        ASSERT_GE(tank.X, slot.lowest);
        ASSERT_LE(tank.X, slot.highest);
        ASSERT_EQ(tank.Y, 87);
        columns.insert(tank.X);
        // Drawn hanging: the canopy's top row above the hull.
        EXPECT_EQ(platform::GetPixel(tank.X, tank.Y - 22), TurnOrder[slot.position]);
    }
    EXPECT_GT(columns.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Slots, TankSlots,
                         ::testing::Values(SlotCase{10, 1, 21, 51}, SlotCase{10, 10, 588, 618},
                                           SlotCase{2, 1, 84, 240}, SlotCase{2, 2, 399, 555}));

TEST_F(BattleTest, DemonstrationAndSlowMachinesPlaceTanksJustAboveTheGround) {
    struct Case {
        uint8_t demo;
        int32_t speed;
    };
    for (Case c : {Case{1, 25}, Case{0, 24}}) {
        DemoMode = c.demo;
        SpeedFactor = c.speed;
        platform::ClearDevice();
        GenerateLandscape();
        PlaceTanks();
        for (int k = 1; k <= PlayerCount; ++k) {
            const PlayerRecord& tank = Players[TurnOrder[k]];
            EXPECT_EQ(tank.Y, std::max(87, SurfaceY[tank.X] - 15));
        }
    }
}

namespace {

int RoundHalfAway(double v) { return static_cast<int>(std::lround(v)); }

int ClampRow(int y) { return std::clamp(y, 88, 470); }

// The surface the walk must give for the numbers the generator yields when
// seeded from the clock now (no time passes while the landscape is made, so
// both of its seedings give the same numbers): the draws in their order and
// count, the clamps, the rounding and the last stretch.
std::vector<int> ExpectedSurface(int& clamps) {
    std::vector<int> surface(FieldRight + 1, -1);
    platform::Randomize();
    int maxStep = platform::Random(40) + 10;
    double wobble = platform::RandomReal() + 0.3;
    int y = 445 - platform::Random(206);
    double heading = platform::RandomReal() * std::numbers::pi / 2 - std::numbers::pi / 4;
    double stepLength = platform::Random(maxStep) + 5;
    surface[FieldLeft] = y;
    int px = FieldLeft, py = y, x = FieldLeft;
    platform::Randomize();
    do {
        x = px + RoundHalfAway(std::cos(heading) * stepLength);
        y = py + RoundHalfAway(std::sin(heading) * stepLength);
        if (y != ClampRow(y)) {
            heading = 0;
            ++clamps;
        }
        y = ClampRow(y);
        double slope = static_cast<double>(y - py) / (x - px);
        for (int i = px; i <= x; ++i) surface[static_cast<size_t>(i)] = py + RoundHalfAway((i - px) * slope);
        stepLength = platform::Random(maxStep) + 5;
        heading = (platform::RandomReal() * wobble + heading) - wobble / 2;
        if (heading < -1.2) heading = -1.0;
        if (heading > 1.2) heading = 1.0;
        px = x;
        py = y;
    } while (x <= 630 - maxStep);
    y = ClampRow(py + RoundHalfAway(std::sin(heading) * stepLength));
    double slope = static_cast<double>(y - py) / (FieldRight - px);
    for (int i = px; i <= FieldRight; ++i) surface[static_cast<size_t>(i)] = py + RoundHalfAway((i - px) * slope);
    return surface;
}

}  // namespace

TEST_F(BattleTest, WalkFollowsTheGeneratorsNumbersStepByStep) {
    int clamps = 0;
    for (int i = 0; i < 50; ++i) {
        LetTimePass(i);
        platform::ClearDevice();
        std::vector<int> expected = ExpectedSurface(clamps);
        GenerateLandscape();
        for (int x = FieldLeft; x <= FieldRight; ++x) {
            ASSERT_EQ(SurfaceY[x], expected[static_cast<size_t>(x)]) << "landscape " << i << ", column " << x;
        }
        // The right side runs from the last surface row down to the floor.
        for (int y = expected[FieldRight]; y <= FieldBottom; ++y) {
            ASSERT_EQ(platform::GetPixel(FieldRight, y), 13) << "landscape " << i << ", row " << y;
        }
    }
    // Walks that hit row 88 or 470 and went on level were among them.
    EXPECT_GT(clamps, 0);
}

TEST_F(BattleTest, TanksTakeTheirPlacesFromTheGeneratorsNumbers) {
    PlayerCount = 7;
    for (int k = 1; k <= PlayerCount; ++k) TurnOrder[k] = static_cast<uint8_t>(1 + (k * 3) % 7);
    for (int i = 0; i < 20; ++i) {
        LetTimePass(i);
        platform::ClearDevice();
        GenerateLandscape();
        platform::Randomize();
        int spacing = 631 / 7;
        int expected[8] = {};
        for (int k = 1; k <= 7; ++k) {
            expected[k] = 4 + k * spacing - spacing / 2 + platform::Random(spacing / 2) - spacing / 4;
        }
        PlaceTanks();
        for (int k = 1; k <= 7; ++k) {
            ASSERT_EQ(Players[TurnOrder[k]].X, expected[k]) << "position " << k;
        }
    }
}
