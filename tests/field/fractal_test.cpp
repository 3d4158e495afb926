// SPDX-License-Identifier: GPL-2.0-or-later
// The fractal curve: its size, shape and end point for the weapons' and the
// icons' lengths, the Julia curve that repeats itself, random turns that
// keep the end point, the box it fills and the pacing of the weapons.
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "field/fractal.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "support/fixture.h"
#include "toolkit/timing.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

constexpr uint8_t Ground = 13;

void FillFieldWithGround() {
    platform::SetFillColour(Ground);
    platform::FillBar(FieldLeft, FieldTop, FieldRight, FieldBottom);
}

// The pixels cut in the field, relative to (x0, y0).
PixelSet CutPixels(int x0, int y0) {
    PixelSet cut;
    const platform::Screen& screen = platform::TheScreen();
    for (int y = FieldTop; y <= FieldBottom; ++y) {
        for (int x = FieldLeft; x <= FieldRight; ++x) {
            if (screen.pixels[y][x] == 0) cut.insert({x - x0, y - y0});
        }
    }
    return cut;
}

struct WalkResult {
    PixelSet visited;  // relative to the start
    FractalWalkSummary summary;
};

// Walks the curve from several starts so that the field, seen from the
// start, covers the relative area -2 length..2 length by -length..length; the
// union of what was cut is every pixel the curve visits.
WalkResult WalkWholeCurve(uint8_t direction, uint16_t length) {
    WalkResult result{};
    const int tileWidth = 600, tileHeight = 400;
    for (int top = -length; top <= length; top += tileHeight) {
        for (int left = -2 * length; left <= 2 * length; left += tileWidth) {
            FillFieldWithGround();
            int x0 = FieldLeft - left;
            int y0 = FieldTop + 5 - top;
            ImpactBoxRecord box;
            DrawFractalCurve(direction, static_cast<int16_t>(x0), static_cast<int16_t>(y0), length,
                             0, Ground, false, box);
            PixelSet cut = CutPixels(x0, y0);
            result.visited.insert(cut.begin(), cut.end());
            result.summary = LastFractalWalk();
            result.summary.endX = static_cast<int16_t>(result.summary.endX - x0);
            result.summary.endY = static_cast<int16_t>(result.summary.endY - y0);
        }
    }
    return result;
}

struct SizeCase {
    uint8_t direction;
    uint16_t length;
    uint32_t steps;
    size_t distinct;
    int minX, maxX, minY, maxY;
    int endX, endY;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << "type " << int(c.direction) << " length " << c.length;
}

class FractalSizes : public HeadlessTest, public ::testing::WithParamInterface<SizeCase> {};

}  // namespace

TEST_P(FractalSizes, MatchTheTable) {
    const SizeCase& c = GetParam();
    WalkResult walk = WalkWholeCurve(c.direction, c.length);
    EXPECT_EQ(walk.summary.steps, c.steps);
    EXPECT_EQ(walk.visited.size(), c.distinct);
    int minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
    for (auto [x, y] : walk.visited) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    EXPECT_EQ(minX, c.minX);
    EXPECT_EQ(maxX, c.maxX);
    EXPECT_EQ(minY, c.minY);
    EXPECT_EQ(maxY, c.maxY);
    EXPECT_EQ(walk.summary.endX, c.endX);
    EXPECT_EQ(walk.summary.endY, c.endY);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FractalSizes,
    ::testing::Values(SizeCase{2, 256, 65536, 36981, -42, 341, -85, 170, 256, 0},
                      SizeCase{2, 512, 262144, 143185, -85, 682, -170, 341, 512, 0},
                      SizeCase{1, 8, 64, 53, -2, 9, -5, 2, 8, 0},
                      SizeCase{1, 16, 256, 189, -5, 18, -10, 5, 16, 0}));

TEST_F(HeadlessTest, TypeThreeIsTypeTwoTurnedAround) {
    WalkResult right = WalkWholeCurve(2, 64);
    WalkResult left = WalkWholeCurve(3, 64);
    PixelSet turned;
    for (auto [x, y] : right.visited) turned.insert({-x, -y});
    EXPECT_EQ(left.visited, turned);
    EXPECT_EQ(left.summary.endX, -64);
}

