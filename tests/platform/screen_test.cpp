// SPDX-License-Identifier: GPL-2.0-or-later
// The screen's drawing operations, read back byte by byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/font.h"
#include "platform/screen.h"

namespace {

using platform::GetPixel;
using platform::ScreenHeight;
using platform::ScreenWidth;

using Point = std::pair<int, int>;
using PointSet = std::set<Point>;

// The place of (x, y) in a frame or mask of the whole screen, row by row.
size_t FrameIndex(int x, int y) { return static_cast<size_t>(y * ScreenWidth + x); }

// Pixels whose value differs from `background`.
PointSet PixelsNot(int background) {
    PointSet points;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (GetPixel(x, y) != background) points.insert({x, y});
    return points;
}

// The counterpart of PixelsNot. Tests that compare both with one expected set prove that the right
// pixels have the right colour and that no other pixel changed.
PointSet PixelsOf(int colour) {
    PointSet points;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (GetPixel(x, y) == colour) points.insert({x, y});
    return points;
}

// Moves the points and drops those that leave the screen, which is what clipping has to yield. A
// shift by 0, 0 only cuts a set to the screen.
PointSet Shifted(const PointSet& points, int dx, int dy) {
    PointSet out;
    for (auto [x, y] : points) {
        int sx = x + dx, sy = y + dy;
        if (sx >= 0 && sx < ScreenWidth && sy >= 0 && sy < ScreenHeight) out.insert({sx, sy});
    }
    return out;
}

// Spreads from the first point to its neighbours, diagonal ones included, and compares the number
// reached with the whole. An empty set counts as connected, so callers that need pixels check for
// that separately.
bool EightConnected(const PointSet& points) {
    if (points.empty()) return true;
    PointSet reached{*points.begin()};
    std::deque<Point> queue{*points.begin()};
    while (!queue.empty()) {
        auto [x, y] = queue.front();
        queue.pop_front();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                Point next{x + dx, y + dy};
                // The insertion succeeds only the first time, so a point enters the queue once and
                // the loop ends.
                if (points.count(next) && reached.insert(next).second) queue.push_back(next);
            }
    }
    return reached.size() == points.size();
}

// The drawing calls work on one global screen, so it is reset before each test. Many tests rely on
// the values this gives: drawing colour 15, copy mode, text size 1 and all pixels 0.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ResetScreen(); }
};

// ---- state and palette ---------------------------------------------------

TEST_F(ScreenTest, ResetGivesThePowerOnState) {
    // Each setting gets a value unlike its reset value first, or the checks below could pass
    // without the reset doing anything.
    platform::SetDrawColour(3);
    platform::SetFillColour(4);
    platform::SetWriteMode(platform::WriteXor);
    platform::SetTextSize(2);
    platform::MoveTo(10, 10);
    platform::SetPaletteEntry(2, 9);
    platform::SetColourRegister(5, 1, 2, 3);
    platform::PutPixel(7, 7, 9);
    platform::ResetScreen();
    const platform::Screen& screen = platform::TheScreen();
    EXPECT_TRUE(PixelsNot(0).empty());
    for (int i = 0; i < platform::ColourCount; ++i) {
        EXPECT_EQ(screen.paletteEntry[i], i);
        // All registers are black after a reset, so every pixel value looks the same when
        // presented. The drawing tests therefore compare pixel bytes and not presented colours.
        EXPECT_EQ(platform::PresentedColour(screen, static_cast<uint8_t>(i)), 0xFF000000u);
    }
    EXPECT_EQ(platform::GetDrawColour(), 15);
    EXPECT_EQ(screen.fillColour, 15);
    EXPECT_EQ(screen.writeMode, platform::WriteCopy);
    EXPECT_EQ(screen.textSize, 1);
    EXPECT_EQ(screen.currentX, 0);
    EXPECT_EQ(screen.currentY, 0);
}

TEST_F(ScreenTest, SixBitLevelsWidenToEightBits) {
    struct Case {
        int level;
        uint32_t wide;
    };
    // The expected bytes fit level << 2 | level >> 4: the top two bits are repeated at the bottom.
    // Level 16 gives 64 + 1 = 0x41, and 63 gives 252 + 3 = 0xFF, so full level becomes full
    // brightness, which a shift alone (0xFC) would miss.
    for (Case c : {Case{0, 0x00}, Case{1, 0x04}, Case{15, 0x3C}, Case{16, 0x41}, Case{32, 0x82},
                   Case{42, 0xAA}, Case{62, 0xFB}, Case{63, 0xFF}}) {
        // One channel is set at a time, so a channel in the wrong place shows: red sits at bit 16,
        // green at bit 8, blue at bit 0, below an opaque alpha.
        platform::SetColourRegister(6, c.level, 0, 0);
        EXPECT_EQ(platform::PresentedColour(platform::TheScreen(), 6), 0xFF000000u | c.wide << 16)
            << "level " << c.level;
        platform::SetColourRegister(6, 0, c.level, 0);
        EXPECT_EQ(platform::PresentedColour(platform::TheScreen(), 6), 0xFF000000u | c.wide << 8);
        platform::SetColourRegister(6, 0, 0, c.level);
        EXPECT_EQ(platform::PresentedColour(platform::TheScreen(), 6), 0xFF000000u | c.wide);
    }
}

