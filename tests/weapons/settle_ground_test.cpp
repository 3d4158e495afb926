// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen.h"
#include "weapons/explosions.h"
#include "weapons/settle_ground.h"
#include "weapons_field.h"

using namespace weapontest;

namespace {

class SettleGroundTest : public WeaponsTest {};

// The rows of column x that hold ground, as a string of '#' and '.' from
// row `top` to row `bottom`.
std::string ColumnPicture(int x, int top, int bottom) {
    std::string s;
    for (int y = top; y <= bottom; ++y) s += Pixel(x, y) == Ground ? '#' : '.';
    return s;
}

// Ground in column x on the rows given as a picture starting at `top`.
void DrawColumn(int x, int top, const std::string& picture) {
    for (size_t i = 0; i < picture.size(); ++i)
        platform::PutPixel(x, top + static_cast<int>(i), picture[i] == '#' ? Ground : Sky);
}

TEST_F(SettleGroundTest, CraterOfOnlySkyMovesTheSurfaceDownAndNothingElse) {
    RaiseGround(FieldLeft, FieldRight, 300);
    FillDisc(320, 300, 30, 0);
    auto before = ScreenBytes();
    SettleGround(290, 350, 330);
    EXPECT_EQ(CountDifferences(before, ScreenBytes()), 0);
    for (int x = 290; x <= 350; ++x) {
        int floor = 300;
        while (Pixel(x, floor) != Ground && floor < 330) ++floor;
        EXPECT_EQ(SurfaceY[x], floor) << x;
    }
    EXPECT_EQ(SurfaceY[320], 330);  // the floor lies below the box: it stops at the bottom row
    EXPECT_EQ(SurfaceY[289], 300);  // outside the box untouched
    EXPECT_EQ(SurfaceY[351], 300);
}

TEST_F(SettleGroundTest, ColumnsSettleOntoGroundOrOntoTheBottomRow) {
    struct Case {
        const char* name;
        std::string start;  // rows 200 down
        int bottom;
        std::string end;
        int surface;
    };
    const std::string g20(20, '#'), s40(40, '.'), g10(10, '#');
    const Case cases[] = {
        // An overhang falls into the gap below it until the gap is filled.
        {"overhang", g20 + s40 + g10, 269, s40 + g20 + g10, 240},
        // Nothing below within the box: the block rests on the bottom row.
        {"no floor", g10 + s40 + s40, 260, std::string(51, '.') + g10 + std::string(19, '.'), 251},
        // Ground below the bottom row is never looked at: the block rests on
        // the bottom row above the rest of the gap.
        {"floor below the box", g10 + s40 + g10, 239, std::string(30, '.') + g10 + std::string(10, '.') + g10, 230},
        // Two blocks with two gaps: both close, the upper lands on the lower.
        {"two blocks", g10 + std::string(5, '.') + g10 + std::string(7, '.') + g10, 241,
         std::string(12, '.') + g10 + g10 + g10, 212},
        // Only sky to the bottom: the surface goes down to it, nothing falls.
        {"sky", std::string(60, '.'), 259, std::string(60, '.'), 259},
    };
    for (const Case& c : cases) {
        platform::ResetScreen();
        DrawColumn(300, 200, c.start);
        SurfaceY[300] = 200;
        SettleGround(300, 300, static_cast<int16_t>(c.bottom));
        EXPECT_EQ(ColumnPicture(300, 200, 200 + static_cast<int>(c.end.size()) - 1), c.end) << c.name;
        EXPECT_EQ(SurfaceY[300], c.surface) << c.name;
    }
}

// Every moved pixel clicks the speaker at 500 Hz, and every pass that
// changes something pauses 4 ms: a 10-row block over a 5-row gap takes one
// pass to find the gap and five to close it.
TEST_F(SettleGroundTest, EachMovedPixelClicksAndEachPassPauses) {
    std::string log = testsupport::FreshFolder("settle-clicks") + "/speaker.log";
    WatchingBackend* watcher = WatchDevices(log);
    std::vector<int64_t> pauses;
    watcher->onSleep = [&](int64_t us) { pauses.push_back(us); };
    SoundFx = 1;
    DrawColumn(300, 200, std::string(10, '#') + std::string(5, '.') + std::string(46, '#'));
    DrawColumn(301, 200, std::string(10, '#') + std::string(2, '.') + std::string(49, '#'));
    SurfaceY[300] = 200;
    SurfaceY[301] = 200;
    SettleGround(300, 301, 260);
    watcher->onSleep = nullptr;
    EXPECT_EQ(pauses, std::vector<int64_t>(6, 4000));
    platform::ResetDevices();  // closes the log
    std::vector<int> clicks;
    for (int i = 0; i < 7; ++i) clicks.insert(clicks.end(), {500, 0});
    EXPECT_EQ(LoggedTones(log), clicks);
    EXPECT_EQ(SurfaceY[300], 205);
    EXPECT_EQ(SurfaceY[301], 202);
    EXPECT_EQ(ColumnPicture(300, 200, 260), std::string(5, '.') + std::string(56, '#'));
}

TEST_F(SettleGroundTest, FallingEarthPaintsOverTanksAndTracesInTheGap) {
    RaiseGround(300, 320, 260);
    Paint(300, 200, 320, 219, Ground);  // an overhang
    for (int x = 300; x <= 320; ++x) SurfaceY[x] = 200;
    Paint(305, 225, 315, 230, 2);   // a tank passed through on the way
    Paint(300, 250, 320, 255, 15);  // trace where the block comes to rest
    SettleGround(300, 320, 475);
    EXPECT_EQ(CountColour(300, 200, 320, 239, Sky), 21 * 40);
    EXPECT_EQ(CountColour(300, 240, 320, 475, Ground), 21 * 236);
    for (int x = 300; x <= 320; ++x) EXPECT_EQ(SurfaceY[x], 240);
}

TEST_F(SettleGroundTest, BoxIsClampedToTheFieldAndAnEmptyBoxDoesNothing) {
    RaiseGround(FieldLeft, FieldRight, 300);
    Paint(FieldLeft, 300, FieldRight, 309, Sky);  // a gap under a thin crust
    Paint(FieldLeft, 290, FieldRight, 299, Ground);
    for (int x = FieldLeft; x <= FieldRight; ++x) SurfaceY[x] = 290;
    auto before = ScreenBytes();
    SettleGround(FieldRight, FieldLeft, FieldTop);  // the empty box
    SettleGround(500, 400, 475);
    EXPECT_EQ(CountDifferences(before, ScreenBytes()), 0);
    EXPECT_EQ(SurfaceY[450], 290);

    SettleGround(-20000, 20000, 475);
    EXPECT_EQ(CountColour(FieldLeft, 290, FieldRight, 299, Sky), 632 * 10);
    EXPECT_EQ(CountColour(FieldLeft, 300, FieldRight, 475, Ground), 632 * 176);
    EXPECT_EQ(SurfaceY[FieldLeft], 300);
    EXPECT_EQ(SurfaceY[FieldRight], 300);
    EXPECT_EQ(CountColour(0, 0, 3, 479, Ground), 0);
    EXPECT_EQ(CountColour(636, 0, 639, 479, Ground), 0);
}

}  // namespace