TEST_F(HeadlessTest, JuliaCurveCutsTheSamePixelsEveryTime) {
    PixelSet first;
    for (int shot = 0; shot < 2; ++shot) {
        // Sky above row 250, ground below: the curve cuts only the ground.
        platform::ClearDevice();
        platform::SetFillColour(Ground);
        platform::FillBar(FieldLeft, 250, FieldRight, FieldBottom);
        platform::SetFillColour(3);  // a tank's colour in the channel's way
        platform::FillBar(160, 255, 170, 265);
        ImpactBoxRecord box;
        DrawFractalCurve(2, 150, 260, 256, 0, Ground, false, box);
        PixelSet cut;
        for (int y = 250; y <= FieldBottom; ++y) {
            for (int x = FieldLeft; x <= FieldRight; ++x) {
                if (platform::GetPixel(x, y) == 0) cut.insert({x, y});
            }
        }
        // Only ground is cut: the tank's pixels are passed unchanged.
        int tankPixels = 0;
        for (int y = 255; y <= 265; ++y) {
            for (int x = 160; x <= 170; ++x) tankPixels += platform::GetPixel(x, y) == 3;
        }
        EXPECT_EQ(tankPixels, 121);
        if (shot == 0) {
            first = cut;
            EXPECT_GT(first.size(), 1000u);
        } else {
            EXPECT_EQ(cut, first);
        }
    }
}

TEST_F(HeadlessTest, RandomTurnsChangeTheShapeButNotTheEndPoint) {
    PixelSet shapes[2];
    for (int shot = 0; shot < 2; ++shot) {
        FillFieldWithGround();
        ImpactBoxRecord box;
        DrawFractalCurve(2, 150, 260, 256, 0, Ground, true, box);
        shapes[shot] = CutPixels(0, 0);
        FractalWalkSummary walk = LastFractalWalk();
        EXPECT_EQ(walk.endX, 150 + 256);
        EXPECT_EQ(walk.endY, 260);
        EXPECT_EQ(walk.steps, 65536u);
    }
    EXPECT_NE(shapes[0], shapes[1]);
}