TEST_F(ScreenTest, RegisterChangeRecoloursPixelsWithoutTouchingBytes) {
    platform::SetFillColour(5);
    platform::FillBar(10, 10, 19, 19);
    // RenderArgb writes one value per pixel, row by row, so the caller must provide room for the
    // whole screen.
    std::vector<uint32_t> before(ScreenWidth * ScreenHeight), after(before.size());
    platform::SetColourRegister(5, 63, 0, 0);
    platform::RenderArgb(platform::TheScreen(), before.data());
    platform::SetColourRegister(5, 0, 63, 0);
    platform::RenderArgb(platform::TheScreen(), after.data());
    // Pixel (15, 15) lies inside the bar, at index 15 * 640 + 15. It changes from red to green
    // although nothing is drawn between the two renderings.
    EXPECT_EQ(before[15 * ScreenWidth + 15], 0xFFFF0000u);
    EXPECT_EQ(after[15 * ScreenWidth + 15], 0xFF00FF00u);
    EXPECT_EQ(after[0], 0xFF000000u);
    // Columns and rows 10 to 19 with both ends included make 10 * 10 pixels, still holding the
    // value 5.
    EXPECT_EQ(PixelsOf(5).size(), 100u);
}

TEST_F(ScreenTest, PaletteEntryChoosesTheRegister) {
    platform::SetColourRegister(9, 63, 63, 0);
    // Value 2 now goes through entry 2 to register 9. Entry 9 still points to register 9 too, so
    // both values show the same yellow.
    platform::SetPaletteEntry(2, 9);
    EXPECT_EQ(platform::PresentedColour(platform::TheScreen(), 2), 0xFFFFFF00u);
    EXPECT_EQ(platform::PresentedColour(platform::TheScreen(), 9), 0xFFFFFF00u);
}

TEST_F(ScreenTest, BackgroundColourMakesZeroShowThatColourAndFollowIt) {
    platform::SetColourRegister(11, 0, 0, 42);
    platform::SetBackgroundColour(11);
    EXPECT_EQ(platform::PresentedColour(platform::TheScreen(), 0), 0xFF0000AAu);
    // A later change of register 11 shows on value 0 as well.
    platform::SetColourRegister(11, 63, 0, 0);
    EXPECT_EQ(platform::PresentedColour(platform::TheScreen(), 0), 0xFFFF0000u);
    EXPECT_EQ(platform::PresentedColour(platform::TheScreen(), 11), 0xFFFF0000u);
    // Register 0 itself no longer shows.
    platform::SetColourRegister(0, 0, 63, 0);
    EXPECT_EQ(platform::PresentedColour(platform::TheScreen(), 0), 0xFFFF0000u);
    // The background works on the colour lookup alone; the pixel bytes are still 0.
    EXPECT_TRUE(PixelsNot(0).empty());
    // Background 0 brings back the register that entry 0 was given.
    platform::SetBackgroundColour(0);
    // Register 0 was set to green while the background hid it, and that later value is what comes
    // back.
    EXPECT_EQ(platform::PresentedColour(platform::TheScreen(), 0), 0xFF00FF00u);
}

TEST_F(ScreenTest, BackgroundFollowsTheEntryOfItsColour) {
    platform::SetColourRegister(12, 63, 63, 63);
    // Entry 3 leads to register 12, so background 3 must show white. Taking the 3 directly as a
    // register number would show black.
    platform::SetPaletteEntry(3, 12);
    platform::SetBackgroundColour(3);
    EXPECT_EQ(platform::PresentedColour(platform::TheScreen(), 0), 0xFFFFFFFFu);
    // Setting entry 0 itself replaces the background chosen before: value 0 now shows register 1.
    platform::SetPaletteEntry(0, 1);
    platform::SetColourRegister(1, 0, 0, 63);
    EXPECT_EQ(platform::PresentedColour(platform::TheScreen(), 0), 0xFF0000FFu);
    // Choosing a background and then 0 must restore the entry last given to value 0, here register
    // 1. Returning to register 0 would show black instead of blue.
    platform::SetBackgroundColour(3);
    platform::SetBackgroundColour(0);
    EXPECT_EQ(platform::PresentedColour(platform::TheScreen(), 0), 0xFF0000FFu);
}

TEST_F(ScreenTest, RenderArgbAppliesThePaletteToEveryPixel) {
    // The levels stay within 0 to 63 (index 15 gives 60, 3, 15) and differ for each index, so a
    // mixed-up index or channel changes the result.
    for (int i = 0; i < 16; ++i) platform::SetColourRegister(i, i * 4, 63 - i * 4, i);
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) platform::PutPixel(x, y, (x * 7 + y * 3) % 16);
    std::vector<uint32_t> argb(ScreenWidth * ScreenHeight);
    platform::RenderArgb(platform::TheScreen(), argb.data());
    // The samples still meet all sixteen values: a step of 5 columns changes the value by 35 % 16
    // = 3, which shares no factor with 16.
    for (int y = 0; y < ScreenHeight; y += 7)
        for (int x = 0; x < ScreenWidth; x += 5)
            ASSERT_EQ(argb[FrameIndex(x, y)],
                      platform::PresentedColour(platform::TheScreen(),
                                                static_cast<uint8_t>((x * 7 + y * 3) % 16)));
}

TEST_F(ScreenTest, ClearDeviceZeroesPixelsAndKeepsThePalette) {
    platform::SetColourRegister(3, 10, 20, 30);
    platform::SetFillColour(3);
    platform::FillBar(0, 0, 639, 479);
    platform::ClearDevice();
    EXPECT_TRUE(PixelsNot(0).empty());
    // The register reads back as the six-bit level that was set, not as the widened byte.
    EXPECT_EQ(platform::GetColourRegister(3).green, 20);
}

// ---- pixels --------------------------------------------------------------

TEST_F(ScreenTest, PixelsReadBackExactlyUpToTheEdges) {
    // The corners get different colours, so a write that lands on another corner is noticed, and
    // the final count of five excludes stray pixels.
    const Point corners[] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}};
    int colour = 1;
    for (auto [x, y] : corners) {
        platform::PutPixel(x, y, colour);
        EXPECT_EQ(GetPixel(x, y), colour) << x << "," << y;
        ++colour;
    }
    EXPECT_EQ(PixelsNot(0).size(), 5u);
}

