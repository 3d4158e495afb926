// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "field/tanks.h"
#include "platform/devices.h"
#include "platform/screen.h"
#include "support/fixture.h"
#include "weapons/shot_flight.h"
#include "weapons_field.h"

using namespace weapontest;

namespace {

class ShotFlightTest : public WeaponsTest {};

ShotFlight FlightFrom(double x, double y, double vx, double vy) {
    ShotFlight f{};
    f.ShotX = x;
    f.ShotY = y;
    f.ShotVX = vx;
    f.ShotVY = vy;
    return f;
}

TEST_F(ShotFlightTest, LaunchStartsFifteenPixelsFromThePivotAlongTheBarrel) {
    struct Case {
        int angle, power;
        double x, y, vx, vy;
    };
    const Case cases[] = {
        {0, 1000, 315, 395, 3.0, 0.0},       // to the right, level with the pivot
        {90, 500, 300, 380, 0.0, -1.5},      // straight up
        {180, 100, 285, 395, -0.3, 0.0},     // to the left
        {45, 1000, 311, 384, 2.1213203, -2.1213203},  // round(15 cos 45) = 11
        {135, 0, 289, 384, 0.0, 0.0},        // round(-10.61) = -11
    };
    for (const Case& c : cases) {
        PlaceTank(1, 300, 400);
        Players[1].Angle = static_cast<int16_t>(c.angle);
        Players[1].Power = static_cast<int16_t>(c.power);
        ShotFlight f = LaunchShot(1);
        EXPECT_DOUBLE_EQ(f.ShotX, c.x) << "angle " << c.angle;
        EXPECT_DOUBLE_EQ(f.ShotY, c.y) << "angle " << c.angle;
        EXPECT_NEAR(f.ShotVX, c.vx, 1e-6) << "angle " << c.angle;
        EXPECT_NEAR(f.ShotVY, c.vy, 1e-6) << "angle " << c.angle;
    }
}

TEST_F(ShotFlightTest, HitTestStopsOnAnythingButSkyAndTraceInsideTheField) {
    struct Case {
        double x, y;
        int colour;
        bool hit;
    };
    const Case cases[] = {
        {300, 300, 0, false},    {300, 300, 15, false},  {300, 300, 13, true},
        {300, 300, 3, true},     {300, 300, 12, true},   {300, 300, 14, true},
        {4, 300, 13, false},     {4.01, 300, 13, true},  {635, 300, 13, false},
        {634.9, 300, 13, true},  {300, 63, 13, false},   {300, 63.2, 13, true},
        {300, 475, 13, false},   {300, 474.6, 13, true},
    };
    for (const Case& c : cases) {
        platform::PutPixel(static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)),
                           c.colour);
        EXPECT_EQ(ShotHitTest(c.x, c.y), c.hit) << c.x << "," << c.y << " colour " << c.colour;
    }
    // Far outside the screen nothing is read and nothing is hit.
    Paint(0, 0, 639, 479, Ground);
    for (double x : {-20000.0, -1.0, 640.0, 20000.0}) EXPECT_FALSE(ShotHitTest(x, 300));
    for (double y : {-4000.0, -1.0, 480.0, 30000.0}) EXPECT_FALSE(ShotHitTest(300, y));
}

TEST_F(ShotFlightTest, ShotDotIsClippedToTheInsideOfTheBattlefield) {
    struct Case {
        double x, y;
        bool drawn;
    };
    const Case cases[] = {
        {4, 300, false},   {4.2, 300, true},  {633.9, 300, true}, {634, 300, false},
        {300, 63, false},  {300, 63.5, true}, {300, 473.9, true}, {300, 474, false},
        {-20000, -4000, false}, {20000, 300, false},
    };
    for (const Case& c : cases) {
        platform::ResetScreen();
        PlotShotDot(c.x, c.y, ShotColour);
        int drawn = CountColour(0, 0, 639, 479, ShotColour);
        EXPECT_EQ(drawn, c.drawn ? 4 : 0) << c.x << "," << c.y;
        if (c.drawn) {
            int x = static_cast<int>(std::lround(c.x)), y = static_cast<int>(std::lround(c.y));
            EXPECT_EQ(CountColour(x, y, x + 1, y + 1, ShotColour), 4);
        }
    }
}