TEST_F(HeadlessTest, BoxHoldsThePaintedColumnsAndLowestRow) {
    FillFieldWithGround();
    ImpactBoxRecord box;
    DrawFractalCurve(2, 100, 150, 64, 0, Ground, false, box);
    PixelSet cut = CutPixels(0, 0);
    int left = 1000, right = 0, bottom = 0;
    for (auto [x, y] : cut) {
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    EXPECT_EQ(box.BoxLeft, left);
    EXPECT_EQ(box.BoxRight, right);
    EXPECT_EQ(box.BoxBottom, bottom);
}

TEST_F(HeadlessTest, CurveThatPaintsNothingLeavesTheBoxEmpty) {
    struct Case {
        int16_t x, y;
        uint16_t length;
    };
    // Only sky; far off the screen; a length of 0, which must end at once.
    for (Case c : {Case{300, 300, 64}, Case{-3000, -3000, 512}, Case{300, 300, 0}}) {
        platform::ClearDevice();
        if (c.length == 0) FillFieldWithGround();
        ImpactBoxRecord box;
        DrawFractalCurve(2, c.x, c.y, c.length, 0, Ground, false, box);
        EXPECT_EQ(box.BoxLeft, 635);
        EXPECT_EQ(box.BoxRight, 4);
        EXPECT_EQ(box.BoxBottom, 63);
    }
    EXPECT_EQ(LastFractalWalk().steps, 0u);
}

TEST_F(HeadlessTest, GroundIsNeverCutAboveTheFieldButIconsMayPaintThere) {
    platform::SetFillColour(Ground);
    platform::FillBar(0, 0, 639, 479);
    ImpactBoxRecord box;
    DrawFractalCurve(2, 100, 70, 64, 0, Ground, false, box);
    for (int y = 0; y < FieldTop; ++y) {
        for (int x = 0; x < 640; ++x) ASSERT_EQ(platform::GetPixel(x, y), Ground) << x << "," << y;
    }
    platform::ClearDevice();
    DrawFractalCurve(1, 460, 45, 8, 14, 0, true, box);
    EXPECT_EQ(LastFractalWalk().endX, 468);
    int painted = 0;
    for (int y = 35; y <= 50; ++y) {
        for (int x = 455; x <= 472; ++x) painted += platform::GetPixel(x, y) == 14;
    }
    EXPECT_GT(painted, 30);
}

TEST_F(HeadlessTest, WeaponCurvesArePacedAndIconsAreNot) {
    struct Case {
        uint16_t length;
        uint8_t newColour, target;
        int32_t minimum, maximum;  // hundredths
    };
    for (Case c : {Case{256, 0, Ground, 65, 80}, Case{512, 0, Ground, 135, 155},
                   Case{16, 14, 0, 0, 1}}) {
        FillFieldWithGround();
        ImpactBoxRecord box;
        int32_t start = ClockHundredths();
        DrawFractalCurve(2, 100, 250, c.length, c.newColour, c.target, false, box);
        int32_t elapsed = ElapsedHundredths(start, ClockHundredths());
        EXPECT_GE(elapsed, c.minimum) << c.length;
        EXPECT_LE(elapsed, c.maximum) << c.length;
    }
}

namespace {

// The single step of each move type: 1, 2 right, 3, 4 left, 5, 6 down, 7, 8 up.
const int StepX[9] = {0, 1, 1, -1, -1, 0, 0, 0, 0};
const int StepY[9] = {0, 0, 0, 0, 0, 1, 1, -1, -1};

}  // namespace

TEST_F(HeadlessTest, RandomTurnTakesTheAlternativeWhenTheDrawIsOdd) {
    // Type 1 of length 4: its sub-moves 8/7, 2/1, 5/6, 2/1 of length 2, each
    // drawn just before it is walked; the four draws inside a sub-move cannot
    // change its shape, because both types of a direction step alike.
    const int defaults[4] = {8, 2, 5, 2}, alternatives[4] = {7, 1, 6, 1};
    // The four single steps of a length-2 move of each type used here.
    const int subSteps[9][4] = {{}, {8, 2, 5, 2}, {1, 6, 1, 7}, {}, {}, {1, 6, 4, 6},
                                {5, 3, 5, 2}, {8, 2, 8, 3}, {4, 7, 1, 7}};
    std::set<std::vector<int>> shapesSeen;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        platform::SeedRandom(seed);
        int draws[20];
        for (int& d : draws) d = platform::Random(10);
        PixelSet expected;
        std::vector<int> types;
        int x = 300, y = 300;
        for (int i = 0; i < 4; ++i) {
            int type = draws[5 * i] % 2 == 1 ? alternatives[i] : defaults[i];
            types.push_back(type);
            for (int step : subSteps[type]) {
                x += StepX[step];
                y += StepY[step];
                expected.insert({x, y});
            }
        }
        shapesSeen.insert(types);

        FillFieldWithGround();
        platform::SeedRandom(seed);
        ImpactBoxRecord box;
        DrawFractalCurve(1, 300, 300, 4, 0, Ground, true, box);
        EXPECT_EQ(CutPixels(0, 0), expected) << "seed " << seed;
        // Twenty draws in all, no more: the next number is the 21st.
        int next = platform::Random(1000000);
        platform::SeedRandom(seed);
        for (int i = 0; i < 20; ++i) platform::Random(10);
        EXPECT_EQ(next, platform::Random(1000000)) << "seed " << seed;
    }
    EXPECT_GT(shapesSeen.size(), 8u);
}

TEST_F(HeadlessTest, CurveWithoutRandomTurnsDrawsNoNumbers) {
    FillFieldWithGround();
    platform::SeedRandom(7);
    ImpactBoxRecord box;
    DrawFractalCurve(2, 200, 250, 64, 0, Ground, false, box);
    int next = platform::Random(1000000);
    platform::SeedRandom(7);
    EXPECT_EQ(next, platform::Random(1000000));
}