TEST_F(ScreenTest, OutsideTheScreenSetDoesNothingAndGetYieldsZero) {
    // With the screen full of 6, a returned 0 cannot come from a real pixel. It also reveals
    // writes that wrap: (640, 0) without a column check would be the place of (0, 1) in row order.
    platform::SetFillColour(6);
    platform::FillBar(0, 0, 639, 479);
    const Point outside[] = {{-1, 0},         {0, -1},         {640, 0},      {0, 480},
                             {640, 480},      {-20000, 20000}, {20000, 240},  {INT_MIN, 0},
                             {INT_MAX, 0},    {0, INT_MIN},    {0, INT_MAX},  {INT_MIN, INT_MIN},
                             {INT_MAX, INT_MAX}};
    for (auto [x, y] : outside) {
        platform::PutPixel(x, y, 9);
        EXPECT_EQ(GetPixel(x, y), 0) << x << "," << y;
    }
    EXPECT_TRUE(PixelsNot(6).empty());
}

// ---- lines ---------------------------------------------------------------

struct LineCase {
    const char* name;
    int x1, y1, x2, y2;
    // Left empty where a test compares with a line it has drawn itself.
    PointSet expected;
};

// Where the true line passes midway between two pixels, the step is taken, seen from the left end.
// From (0,0) to (4,2), x = 1 has y = 0.5 and gets 1; from (0,2) to (4,0), x = 1 has y = 1.5 and
// also gets 1. The steep cases do the same from the top end.
TEST_F(ScreenTest, LinesSetTheBresenhamPixels) {
    const LineCase cases[] = {
        {"one pixel", 5, 5, 5, 5, {{5, 5}}},
        {"horizontal", 2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {"horizontal backwards", 6, 3, 2, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {"vertical", 4, 1, 4, 4, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
        {"vertical upwards", 4, 4, 4, 1, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
        {"diagonal", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"anti-diagonal", 4, 1, 1, 4, {{4, 1}, {3, 2}, {2, 3}, {1, 4}}},
        {"shallow", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {"shallow rising", 0, 2, 4, 0, {{0, 2}, {1, 1}, {2, 1}, {3, 0}, {4, 0}}},
        {"steep", 0, 0, 2, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        {"steep leftwards", 2, 0, 0, 4, {{2, 0}, {1, 1}, {1, 2}, {0, 3}, {0, 4}}},
        {"long shallow", 10, 10, 16, 11, {{10, 10}, {11, 10}, {12, 10}, {13, 11}, {14, 11}, {15, 11}, {16, 11}}},
    };
    for (const LineCase& c : cases) {
        platform::ClearDevice();
        platform::SetDrawColour(7);
        platform::DrawLine(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(PixelsOf(7), c.expected) << c.name;
        EXPECT_EQ(PixelsNot(0), c.expected) << c.name;
    }
}

// Properties every line has: both end points, one pixel per step of the
// longer axis, no gaps, the same pixels drawn either way round, and every
// pixel within half a pixel of the true line along the shorter axis.
TEST_F(ScreenTest, RandomLinesKeepTheLineProperties) {
    // The fixed seed repeats the same sequence of lines, so a failure can be reproduced.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> xs(0, 639), ys(0, 479);
    for (int i = 0; i < 300; ++i) {
        int x1 = xs(random), y1 = ys(random), x2 = xs(random), y2 = ys(random);
        // Every third line ends at most 10 columns from its start, which makes nearly vertical
        // lines common. The clamp keeps the end on the screen, so no line here is clipped and the
        // pixel count below holds.
        if (i % 3 == 0) x2 = std::clamp(x1 + static_cast<int>(random() % 21) - 10, 0, 639);
        platform::ClearDevice();
        platform::DrawLine(x1, y1, x2, y2);
        PointSet forward = PixelsNot(0);
        platform::ClearDevice();
        platform::DrawLine(x2, y2, x1, y1);
        PointSet backward = PixelsNot(0);
        SCOPED_TRACE(::testing::Message() << x1 << "," << y1 << " - " << x2 << "," << y2);
        // This equality is what lets an XOR line be erased by drawing it from the other end.
        EXPECT_EQ(forward, backward);
        EXPECT_TRUE(forward.count({x1, y1}));
        EXPECT_TRUE(forward.count({x2, y2}));
        // Both ends count, hence the one added: from (0,0) to (4,2) there are 4 steps and 5
        // pixels.
        size_t steps = static_cast<size_t>(std::max(std::abs(x2 - x1), std::abs(y2 - y1))) + 1;
        EXPECT_EQ(forward.size(), steps);
        EXPECT_TRUE(EightConnected(forward));
        for (auto [x, y] : forward) {
            // Distance along the shorter axis, times the longer extent.
            long dx = x2 - x1, dy = y2 - y1;
            // Integers keep the half-pixel limit exact. For the line (0,0) to (4,2) and pixel
            // (1,1), cross is |2 * 1 - 4 * 1| = 2, and 2 * 2 equals the longer extent 4: exactly
            // half a pixel off, which is still allowed.
            long cross = std::labs(dy * (x - x1) - dx * (y - y1));
            EXPECT_LE(2 * cross, std::max(std::labs(dx), std::labs(dy))) << x << "," << y;
        }
    }
}

// A line cut by the screen's edges sets exactly the on-screen part of the
// same line drawn where it fits.
TEST_F(ScreenTest, ClippedLinesAreTheVisiblePartOfTheWholeLine) {
    struct Shift {
        int dx, dy;
    };
    // All three lines fit on the screen unshifted, so their drawn pixels can serve as the
    // reference for the shifted ones.
    const LineCase lines[] = {{"shallow", 100, 100, 400, 210, {}},
                              {"steep", 300, 20, 340, 400, {}},
                              {"falling", 400, 100, 150, 300, {}}};
    for (const LineCase& line : lines)
        for (Shift s : {Shift{-300, 0}, Shift{0, -250}, Shift{350, 0}, Shift{0, 300},
                        Shift{-320, -260}, Shift{420, 250}}) {
            platform::ClearDevice();
            platform::DrawLine(line.x1, line.y1, line.x2, line.y2);
            PointSet whole = PixelsNot(0);
            platform::ClearDevice();
            // Clipping must keep the rounding of the unclipped line. Moving an end point to a
            // whole pixel on the edge and starting afresh would change the slope and shift some of
            // the remaining pixels.
            platform::DrawLine(line.x1 + s.dx, line.y1 + s.dy, line.x2 + s.dx, line.y2 + s.dy);
            EXPECT_EQ(PixelsNot(0), Shifted(whole, s.dx, s.dy))
                << line.name << " shifted by " << s.dx << "," << s.dy;
        }
}

TEST_F(ScreenTest, LinesFromFarOutsideCrossTheScreenExactly) {
    platform::DrawLine(-20000, 240, 20000, 240);
    EXPECT_EQ(PixelsNot(0).size(), 640u);
    EXPECT_EQ(GetPixel(0, 240), 15);
    EXPECT_EQ(GetPixel(639, 240), 15);

    platform::ClearDevice();
    // The extent is 2^32 - 1 on both axes, more than an int holds, so the differences need a wider
    // type. The line is still y = x and shows its 480 pixels from (0, 0) to (479, 479).
    platform::DrawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    PointSet diagonal;
    for (int i = 0; i < 480; ++i) diagonal.insert({i, i});
    EXPECT_EQ(PixelsNot(0), diagonal);

    // Slope one half through (0, 240): y = 240 + x/2, halves rounded up.
    platform::ClearDevice();
    // Odd columns are ties: x = 1 has y = 240.5 and gets 241, by the same rule as in the short
    // lines. The last visible column is 478, at row 479; column 479 would be on row 480.
    platform::DrawLine(-20000, 240 - 10000, 20000, 240 + 10000);
    PointSet half;
    for (int x = 0; x < 640; ++x)
        if (240 + (x + 1) / 2 < 480) half.insert({x, 240 + (x + 1) / 2});
    EXPECT_EQ(PixelsNot(0), half);

    platform::ClearDevice();
    // None of these touches the screen: the first lies far left, the second far below, and the
    // third crosses row 0 only at negative columns.
    platform::DrawLine(INT_MIN, 0, INT_MIN, INT_MAX);
    platform::DrawLine(INT_MAX, INT_MAX, INT_MIN, INT_MAX);
    platform::DrawLine(-5, -5, -1000000, 3);
    EXPECT_TRUE(PixelsNot(0).empty());
}

TEST_F(ScreenTest, XorLinesCombineAndUndoThemselves) {
    platform::SetFillColour(3);
    platform::FillBar(0, 0, 99, 99);
    platform::SetDrawColour(5);
    platform::SetWriteMode(platform::WriteXor);
    platform::DrawLine(0, 50, 150, 50);
    // Inside the bar the line combines with 3 and gives 6; beyond column 99 it meets 0 and shows
    // its own colour 5.
    EXPECT_EQ(GetPixel(10, 50), 3 ^ 5);
    EXPECT_EQ(GetPixel(120, 50), 5);
    // Drawn from the other end, the line must hit the same pixels once each. The two counts then
    // show that the bar is whole again and nothing is left outside it.
    platform::DrawLine(150, 50, 0, 50);
    EXPECT_EQ(PixelsOf(3).size(), 100u * 100u);
    EXPECT_EQ(PixelsNot(0).size(), 100u * 100u);
}

// XOR applies to lines only: pixels, bars, circles and text are copied.
TEST_F(ScreenTest, XorModeLeavesOtherOperationsCopying) {
    platform::SetFillColour(3);
    platform::FillBar(0, 0, 639, 479);
    platform::SetWriteMode(platform::WriteXor);
    platform::SetDrawColour(5);
    platform::SetFillColour(9);
    platform::PutPixel(1, 1, 5);
    platform::FillBar(10, 10, 12, 12);
    platform::DrawCircle(100, 100, 10);
    platform::DrawText(200, 200, "#");
    EXPECT_EQ(GetPixel(1, 1), 5);
    EXPECT_EQ(GetPixel(11, 11), 9);
    EXPECT_EQ(GetPixel(110, 100), 5);
    EXPECT_EQ(GetPixel(90, 100), 5);
    // 3 ^ 5 = 6 and 3 ^ 9 = 10 are the values that combining with the ground would have left.
    EXPECT_EQ(PixelsOf(3 ^ 5).size(), 0u);
    EXPECT_EQ(PixelsOf(3 ^ 9).size(), 0u);
    EXPECT_GT(PixelsOf(5).size(), 60u);
}

TEST_F(ScreenTest, LineToDrawsFromTheCurrentPointAndMovesIt) {
    platform::MoveTo(10, 10);
    // Moving the point sets no pixel, not even at its destination.
    EXPECT_TRUE(PixelsNot(0).empty());
    platform::LineTo(20, 10);
    platform::LineTo(20, 15);
    EXPECT_EQ(platform::TheScreen().currentX, 20);
    EXPECT_EQ(platform::TheScreen().currentY, 15);
    // The corner (20, 10) ends one line and starts the next; the set holds it once.
    PointSet expected;
    for (int x = 10; x <= 20; ++x) expected.insert({x, 10});
    for (int y = 10; y <= 15; ++y) expected.insert({20, y});
    EXPECT_EQ(PixelsNot(0), expected);
}

// ---- bars ----------------------------------------------------------------

TEST_F(ScreenTest, BarsIncludeBothCornersInAnyOrder) {
    // The same rectangle given by either diagonal, from either end.
    const int corners[][4] = {{10, 20, 14, 23}, {14, 23, 10, 20}, {14, 20, 10, 23}, {10, 23, 14, 20}};
    for (const auto& c : corners) {
        platform::ClearDevice();
        // A drawing colour unlike the fill colour shows that a bar has no outline of its own.
        platform::SetDrawColour(2);
        platform::SetFillColour(9);
        platform::FillBar(c[0], c[1], c[2], c[3]);
        PointSet expected;
        for (int y = 20; y <= 23; ++y)
            for (int x = 10; x <= 14; ++x) expected.insert({x, y});
        EXPECT_EQ(PixelsOf(9), expected);
        EXPECT_EQ(PixelsNot(0), expected);
    }
    platform::ClearDevice();
    platform::FillBar(7, 7, 7, 7);
    EXPECT_EQ(PixelsNot(0), (PointSet{{7, 7}}));
}

TEST_F(ScreenTest, BarsAreClippedAtTheEdges) {
    struct Case {
        int x1, y1, x2, y2;
        size_t count;
    };
    // The counts are those of the visible part: -5 to 4 leaves columns and rows 0 to 4, 5 * 5 =
    // 25, and 635 to 700 with 475 to 900 leaves 25 at the opposite corner. The last three bars lie
    // just outside the left, right and bottom edges.
    for (Case c : {Case{-20000, -20000, 20000, 20000, 640u * 480u}, Case{INT_MIN, 5, INT_MAX, 5, 640},
                   Case{-5, -5, 4, 4, 25}, Case{635, 475, 700, 900, 25},
                   Case{INT_MIN, INT_MIN, -1, INT_MAX, 0}, Case{640, 0, 641, 10, 0},
                   Case{0, 480, 10, INT_MAX, 0}}) {
        platform::ClearDevice();
        platform::SetFillColour(4);
        platform::FillBar(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(PixelsOf(4).size(), c.count) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

// ---- circles -------------------------------------------------------------

// The classic incremental midpoint circle, as an independent reference.
PointSet ReferenceCircle(int cx, int cy, int r) {
    // Walks one eighth of the circle, from the top to the diagonal, and mirrors each step into the
    // other seven. Points are not cut to the screen, and mirrored points that coincide merge in
    // the set.
    PointSet points;
    int x = 0, y = r, d = 1 - r;
    auto plot8 = [&](int a, int b) {
        for (auto [px, py] : {Point{a, b}, Point{-a, b}, Point{a, -b}, Point{-a, -b}, Point{b, a},
                              Point{-b, a}, Point{b, -a}, Point{-b, -a}})
            points.insert({cx + px, cy + py});
    };
    plot8(x, y);
    while (x < y) {
        ++x;
        // The sign of d tells whether the midpoint between the two candidate pixels is inside the
        // circle; if so, y stays. For r = 2, d starts at -1: x becomes 1 with y still 2 and d = 2,
        // then x becomes 2 with y = 1, and the walk ends.
        if (d < 0) {
            d += 2 * x + 1;
        } else {
            --y;
            d += 2 * (x - y) + 1;
        }
        plot8(x, y);
    }
    return points;
}

TEST_F(ScreenTest, CirclesMatchTheMidpointAlgorithm) {
    // Around (320, 240), 239 is the largest radius that fits: the lowest row is 479. One more
    // would need clipping.
    for (int r = 0; r <= 239; ++r) {
        platform::ClearDevice();
        platform::DrawCircle(320, 240, r);
        // The assertion ends the test at the first wrong radius instead of printing large sets for
        // the remaining ones.
        ASSERT_EQ(PixelsNot(0), ReferenceCircle(320, 240, r)) << "radius " << r;
    }
}

TEST_F(ScreenTest, CirclesAreSymmetricWithTheirExtremePoints) {
    for (int r : {0, 1, 2, 3, 5, 10, 17, 50, 99, 200}) {
        platform::ClearDevice();
        platform::SetDrawColour(12);
        platform::DrawCircle(300, 240, r);
        PointSet points = PixelsOf(12);
        SCOPED_TRACE(::testing::Message() << "radius " << r);
        EXPECT_EQ(points, PixelsNot(0));
        for (Point p : {Point{300 + r, 240}, Point{300 - r, 240}, Point{300, 240 + r}, Point{300, 240 - r}})
            EXPECT_TRUE(points.count(p));
        for (auto [x, y] : points) {
            // Offsets from the centre. Mirroring on both axes and both diagonals for every point
            // covers all eight symmetries.
            int u = x - 300, v = y - 240;
            for (Point mirror : {Point{-u, v}, Point{u, -v}, Point{v, u}, Point{-v, -u}})
                EXPECT_TRUE(points.count({300 + mirror.first, 240 + mirror.second}));
            // Square pixels: every point lies within a pixel of the true radius.
            double distance = std::sqrt(double(u) * u + double(v) * v);
            EXPECT_LT(std::abs(distance - r), 1.0);
        }
        EXPECT_TRUE(EightConnected(points));
    }
    platform::ClearDevice();
    platform::DrawCircle(5, 5, 0);
    EXPECT_EQ(PixelsNot(0), (PointSet{{5, 5}}));
}

TEST_F(ScreenTest, ClippedCirclesAreTheVisiblePartOfTheWholeCircle) {
    platform::DrawCircle(320, 240, 100);
    PointSet whole = PixelsNot(0);
    struct Case {
        int x, y;
    };
    // The centres lie on corners or outside the screen; at (-50, 240) only columns 0 to 50 can
    // show. A centre off the screen must therefore not suppress the circle.
    for (Case c : {Case{0, 0}, Case{639, 479}, Case{-50, 240}, Case{700, 100}, Case{320, -90},
                   Case{320, 560}}) {
        platform::ClearDevice();
        platform::DrawCircle(c.x, c.y, 100);
        EXPECT_EQ(PixelsNot(0), Shifted(whole, c.x - 320, c.y - 240)) << c.x << "," << c.y;
    }
}

// Big circles, of which only an arc crosses the screen, still set exactly the
// midpoint pixels of that arc.
TEST_F(ScreenTest, ArcsOfBigCirclesMatchTheMidpointAlgorithm) {
    struct Case {
        int x, y, r;
    };
    // Each circle crosses the screen with part of its edge: the first has its top at row 1240 -
    // 1000 = 240, the third its right end at column -2000 + 2100 = 100.
    for (Case c : {Case{320, 1240, 1000}, Case{320, 2240, 2000}, Case{-2000, 240, 2100},
                   Case{2500, 2400, 3000}, Case{-1500, -1500, 2200}, Case{900, -300, 1000}}) {
        platform::ClearDevice();
        platform::DrawCircle(c.x, c.y, c.r);
        PointSet expected = Shifted(ReferenceCircle(c.x, c.y, c.r), 0, 0);  // cut to the screen
        PointSet drawn = PixelsNot(0);
        // Without this, a case that misses the screen would pass with two empty sets.
        EXPECT_FALSE(drawn.empty()) << c.x << "," << c.y << " r " << c.r;
        EXPECT_EQ(drawn, expected) << c.x << "," << c.y << " r " << c.r;
    }
}

TEST_F(ScreenTest, HugeCirclesDrawOnlyWhatCrossesTheScreen) {
    // A circle around the whole screen leaves it empty.
    platform::DrawCircle(320, 240, 20000);
    // This circle's bounding box reaches column 0 and row 0, but its edge stays far from the
    // screen, so a test of the box alone does not decide. Centre plus radius also exceeds an int.
    platform::DrawCircle(INT_MAX, INT_MAX, INT_MAX);
    platform::DrawCircle(INT_MIN, INT_MIN, 5);
    // A negative radius draws nothing; it is not taken by its absolute value.
    platform::DrawCircle(320, 240, -3);
    EXPECT_TRUE(PixelsNot(0).empty());
    // The top of a circle of radius one million is a flat run through (320, 240).
    platform::DrawCircle(320, 240 + 1000000, 1000000);
    // At 320 columns from the top the circle has dropped by about 320 * 320 / 2000000 = 0.05
    // pixels, far below half a pixel. All 640 columns therefore stay on row 240.
    EXPECT_EQ(GetPixel(320, 240), 15);
    EXPECT_EQ(GetPixel(0, 240), 15);
    EXPECT_EQ(GetPixel(639, 240), 15);
    EXPECT_EQ(PixelsNot(0).size(), 640u);
    // A circle through the screen with its centre far to the left.
    platform::ClearDevice();
    // The right end is at column INT_MIN + 10 + INT_MAX = 9. Stepping through an eighth of such a
    // circle would take over a billion steps, so the check here is that the visible arc exists and
    // has no gaps.
    platform::DrawCircle(INT_MIN + 10, 240, INT_MAX);
    PointSet points = PixelsNot(0);
    EXPECT_FALSE(points.empty());
    EXPECT_TRUE(EightConnected(points));
}

// ---- flood fill ----------------------------------------------------------

// Breadth-first 4-connected fill as an independent reference: a mask of the
// pixels a fill from (x, y) bounded by `border` must cover.
std::vector<uint8_t> ReferenceArea(int x, int y, int border) {
    // Reads the screen as it stands, so it must run before the fill it is compared with. A start
    // outside the screen or on the border gives an empty mask.
    std::vector<uint8_t> area(ScreenWidth * ScreenHeight, 0);
    if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight || GetPixel(x, y) == border)
        return area;
    std::deque<Point> queue{{x, y}};
    // Pixels are marked when queued, not when taken out, so none is queued twice.
    area[FrameIndex(x, y)] = 1;
    while (!queue.empty()) {
        auto [px, py] = queue.front();
        queue.pop_front();
        for (Point next : {Point{px + 1, py}, Point{px - 1, py}, Point{px, py + 1}, Point{px, py - 1}}) {
            auto [nx, ny] = next;
            // This must come first: GetPixel accepts places outside, but the index into the mask
            // would not.
            if (nx < 0 || nx >= ScreenWidth || ny < 0 || ny >= ScreenHeight) continue;
            if (GetPixel(nx, ny) == border || area[FrameIndex(nx, ny)]) continue;
            area[FrameIndex(nx, ny)] = 1;
            queue.push_back(next);
        }
    }
    return area;
}

// Fills and checks that exactly the reference area changed to the fill
// colour and nothing else changed.
void ExpectFillCovers(int x, int y, int border, int fill) {
    // The copy relies on the rows of pixels lying one after another without gaps, in the order of
    // FrameIndex. It and the mask are both taken before the fill changes the screen.
    std::vector<uint8_t> before(&platform::TheScreen().pixels[0][0],
                                &platform::TheScreen().pixels[0][0] + ScreenWidth * ScreenHeight);
    std::vector<uint8_t> area = ReferenceArea(x, y, border);
    platform::SetFillColour(fill);
    platform::FloodFill(x, y, border);
    for (int py = 0; py < ScreenHeight; ++py)
        for (int px = 0; px < ScreenWidth; ++px) {
            size_t i = FrameIndex(px, py);
            int expected = area[i] ? fill : before[i];
            // A failed assertion leaves this helper only; the calling test goes on.
            ASSERT_EQ(GetPixel(px, py), expected) << "at " << px << "," << py;
        }
}

TEST_F(ScreenTest, FillOfAnEmptyScreenReachesEveryEdge) {
    platform::SetFillColour(7);
    // Colour 15 is nowhere on the screen, so only the edges stop the fill.
    platform::FloodFill(320, 240, 15);
    EXPECT_TRUE(PixelsNot(7).empty());
}

TEST_F(ScreenTest, FillStaysInsideAClosedRing) {
    platform::SetDrawColour(4);
    platform::DrawCircle(200, 200, 50);
    ExpectFillCovers(200, 200, 4, 9);
    EXPECT_EQ(GetPixel(200, 200), 9);
    EXPECT_EQ(GetPixel(0, 0), 0);
    // The ring's rightmost pixel, 200 + 50, keeps its colour: the border is not part of the area.
    EXPECT_EQ(GetPixel(250, 200), 4);
}

TEST_F(ScreenTest, FillLeaksThroughAGapInTheRing) {
    platform::SetDrawColour(4);
    platform::DrawCircle(200, 200, 50);
    // One pixel is enough, because (249, 200) inside and (251, 200) outside touch it sideways.
    platform::PutPixel(250, 200, 0);
    ExpectFillCovers(200, 200, 4, 9);
    EXPECT_EQ(GetPixel(0, 0), 9);
    EXPECT_EQ(GetPixel(639, 479), 9);
}

// Four-connected: a diagonal staircase is a wall.
TEST_F(ScreenTest, FillDoesNotSlipThroughDiagonalSteps) {
    platform::SetDrawColour(4);
    platform::DrawLine(0, 100, 100, 0);
    platform::SetFillColour(2);
    platform::FloodFill(0, 0, 4);
    // The wall is x + y = 100. Before it, row 0 has 100 pixels, row 1 has 99, and so on down to 1,
    // which adds up to 5050.
    EXPECT_EQ(PixelsOf(2).size(), 100u * 101u / 2u);
    EXPECT_EQ(GetPixel(101, 0), 0);
}

TEST_F(ScreenTest, FillColourEqualToTheBorderColourStillFillsTheArea) {
    platform::SetDrawColour(4);
    platform::DrawCircle(100, 100, 30);
    // Each painted pixel at once looks like border. The fill must still reach the whole area and
    // not shut itself in.
    ExpectFillCovers(100, 100, 4, 4);
    EXPECT_EQ(GetPixel(100, 100), 4);
    EXPECT_EQ(GetPixel(200, 200), 0);
}

TEST_F(ScreenTest, FillOverPixelsOfTheFillColourCoversTheWholeArea) {
    platform::SetDrawColour(4);
    platform::DrawCircle(100, 100, 30);
    // These fourteen pixels lie inside the ring and already have the fill colour. They are no
    // walls: a fill that took its own colour as a sign of work done would stop at them, or at the
    // start.
    for (int i = 0; i < 40; i += 3) platform::PutPixel(80 + i, 90 + i / 2, 9);
    platform::SetFillColour(9);
    platform::FillBar(95, 95, 105, 105);  // the seed itself already holds the fill colour
    ExpectFillCovers(100, 100, 4, 9);
}

TEST_F(ScreenTest, FillFromABorderPixelOrOutsideDoesNothing) {
    platform::SetDrawColour(4);
    platform::DrawCircle(100, 100, 30);
    PointSet ring = PixelsNot(0);
    platform::SetFillColour(9);
    // Pixel (130, 100) is the ring's rightmost, so the start itself is border.
    platform::FloodFill(130, 100, 4);
    for (Point p : {Point{-1, 0}, Point{640, 10}, Point{10, 480}, Point{INT_MIN, INT_MAX}})
        platform::FloodFill(p.first, p.second, 4);
    // GetPixel yields 0 outside the screen, which differs from the border 4, so the border test
    // alone would not reject those starts.
    EXPECT_EQ(PixelsNot(0), ring);
}

TEST_F(ScreenTest, FillAlongTheEdgesReachesTheFirstAndLastColumnAndRow) {
    platform::SetDrawColour(4);
    // The walls leave columns 0 to 4 and 635 to 639 open, five columns of 480 rows on each side.
    platform::DrawLine(5, 0, 5, 479);
    platform::DrawLine(634, 0, 634, 479);
    ExpectFillCovers(0, 200, 4, 1);
    ExpectFillCovers(639, 3, 4, 2);
    EXPECT_EQ(PixelsOf(1).size(), 5u * 480u);
    EXPECT_EQ(PixelsOf(2).size(), 5u * 480u);
}

// Scattered walls make many small and winding areas; every fill matches the
// reference exactly, whatever the border and fill colours are.
TEST_F(ScreenTest, FillMatchesTheReferenceAmongScatteredWalls) {
    struct Case {
        int density, border, fill, ground;
    };
    std::mt19937 random(99);
    // Beside rising wall densities, the cases cover border 0 on a coloured ground, a fill equal to
    // the border, and a fill equal to the ground, where the start may already look filled.
    for (Case c : {Case{20, 13, 6, 0}, Case{40, 13, 6, 0}, Case{55, 13, 6, 0}, Case{35, 0, 15, 7},
                   Case{45, 15, 15, 0}, Case{30, 9, 0, 0}}) {
        platform::SetFillColour(c.ground);
        platform::FillBar(0, 0, 639, 479);
        // Density is the percentage of wall pixels. Of the others, a tenth get the fill colour and
        // a tenth of what remains a random colour, which may again be the border's.
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x)
                if (static_cast<int>(random() % 100) < c.density) platform::PutPixel(x, y, c.border);
                else if (random() % 10 == 0) platform::PutPixel(x, y, c.fill);
                else if (random() % 10 == 0) platform::PutPixel(x, y, static_cast<int>(random() % 16));
        // The three fills share one screen, so later ones also meet areas already painted. A start
        // may fall on a wall, and then nothing may change.
        for (int seed = 0; seed < 3; ++seed) {
            SCOPED_TRACE(::testing::Message() << "density " << c.density << " border " << c.border
                                              << " fill " << c.fill << " seed " << seed);
            ExpectFillCovers(static_cast<int>(random() % 640), static_cast<int>(random() % 480),
                             c.border, c.fill);
        }
    }
}

// A maze of long corridors: a comb whose teeth alternate from top and bottom.
TEST_F(ScreenTest, FillWindsThroughAComb) {
    platform::SetFillColour(13);
    // Wall 2 covers rows 0 to 477 and is open at the bottom; wall 4 covers rows 2 to 479 and is
    // open at the top. From (0, 0) the fill must run almost the full height of each corridor to
    // reach the last column, a path far longer than the screen is wide.
    for (int x = 2; x < 638; x += 2) {
        if (x % 4 == 2)
            platform::FillBar(x, 0, x, 477);
        else
            platform::FillBar(x, 2, x, 479);
    }
    ExpectFillCovers(0, 0, 13, 5);
    EXPECT_EQ(GetPixel(639, 479), 5);
}

// ---- text ----------------------------------------------------------------

PointSet GlyphPixels(uint8_t code, int left, int top, int size) {
    PointSet points;
    // Eight bytes make a glyph, one per row from the top, with the highest bit as the leftmost
    // pixel. Each set bit becomes a block of size by size pixels.
    const uint8_t* rows = platform::GlyphRows(code);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (rows[r] & (0x80 >> c))
                for (int dy = 0; dy < size; ++dy)
                    for (int dx = 0; dx < size; ++dx)
                        points.insert({left + c * size + dx, top + r * size + dy});
    return points;
}

TEST_F(ScreenTest, TextDrawsOnlyTheLetterPixelsInTheDrawingColour) {
    for (int size : {1, 2}) {
        // A ground of 11 shows that the gaps within and between letters are left alone and not
        // painted with a background.
        platform::SetFillColour(11);
        platform::FillBar(0, 0, 639, 479);
        platform::SetDrawColour(14);
        platform::SetTextSize(size);
        // The escape ends before the exclamation mark, which is no hex digit. Code 0x81 is
        // negative where char is signed, so the cast to uint8_t below is needed to look up the
        // right glyph.
        const std::string text = "Ag\x81!";
        platform::DrawText(30, 40, text);
        PointSet expected;
        for (size_t i = 0; i < text.size(); ++i) {
            // Letters advance by 8 * size pixels: at size 2 the second one starts at 30 + 16 = 46.
            PointSet glyph = GlyphPixels(static_cast<uint8_t>(text[i]), 30 + static_cast<int>(i) * 8 * size, 40, size);
            expected.insert(glyph.begin(), glyph.end());
        }
        SCOPED_TRACE(::testing::Message() << "size " << size);
        EXPECT_EQ(PixelsOf(14), expected);
        EXPECT_EQ(PixelsNot(11), expected);
    }
}

TEST_F(ScreenTest, SizeTwoDoublesEveryFontPixel) {
    platform::SetTextSize(1);
    platform::DrawText(0, 0, "W");
    PointSet small = PixelsNot(0);
    platform::ClearDevice();
    platform::SetTextSize(2);
    platform::DrawText(100, 100, "W");
    PointSet big = PixelsNot(0);
    // The equal count together with the containment below proves that the big letter has these
    // blocks and nothing else. Drawing the small one at (0, 0) makes its coordinates the offsets
    // within the glyph.
    EXPECT_EQ(big.size(), 4 * small.size());
    for (auto [x, y] : small)
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) EXPECT_TRUE(big.count({100 + 2 * x + dx, 100 + 2 * y + dy}));
}

TEST_F(ScreenTest, TextIsClippedAtTheEdges) {
    struct Case {
        int x, y;
    };
    const std::string text = "HELLO world";
    platform::SetTextSize(2);
    platform::DrawText(100, 100, text);
    PointSet whole = PixelsNot(0);
    // The text is 11 * 16 = 176 pixels wide and 16 high. At (-170, 475) only its last 6 columns
    // and top 5 rows can show, so letters are cut within a font pixel as well as between letters.
    for (Case c : {Case{-5, 100}, Case{-100, -7}, Case{600, 470}, Case{630, 0}, Case{-170, 475}}) {
        platform::ClearDevice();
        platform::DrawText(c.x, c.y, text);
        EXPECT_EQ(PixelsNot(0), Shifted(whole, c.x - 100, c.y - 100)) << c.x << "," << c.y;
    }
    platform::ClearDevice();
    // At these places, adding a letter's offset to the start can exceed an int; a wrapped sum must
    // not bring letters back onto the screen. The text size is still 2.
    for (Case c : {Case{INT_MAX, 0}, Case{INT_MIN, 0}, Case{0, INT_MAX}, Case{0, INT_MIN},
                   Case{INT_MAX - 7, INT_MAX - 7}, Case{-20000, 20000}})
        platform::DrawText(c.x, c.y, text);
    EXPECT_TRUE(PixelsNot(0).empty());
}

TEST_F(ScreenTest, TextSizeIsOneOrTwo) {
    // Values outside the range go to the nearer end: 0 becomes 1 and 7 becomes 2.
    for (auto [asked, kept] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{2, 2}, std::pair{7, 2}}) {
        platform::SetTextSize(asked);
        EXPECT_EQ(platform::TheScreen().textSize, kept) << asked;
    }
}

TEST_F(ScreenTest, ColoursAreKeptToSixteenIndices) {
    platform::SetDrawColour(31);
    EXPECT_EQ(platform::GetDrawColour(), 15);
    // Only the low four bits are kept: 18 becomes 2, where limiting to the largest index would
    // give 15. The 31 above cannot tell these apart, since both give 15.
    platform::PutPixel(3, 3, 18);
    EXPECT_EQ(GetPixel(3, 3), 2);
}

}  // namespace