// A tank fires straight up at full power in calm air with the walls off: the
// shot climbs some 4,090 pixels above the screen and comes back down the same
// column onto its own tank.
TEST_F(ShotFlightTest, StraightUpShotComesBackOntoItsOwnTank) {
    RaiseGround(FieldLeft, FieldRight, 401);
    PlaceTank(1, 320, 400);
    Players[1].Angle = 90;
    Players[1].Power = 1000;
    DrawTank(1, 1, PoseStanding);
    ShowTrace = 1;
    ShotFlight f = LaunchShot(1);
    FlyShot(f, true);
    EXPECT_TRUE(ShotIsOnField(f));
    // Up and down again: twice the ~2,730 steps to the top.
    // cos 90 degrees is a hair above 0 (6e-17), so ShotVX is positive and the
    // hit test looks one column right of the barrel: coming down 3 pixels a
    // step, the shot passes the barrel tip at (320, 385), painting it over
    // (its block at rows 384-385, step 5457), skips the turret's top row 393
    // in column 321 (corner rows 391, then 394) and stops on the turret row
    // 394 at step 5460.
    EXPECT_EQ(f.Steps, 5460);
    EXPECT_NEAR(f.ShotY, 393.377, 0.001);
    EXPECT_EQ(f.ShotX, 320);
    EXPECT_GT(f.ShotVX, 0);
    EXPECT_EQ(Pixel(320, 385), TraceColour);  // the barrel tip
    EXPECT_EQ(Pixel(320, 388), TraceColour);
    EXPECT_EQ(Pixel(320, 386), 1);            // a barrel pixel between two blocks
    EXPECT_EQ(Pixel(321, 394), ShotColour);   // the shot on the turret
    EXPECT_EQ(Pixel(322, 394), 1);
}

// A shot at rest falls under gravity alone: each step first moves it, then
// adds 0.0011 to its speed, so after n steps it has fallen 0.0011 n(n-1)/2.
// Falling, it tests the row below its block (y + 1): it stops on ground at
// row 200 once y >= 198.5, at step 424 (0.0011 x 424 x 423 / 2 = 98.64).
TEST_F(ShotFlightTest, ShotMovesBeforeGravityActsAndTestsTheRowBelowWhenFalling) {
    RaiseGround(FieldLeft, FieldRight, 200);
    ShotFlight f = FlightFrom(320, 100, 0.0, 0.0);
    FlyShot(f, false);
    EXPECT_EQ(f.Steps, 424);
    EXPECT_NEAR(f.ShotY, 100 + 0.0011 * 424 * 423 / 2, 1e-9);
    EXPECT_EQ(f.ShotX, 320);
    EXPECT_NEAR(f.ShotVY, 0.0011 * 424, 1e-12);
}

// Moving right and down the shot tests only (x + 1, y + 1): a pixel at
// (x, y + 1) is grazed, painted over by the block and then left as trace.
TEST_F(ShotFlightTest, ShotGrazesAPixelBesideItsLeadingCorner) {
    RaiseGround(FieldLeft, FieldRight, 450);
    ShowTrace = 1;
    platform::PutPixel(301, 201, 3);  // under the block of step 1, beside its corner
    ShotFlight grazing = FlightFrom(300, 200, 1.0, 0.0);
    FlyShot(grazing, true);
    EXPECT_GT(grazing.Steps, 1);
    EXPECT_GT(grazing.ShotX, 330);
    EXPECT_EQ(Pixel(301, 201), TraceColour);
    // The same pixel at the corner, (302, 201), stops it at once.
    platform::ResetScreen();
    RaiseGround(FieldLeft, FieldRight, 450);
    platform::PutPixel(302, 201, 3);
    ShotFlight stopped = FlightFrom(300, 200, 1.0, 0.0);
    FlyShot(stopped, true);
    EXPECT_EQ(stopped.Steps, 1);
    EXPECT_EQ(stopped.ShotX, 301);
}

// With the walls on, a shot that runs into an edge is put back on it with its
// speed turned round, before wind and gravity act on that step.
TEST_F(ShotFlightTest, WallsPutTheShotBackOnTheEdgeBeforeWindAndGravity) {
    WallsThisRound = 1;
    Wind = 1000;  // 0.001 a step to the right
    RaiseGround(FieldLeft, FieldRight, 210);
    // Step 1: 634.5 + 1 >= 635, so x = 634 and vx = -2, then -2 + 0.001. It
    // falls from row 200 onto row 210 at step 125, like a shot at rest.
    ShotFlight right = FlightFrom(632.5, 200, 2.0, 0.0);
    FlyShot(right, false);
    int n = right.Steps;
    EXPECT_EQ(n, 125);
    EXPECT_NEAR(right.ShotVX, -2.0 + 0.001 * n, 1e-9);
    EXPECT_NEAR(right.ShotX, 634 - 2.0 * (n - 1) + 0.001 * (n - 1) * n / 2, 1e-9);
    // Step 2 takes it from 63.5 to 62.5011: y = 63 and vy = 0.9989, then 1.0.
    Wind = 0;
    ShotFlight top = FlightFrom(320, 64.5, 0.0, -1.0);
    FlyShot(top, false);
    EXPECT_GT(top.Steps, 2);
    EXPECT_NEAR(top.ShotVY, 1.0 + 0.0011 * (top.Steps - 2), 1e-9);
    EXPECT_GE(top.ShotY, 207.5);
}

TEST_F(ShotFlightTest, FlightToneFallsAsTheShotClimbsAndIsSilentHighAbove) {
    std::string log = testsupport::FreshFolder("shot-tone") + "/speaker.log";
    testsupport::StartHeadless("", "12:00:00", log);
    RaiseGround(FieldLeft, FieldRight, 401);
    PlaceTank(1, 320, 400);
    Players[1].Power = 1000;
    FlightSoundFx = 1;
    ShotFlight f = LaunchShot(1);
    FlyShot(f, true);
    platform::ResetDevices();  // closes the log
    int tones = 0, offs = 0, lowest = 100000, first = 0;
    for (int hz : LoggedTones(log)) {
        if (hz == 0) {
            ++offs;
            continue;
        }
        if (tones++ == 0) first = hz;
        lowest = std::min(lowest, hz);
    }
    EXPECT_EQ(first, static_cast<int>(std::lround((380 - 3.0) / 4)) + 400);
    EXPECT_GE(lowest, 100);  // 1200 pixels above the screen
    EXPECT_LE(lowest, 101);
    EXPECT_GT(offs, 0);      // silent at the top of the climb
}

TEST_F(ShotFlightTest, LaunchPointInsideAHillEndsTheFlightAtOnce) {
    RaiseGround(FieldLeft, FieldRight, 300);
    PlaceTank(1, 320, 400);  // buried deep in the hill
    Players[1].Angle = 60;
    Players[1].Power = 700;
    ShotFlight f = LaunchShot(1);
    FlyShot(f, true);
    EXPECT_EQ(f.Steps, 1);
    double fromPivot = std::hypot(f.ShotX - 320, f.ShotY - 395);
    EXPECT_NEAR(fromPivot, 15, 3);
}

TEST_F(ShotFlightTest, WallsOffLetTheShotLeaveAndNothingOutsideStopsIt) {
    // Ground left and right of the battlefield and over the info bar must
    // not stop a shot that has left the field.
    Paint(0, 0, 3, 479, Ground);
    Paint(636, 0, 639, 479, Ground);
    Paint(0, 0, 639, 62, Ground);
    WallsThisRound = 0;
    ShotFlight f = FlightFrom(600, 400, 2.0, -1.0);
    FlyShot(f, true);
    EXPECT_FALSE(ShotIsOnField(f));
    EXPECT_GT(f.ShotY, FieldBottom);  // sank below the field
    EXPECT_LE(f.Steps, MaxSteps);
    EXPECT_EQ(CountColour(636, 0, 639, 479, Ground), 4 * 480);
    EXPECT_EQ(CountColour(0, 0, 639, 62, Ground), 640 * 63);
}

TEST_F(ShotFlightTest, WallsOnKeepTheShotInsideUntilItHitsTheGround) {
    RaiseGround(FieldLeft, FieldRight, 450);
    WallsThisRound = 1;
    ShowTrace = 1;
    ShotFlight f = FlightFrom(600, 400, 3.0, -2.5);
    FlyShot(f, true);
    EXPECT_TRUE(ShotIsOnField(f));
    EXPECT_LT(f.Steps, MaxSteps);
    EXPECT_GE(f.ShotY, 447);  // stopped on the ground
    EXPECT_LE(f.ShotY, 452);
    // It bounced off the right wall and the top: trace next to both.
    EXPECT_GT(CountColour(630, 64, 635, 449, TraceColour), 0);
    EXPECT_GT(CountColour(4, 64, 635, 70, TraceColour), 0);
}

TEST_F(ShotFlightTest, WallsOnWithoutGroundStopInMidAirAfterTheStepLimit) {
    WallsThisRound = 1;
    ShotFlight f = FlightFrom(320, 300, 1.3, -0.7);
    FlyShot(f, true);
    EXPECT_EQ(f.Steps, MaxSteps + 1);
    EXPECT_TRUE(ShotIsOnField(f));
    EXPECT_GE(f.ShotY, FieldTop);
    EXPECT_LE(f.ShotY, FieldBottom - 1);
}

TEST_F(ShotFlightTest, TraceWhiteIsFlownThroughAndOtherColoursStopTheShot) {
    RaiseGround(FieldLeft, FieldRight, 450);
    // A white wall across the path: flown through.
    Paint(400, 64, 405, 449, TraceColour);
    ShotFlight through = FlightFrom(300, 400, 2.0, 0.0);
    FlyShot(through, true);
    EXPECT_GT(through.ShotX, 405);
    // The same wall in the blast colour stops it.
    Paint(400, 64, 405, 449, 12);
    ShotFlight stopped = FlightFrom(300, 400, 2.0, 0.0);
    FlyShot(stopped, true);
    EXPECT_NEAR(stopped.ShotX, 399, 2);
}

TEST_F(ShotFlightTest, TraceStaysAfterTheFlightAndTheReplayErasesItAll) {
    RaiseGround(FieldLeft, FieldRight, 450);
    Paint(100, 200, 110, 210, 5);  // something off the path that must survive
    ShowTrace = 1;
    auto before = ScreenBytes();
    ShotFlight launch = FlightFrom(200, 440, 0.1, -1.2);
    ShotFlight visible = launch;
    FlyShot(visible, true);
    EXPECT_GT(CountColour(0, 0, 639, 479, TraceColour), 100);
    ShotFlight replay = launch;
    FlyShot(replay, false);
    EXPECT_EQ(replay.ShotX, visible.ShotX);
    EXPECT_EQ(replay.ShotY, visible.ShotY);
    EXPECT_EQ(replay.Steps, visible.Steps);
    PlotShotDot(visible.ShotX, visible.ShotY, 0);
    EXPECT_EQ(CountColour(0, 0, 639, 479, TraceColour), 0);
    EXPECT_EQ(CountColour(0, 0, 639, 479, ShotColour), 0);
    // Only the ground under the shot's last block is gone.
    auto after = ScreenBytes();
    EXPECT_LE(CountDifferences(before, after), 2);
}

TEST_F(ShotFlightTest, ShotLostThroughTheSideLeavesTheScreenAsItWas) {
    RaiseGround(FieldLeft, 500, 450);
    ShowTrace = 1;
    auto before = ScreenBytes();
    ShotFlight launch = FlightFrom(300, 300, 1.8, -1.0);
    ShotFlight visible = launch;
    FlyShot(visible, true);
    EXPECT_FALSE(ShotIsOnField(visible));
    ShotFlight replay = launch;
    FlyShot(replay, false);
    EXPECT_EQ(CountDifferences(before, ScreenBytes()), 0);
}

TEST_F(ShotFlightTest, ReplayWithoutTraceStopsWhereTheVisibleFlightStopped) {
    RaiseGround(FieldLeft, FieldRight, 420);
    ShowTrace = 0;
    ShotFlight launch = FlightFrom(100, 410, 0.1, -2.0);
    ShotFlight visible = launch;
    FlyShot(visible, true);
    // Without a trace only the shot's own block is left on the screen.
    EXPECT_EQ(CountColour(0, 0, 639, 479, ShotColour), 4);
    EXPECT_EQ(CountColour(0, 0, 639, 479, TraceColour), 0);
    ShotFlight replay = launch;
    FlyShot(replay, false);
    EXPECT_EQ(replay.ShotX, visible.ShotX);
    EXPECT_EQ(replay.ShotY, visible.ShotY);
}

TEST_F(ShotFlightTest, WindPushesTheShotAlongItsSign) {
    RaiseGround(FieldLeft, FieldRight, 450);
    double stops[3];
    int winds[3] = {-1000, 0, 1000};
    for (int i = 0; i < 3; ++i) {
        Wind = static_cast<int16_t>(winds[i]);
        ShotFlight f = FlightFrom(320, 440, 0.0, -2.0);
        FlyShot(f, false);
        stops[i] = f.ShotX;
    }
    EXPECT_LT(stops[0], stops[1] - 10);
    EXPECT_GT(stops[2], stops[1] + 10);
}

}  // namespace
