// SPDX-License-Identifier: GPL-2.0-or-later
// The information bar, the weapon row, the mouse control panel and the
// status panel: their texts, arrows, icons and hot zones; the angle and
// power controls.
#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <string>

#include "support/battle_screen.h"
#include "field/panels.h"
#include "field/player_status.h"
#include "field/tanks.h"
#include "field/weapon_panel.h"
#include "platform/devices.h"
#include "toolkit/hot_zones.h"
#include "toolkit/mouse.h"

namespace {

// These are the arrow glyphs in the PC's code page 437, where 24 points up, 26 right and 27 left;
// they are drawn as ordinary characters inside the panel texts.
constexpr char Up = 24, Right = 26, Left = 27;
// Code 248 is the degree sign in code page 437. It is kept as a string so that the expected texts
// can be joined with + around it.
const std::string Degree(1, static_cast<char>(248));

// Player 1 on the field and on turn.
void SetUpTurn() {
    // The tests below count on what this helper leaves behind: the tank at (200, 300), the barrel
    // at 45 degrees and 20 of weapon 1, as the weapon row texts show.
    battletest::SetUpPlayer(1, 200, 300, 45);
    Players[1].Name = "Alice";
    Players[1].Power = 800;
    // SetAngle and SetPower take no player number, yet the tests expect them to change player 1,
    // so position 1 of the turn order must hold that player and be the current one.
    TurnOrder[1] = 1;
    TurnPosition = 1;
}

}  // namespace

// Feeds each value to both functions, once as an angle and once as a wind. The angle arrow turns
// at 90: 89 gives right, 90 up, 91 left. The wind arrow turns at 0: -1 gives left, 0 up, 1 right.
TEST(Arrows, PointToTheBarrelsSideAndWithTheWind) {
    struct Case {
        int16_t value;
        char angleArrow, windArrow;
    };
    for (Case c : {Case{-1000, Right, Left}, Case{-1, Right, Left}, Case{0, Right, Up},
                   Case{1, Right, Right}, Case{89, Right, Right}, Case{90, Up, Right},
                   Case{91, Left, Right}, Case{180, Left, Right}}) {
        EXPECT_EQ(AngleArrow(c.value), c.angleArrow) << c.value;
        EXPECT_EQ(WindArrow(c.value), c.windArrow) << c.value;
    }
}

// One wind and one angle with the exact texts the bar must show for them, padding and arrow glyph
// included.
struct BarCase {
    int16_t wind, angle;
    std::string windText, angleText;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BarCase;
// without it a failing case is not named by its wind and angle.
void PrintTo(const BarCase& c, std::ostream* os) {
    *os << "wind " << c.wind << ", angle " << c.angle;
}

class InfoBarValues : public BattleTest, public ::testing::WithParamInterface<BarCase> {};

// Signs and sides are carried by the arrows, never by the numbers: a wind of -37 reads 37 with a
// left arrow, and an angle of 150 reads as an elevation of 180 - 150 = 30 with a left arrow. The
// wind number is padded to three places, so 1000 needs a fourth and moves its arrow one character
// to the right.
TEST_P(InfoBarValues, ShowWindAndElevationWithArrows) {
    const BarCase& c = GetParam();
    SetUpTurn();
    Wind = c.wind;
    // This must follow SetUpTurn, which puts the angle back to 45.
    Players[1].Angle = c.angle;
    ShowInfoBar(1);
    EXPECT_EQ(battletest::TextDifference(385, 18, c.windText, 14), "");
    EXPECT_EQ(battletest::TextDifference(490, 10, c.angleText, 14), "");
}

INSTANTIATE_TEST_SUITE_P(
    Values, InfoBarValues,
    ::testing::Values(BarCase{-37, 0, "Wind: 37 " + std::string(1, Left), "Angle:   0" + Degree + " " + Right},
                      BarCase{0, 90, "Wind:  0 " + std::string(1, Up), "Angle:  90" + Degree + " " + Up},
                      BarCase{1000, 180, "Wind:1000 " + std::string(1, Right), "Angle:   0" + Degree + " " + Left},
                      BarCase{5, 30, "Wind:  5 " + std::string(1, Right), "Angle:  30" + Degree + " " + Right},
                      BarCase{5, 150, "Wind:  5 " + std::string(1, Right), "Angle:  30" + Degree + " " + Left}));

// The count of wins picks the noun, so 1 gives "Win" here while 2 gives "Wins" on the status
// panel. Points and wins are padded to six places and the men to three, which is why the expected
// texts begin with spaces.
TEST_F(BattleTest, InfoBarInKeyboardModeShowsNameNumbersAndWeapon) {
    SetUpTurn();
    Players[1].Points = 1234;
    Players[1].Wins = 1;
    Players[1].Men = 87;
    WallsThisRound = 1;
    // Cleared first, so that the check after the call proves ShowInfoBar itself sets the flag.
    PlayerPanelShown = 0;
    ShowInfoBar(1);
    EXPECT_EQ(PlayerPanelShown, 1);
    EXPECT_EQ(battletest::TextDifference(10, 11, "Alice", 1, 2), "");
    EXPECT_EQ(battletest::TextDifference(263, 10, "  1234 Points", 14), "");
    EXPECT_EQ(battletest::TextDifference(263, 18, "     1 Win", 14), "");
    EXPECT_EQ(battletest::TextDifference(385, 10, " 87 Men", 14), "");
    EXPECT_EQ(battletest::TextDifference(490, 18, "Power: 800", 14), "");
    // The R at the right end of the bar belongs to the WallsThisRound value set above.
    EXPECT_EQ(battletest::TextDifference(613, 11, "R", 12, 2), "");
    EXPECT_EQ(battletest::TextDifference(40, 38, "HandGrenades", 15), "");
    EXPECT_EQ(battletest::TextDifference(10, 38, " 20", 14), "");
}

// Zero takes the plural like 20 does; only a count of exactly 1 gives the singular.
TEST_F(BattleTest, WeaponNameTakesThePluralUnlessTheCountIsOne) {
    struct Case {
        int16_t count;
        std::string name, number;
    };
    SetUpTurn();
    Players[1].Ammo[2] = 3;  // another weapon, so a count of 0 is not "no weapons"
    for (const Case& c : {Case{1, "HandGrenade", "  1"}, Case{20, "HandGrenades", " 20"},
                          Case{0, "HandGrenades", "  0"}}) {
        Players[1].Ammo[1] = c.count;
        ShowWeaponPanel(1);
        EXPECT_EQ(battletest::TextDifference(40, 38, c.name, 15), "") << c.count;
        EXPECT_EQ(battletest::TextDifference(10, 38, c.number, 14), "") << c.count;
    }
}

// The shield is held on purpose: it is no weapon and must not keep the row from counting as empty.
// The leftover zone lies exactly on the third box (38 * 3 + 217 = 331), so a row that merely draws
// nothing, without switching off old zones, fails here.
TEST_F(BattleTest, PlayerWithoutWeaponsHasAnEmptyRowAndNoZones) {
    SetUpTurn();
    Players[1].Ammo[1] = 0;
    Players[1].Ammo[ItemShield] = 1;
    AddHotZone(3, 331, 31, 367, 53);  // a zone left over from an earlier turn
    ShowInfoBar(1);
    EXPECT_EQ(battletest::TextDifference(30, 38, "No Mun no Fun !", 15), "");
    // The area is 635 - 253 + 1 = 383 pixels wide and 55 - 29 + 1 = 27 high, so every pixel of the
    // row has to be colour 0.
    EXPECT_EQ(battletest::CountColour(253, 29, 635, 55, 0), 383 * 27);
    for (int id = 1; id <= 10; ++id) EXPECT_FALSE(HotZones[id].Active) << id;
}

// Each weapon keeps its own column whether or not its neighbours are held: box 4 starts at 38 * 4
// + 217 = 369 although weapon 3 is missing. Boxes are 37 pixels wide at a pitch of 38, which
// leaves one column between them.
TEST_F(BattleTest, WeaponRowHasABoxZoneAndIconPerWeaponHeld) {
    SetUpTurn();
    for (int i = 1; i <= 10; ++i) Players[1].Ammo[i] = (i % 3 == 0) ? 0 : 1;  // no 3, 6, 9
    Players[1].Weapon = 4;
    ImpactBox = {100, 200, 300};
    ShowWeaponPanel(1);
    for (int i = 1; i <= 10; ++i) {
        int left = 38 * i + 217;
        bool held = i % 3 != 0;
        EXPECT_EQ(HotZones[i].Active, held) << i;
        // Counted inside the border only, because the edge of the selected box is drawn in 14 as
        // well and would pass for an icon.
        int iconPixels = battletest::CountColour(left + 1, 32, left + 35, 52, 14);
        if (!held) {
            // A weapon not held leaves its whole 37 x 23 box black, border included.
            EXPECT_EQ(battletest::CountColour(left, 31, left + 36, 53, 0), 37 * 23) << i;
            continue;
        }
        EXPECT_EQ(HotZones[i].X1, left);
        EXPECT_EQ(HotZones[i].Y1, 31);
        EXPECT_EQ(HotZones[i].X2, left + 36);
        EXPECT_EQ(HotZones[i].Y2, 53);
        // The selected box is pressed in: dark upper left edge.
        EXPECT_EQ(platform::GetPixel(left + 5, 31), i == 4 ? 14 : 15) << i;
        EXPECT_GT(iconPixels, 0) << i;
    }
    // The grenade's 2 x 2 block; the disc of the 5 kT Nuke is filled.
    EXPECT_EQ(battletest::CountColour(272, 42, 273, 43, 14), 4);
    EXPECT_EQ(platform::GetPixel(311, 42), 14);
    EXPECT_EQ(platform::GetPixel(309, 40), 14);
    // The curve icons have a box of their own: a shot's impact box is kept.
    EXPECT_EQ(ImpactBox.BoxLeft, 100);
    EXPECT_EQ(ImpactBox.BoxRight, 200);
    EXPECT_EQ(ImpactBox.BoxBottom, 300);
}

// With MousePanelShown set, the same ShowInfoBar call draws the mouse panel on the left: the name
// moves to (12, 8) in normal size, and the large name and the weapon count must be absent. Zones
// 11 to 19 belong to this panel, while 1 to 10 belong to the weapon row.
TEST_F(BattleTest, MouseModeShowsThePanelInPlaceOfTheNameBoxes) {
    SetUpTurn();
    Players[1].Angle = 90;
    MousePanelShown = 1;
    ShowInfoBar(1);
    EXPECT_EQ(battletest::TextDifference(12, 8, "Alice", 1), "");
    EXPECT_NE(battletest::TextDifference(10, 11, "Alice", 1, 2), "");
    EXPECT_EQ(battletest::TextDifference(18, 30, "Fire", 14), "");
    EXPECT_EQ(battletest::TextDifference(63, 30, "max", 14), "");
    EXPECT_EQ(battletest::TextDifference(63, 42, "250", 14), "");
    EXPECT_EQ(battletest::TextDifference(97, 30, " 800", 15), "");
    EXPECT_NE(battletest::TextDifference(10, 38, " 20", 14), "");  // no weapon count
    for (int id = 11; id <= 19; ++id) EXPECT_TRUE(HotZones[id].Active) << id;
    EXPECT_EQ(HotZones[19].X1, 9);
    EXPECT_EQ(HotZones[19].Y2, 50);
    // The needle points straight up; the dial marks are there.
    EXPECT_EQ(platform::GetPixel(190, 20), 15);
    EXPECT_EQ(platform::GetPixel(225, 47), 14);
    EXPECT_EQ(platform::GetPixel(190 + 35, 47), 14);
    EXPECT_EQ(platform::GetPixel(215, 22), 14);  // the 45 degree mark, a ring with its centre
    EXPECT_EQ(platform::GetPixel(216, 22), 14);
    EXPECT_TRUE(MouseActive);
    // Showing the panel also puts the pointer on the dial's axis, 17 rows above its centre.
    EXPECT_EQ(MouseX(), 190);
    EXPECT_EQ(MouseY(), 30);
}

// Weapons fill two columns with ten rows of pixels per line: item 1 heads the left one, item 6 the
// right one, and item 10 is four lines further down at 6 + 4 * 10 = 46. A weapon with a count of 0
// is listed too.
TEST_F(BattleTest, StatusPanelListsEverythingThePlayerOwns) {
    SetUpTurn();
    Players[1].Men = 0;
    Players[1].Wins = 2;
    Players[1].Points = 150;
    Players[1].Money = 5000;
    Players[1].Ammo[6] = 1;
    Players[1].Ammo[10] = 12;
    Players[1].Ammo[ItemParachute] = 1;
    Players[1].Ammo[ItemShield] = 1;
    Players[1].Ammo[ItemQuakeProtection] = 1;
    PlayerPanelShown = 1;
    ShowPlayerStatus(1);
    // The status panel replaces the player's bar, so the flag must drop; SetAngle relies on it to
    // know that the bar has to be drawn again.
    EXPECT_EQ(PlayerPanelShown, 0);
    EXPECT_EQ(battletest::TextDifference(10, 6, "Alice", 1), "");
    EXPECT_EQ(battletest::TextDifference(25, 16, "     0 Men", 14), "");
    EXPECT_EQ(battletest::TextDifference(25, 26, "     2 Wins", 14), "");
    EXPECT_EQ(battletest::TextDifference(25, 36, "   150 Points", 14), "");
    EXPECT_EQ(battletest::TextDifference(25, 46, "  5000 Dollar", 14), "");
    // The dots run up to the count's first digit.
    EXPECT_EQ(battletest::TextDifference(145, 6, "HandGrenade.....", 15), "");
    EXPECT_EQ(battletest::TextDifference(273, 6, "20", 15), "");
    EXPECT_EQ(battletest::TextDifference(145, 16, "5 kT Nuke........", 15), "");
    EXPECT_EQ(battletest::TextDifference(281, 16, "0", 15), "");
    EXPECT_EQ(battletest::TextDifference(356, 6, "ChainReactionInducer 256..", 15), "");
    EXPECT_EQ(battletest::TextDifference(564, 6, "1", 15), "");
    EXPECT_EQ(battletest::TextDifference(356, 46, "Captain Caveman.........", 15), "");
    EXPECT_EQ(battletest::TextDifference(556, 46, "12", 15), "");
    // The cross after the name of a destroyed tank: w = 8 * 5 + 15.
    EXPECT_EQ(platform::GetPixel(55, 6), 14);
    EXPECT_EQ(platform::GetPixel(53, 8), 14);
    // Parachute and shield in the player's colour, the ban sign in 12.
    EXPECT_EQ(platform::GetPixel(16, 17), 1);
    EXPECT_EQ(platform::GetPixel(43, 23), 1);
    EXPECT_EQ(platform::GetPixel(16, 50), 12);
}

// One step past either end comes in again at the other: 181 is stored as 0 and -1 as 180. The
// barrel is 10 pixels long and turns about (200, 295), so its tip is at (210, 295) for 0, (200,
// 285) for 90 and (190, 295) for 180.
TEST_F(BattleTest, AngleWrapsAroundAndRedrawsBarrelAndValue) {
    struct Case {
        int16_t requested, stored;
        std::string text;
        int tipX, tipY;  // the barrel's end
    };
    SetUpTurn();
    // The tank has to be on the screen first; otherwise there would be no old barrel to erase and
    // the check of the old tip would prove nothing in the first case.
    DrawTank(1, 1, PoseStanding);
    int oldTipX = 207, oldTipY = 288;  // 45 degrees
    for (const Case& c : {Case{181, 0, " 0" + Degree + " " + Right, 210, 295},
                          Case{-1, 180, " 0" + Degree + " " + Left, 190, 295},
                          Case{90, 90, "90" + Degree + " " + Up, 200, 285}}) {
        PlayerPanelShown = 0;  // the bar comes back first
        SetAngle(c.requested, false);
        EXPECT_EQ(Players[1].Angle, c.stored) << c.requested;
        EXPECT_EQ(PlayerPanelShown, 1);
        // The angle text of the bar starts at 490, and its first eight characters take 64 pixels,
        // so the last two places of the number begin at 554.
        EXPECT_EQ(battletest::TextDifference(554, 10, c.text, 14), "") << c.requested;
        EXPECT_EQ(platform::GetPixel(c.tipX, c.tipY), 1) << c.requested;
        // The old tip must be black again, which shows that the former barrel was erased before
        // the new one was drawn.
        EXPECT_EQ(platform::GetPixel(oldTipX, oldTipY), 0) << c.requested;
        oldTipX = c.tipX;
        oldTipY = c.tipY;
    }
}

// The upper limit is ten times the men: 50 men turn a request of 600 into 500, and no men leave
// only 0. Negative requests become 0, and a value inside the range, such as 250, is kept.
TEST_F(BattleTest, PowerIsClampedToTenTimesTheStrength) {
    struct Case {
        int16_t men, requested, stored;
        std::string text;
    };
    SetUpTurn();
    for (const Case& c : {Case{100, 2000, 1000, "1000"}, Case{50, 600, 500, " 500"},
                          Case{0, 300, 0, "   0"}, Case{100, -5, 0, "   0"},
                          Case{100, 250, 250, " 250"}}) {
        // Set before the call, since SetPower takes its limit from the men the player has at that
        // moment.
        Players[1].Men = c.men;
        SetPower(c.requested, false);
        EXPECT_EQ(Players[1].Power, c.stored) << c.requested;
        EXPECT_EQ(battletest::TextDifference(538, 18, c.text, 14), "") << c.requested;
    }
}

// A plain TEST, not the fixture, because the screen has to be started with a log file for the
// speaker and closed again within the test.
TEST(PanelTones, SoundTheRequestedValues) {
    std::string log = testsupport::FreshFolder("battle-tones") + "/speaker.log";
    battletest::StartBattleScreen(log);
    SetUpTurn();
    SetPower(2000, true);  // stored 1000, the tone is for 2000
    SetAngle(181, true);   // stored 0, the tone is for 181
    // The screen is closed before the log is read, so that the recording of the tones has ended.
    platform::CloseGraphics();
    std::ifstream in(log);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The leading space and the line end enclose the number, so a longer one that merely contains
    // these digits does not match.
    EXPECT_NE(all.find(" 2100\n"), std::string::npos) << all;
    EXPECT_NE(all.find(" 409\n"), std::string::npos) << all;
    EXPECT_NE(all.find(" off\n"), std::string::npos) << all;
}

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Collects the pixels of one colour in a rectangle, both corners included. Comparing the result
// with an expected set finds stray pixels as well as missing ones.
Pixels PixelsOfColour(int x1, int y1, int x2, int y2, uint8_t colour) {
    Pixels pixels;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            if (platform::GetPixel(x, y) == colour) pixels.insert({x, y});
        }
    }
    return pixels;
}

// Fills everything between the two corners, which may come in either order. Given corners that
// differ in both directions it yields a solid block, as the 2 x 2 grenade needs; a slanting line
// cannot be built with it.
void AddLine(Pixels& pixels, int x1, int y1, int x2, int y2) {
    // Only horizontal and vertical lines here.
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) pixels.insert({x, y});
    }
}

}  // namespace

TEST_F(BattleTest, WeaponIconsArePixelForPixel) {
    SetUpTurn();
    for (int i = 1; i <= 10; ++i) Players[1].Ammo[i] = 1;
    ShowWeaponPanel(1);
    // Item 1: a 2 x 2 block.
    Pixels grenade;
    AddLine(grenade, 272, 42, 273, 43);
    // The rectangle stays inside the box's border, whose edge may also be colour 14.
    EXPECT_EQ(PixelsOfColour(256, 32, 289, 52, 14), grenade);
    // Item 4: the zigzag of six bars.
    Pixels quake{{387, 42}};
    // The left three bars shrink while the right three grow: for k = 0, 1, 2 the columns 379, 382,
    // 385 are 7, 5 and 3 rows high, and 389, 392, 395 are 3, 5 and 7. The single pixel at (387,
    // 42) joins the two halves.
    for (int k = 0; k <= 2; ++k) {
        quake.insert({380 + 3 * k, 46 - k});
        AddLine(quake, 379 + 3 * k, 45 - k, 379 + 3 * k, 39 + k);
        quake.insert({380 + 3 * k, 38 + k});
        quake.insert({388 + 3 * k, 44 + k});
        AddLine(quake, 389 + 3 * k, 43 + k, 389 + 3 * k, 41 - k);
        quake.insert({388 + 3 * k, 40 - k});
    }
    EXPECT_EQ(PixelsOfColour(370, 32, 403, 52, 14), quake);
    // Item 5: the racket.
    Pixels racket;
    AddLine(racket, 415, 42, 418, 42);
    AddLine(racket, 418, 43, 421, 43);
    AddLine(racket, 420, 44, 423, 44);
    AddLine(racket, 421, 45, 424, 45);
    AddLine(racket, 422, 46, 425, 46);
    AddLine(racket, 423, 38, 426, 48);
    EXPECT_EQ(PixelsOfColour(408, 32, 441, 52, 14), racket);
    // Item 10: the club's seven widening rows under its head.
    for (int k = 0; k <= 6; ++k) {
        // Each row grows by one pixel on both sides, from 609 to 621 (13 pixels) at k = 0 to 603
        // to 627 (25 pixels) at k = 6. The count equals the full width, so a row may have no gaps.
        EXPECT_EQ(battletest::CountColour(609 - k, 42 + k, 621 + k, 42 + k, 14), 13 + 2 * k) << k;
        EXPECT_EQ(platform::GetPixel(608 - k, 42 + k), 0) << k;
    }
    // Items 8 and 9: the Julia curves, type 1 of lengths 8 and 16 from (536, 45)
    // and (570, 45): 53 and 189 pixels, each ending its length to the right.
    EXPECT_EQ(battletest::CountColour(522, 32, 556, 52, 14), 53);
    EXPECT_EQ(platform::GetPixel(544, 45), 14);
    EXPECT_EQ(platform::GetPixel(586, 45), 14);
}

TEST_F(BattleTest, MousePanelDialHasItsDotsMarksAndButtons) {
    SetUpTurn();
    Players[1].Angle = 0;
    MousePanelShown = 1;
    ShowInfoBar(1);
    // 19 dots on the half circle of radius 35 about (190, 47).
    const int dots[19][2] = {{225, 47}, {224, 41}, {223, 35}, {220, 30}, {217, 25}, {212, 20},
                             {208, 17}, {202, 14}, {196, 13}, {190, 12}, {184, 13}, {178, 14},
                             {173, 17}, {168, 20}, {163, 25}, {160, 30}, {157, 35}, {156, 41},
                             {155, 47}};
    // The dots stand 10 degrees apart from 0 to 180, hence 19. At 10 degrees the offsets are 35 *
    // cos = 34.5 and 35 * sin = 6.1, which gives (224, 41).
    for (const auto& dot : dots) EXPECT_EQ(platform::GetPixel(dot[0], dot[1]), 14) << dot[0] << "," << dot[1];
    // Rings of radius 1 with and without their centre pixel.
    EXPECT_EQ(platform::GetPixel(165, 22), 14);
    EXPECT_EQ(platform::GetPixel(190, 12), 14);
    EXPECT_EQ(platform::GetPixel(190, 11), 14);
    EXPECT_EQ(platform::GetPixel(155, 46), 14);
    // The base line; the needle at 0 degrees from 4 to 32 pixels right of the centre.
    EXPECT_EQ(battletest::CountColour(155, 48, 225, 48, 14), 71);
    EXPECT_EQ(battletest::CountColour(194, 47, 222, 47, 15), 29);
    EXPECT_EQ(platform::GetPixel(193, 47), 0);  // between the centre ring and the needle
    // The arrow buttons and the small buttons' letters.
    EXPECT_EQ(battletest::TextDifference(140, 27, std::string(1, Left), 14), "");
    EXPECT_EQ(battletest::TextDifference(235, 27, std::string(1, Right), 14), "");
    EXPECT_EQ(battletest::TextDifference(62, 19, "I", 14), "");
    EXPECT_EQ(battletest::TextDifference(80, 19, "W", 14), "");
    EXPECT_EQ(battletest::TextDifference(110, 20, "+", 14), "");
    EXPECT_EQ(battletest::TextDifference(110, 40, "-", 14), "");
    // Every zone where the panel draws its button.
    const int zones[9][5] = {{11, 135, 9, 150, 50}, {12, 230, 9, 245, 50}, {13, 96, 19, 131, 28},
                             {14, 96, 39, 131, 48}, {15, 57, 17, 73, 27},  {16, 75, 17, 91, 27},
                             {17, 57, 29, 91, 38},  {18, 57, 40, 91, 50},  {19, 9, 17, 55, 50}};
    for (const auto& z : zones) {
        const HotZone& zone = HotZones[z[0]];
        // Each table row holds the zone's number, then left, top, right and bottom. The outer
        // parentheses keep the commas within the braces from splitting the macro's arguments.
        EXPECT_EQ((std::array<int, 4>{zone.X1, zone.Y1, zone.X2, zone.Y2}),
                  (std::array<int, 4>{z[1], z[2], z[3], z[4]}))
            << z[0];
    }
    // Setting the power also writes it on the panel.
    SetPower(432, false);
    EXPECT_EQ(battletest::TextDifference(97, 30, " 432", 15), "");
}

TEST_F(BattleTest, StatusPanelPicturesArePixelForPixel) {
    SetUpTurn();
    // A short name moves the cross to the left, which checks that its place follows the length of
    // the name.
    Players[1].Name = "Al";
    Players[1].Ammo[ItemParachute] = 1;
    Players[1].Ammo[ItemQuakeProtection] = 1;
    Players[1].Men = 0;
    ShowPlayerStatus(1);
    // The parachute in the player's colour.
    Pixels parachute;
    AddLine(parachute, 16, 24, 16, 30);
    AddLine(parachute, 9, 21, 23, 23);
    AddLine(parachute, 10, 19, 22, 20);
    AddLine(parachute, 11, 18, 21, 18);
    AddLine(parachute, 13, 17, 19, 17);
    Pixels drawn = PixelsOfColour(5, 16, 30, 31, 1);
    for (const auto& pixel : parachute) EXPECT_TRUE(drawn.count(pixel)) << pixel.first << "," << pixel.second;
    // The cords slant, so AddLine cannot describe them and only their number is compared: 96
    // listed pixels and 12 for the cords make 108.
    EXPECT_EQ(drawn.size(), parachute.size() + 2 * 6);  // and the two slanting cords
    // The zigzag in colour 14 where the ban sign leaves it.
    const int zigzag[][2] = {{12, 45}, {11, 44}, {11, 42}, {11, 40}, {12, 39}, {15, 44}, {14, 43},
                             {14, 41}, {15, 40}, {17, 44}, {18, 43}, {18, 42}, {17, 40}, {20, 45},
                             {21, 44}, {21, 42}, {21, 40}, {20, 39}};
    for (const auto& p : zigzag) {
        int colour = platform::GetPixel(p[0], p[1]);
        // The ban sign is drawn across the zigzag, so a pixel of it may have been painted over in
        // 12.
        EXPECT_TRUE(colour == 14 || colour == 12) << p[0] << "," << p[1];
    }
    // This pixel lies just above the ban sign's bar, which covers rows 46 and 47 in column 12. It
    // must keep 14, since the loop above would also accept a zigzag that is 12 throughout.
    EXPECT_EQ(platform::GetPixel(12, 45), 14);
    // The ban sign's bar and rings in 12.
    for (int k = 0; k <= 10; ++k) {
        EXPECT_EQ(platform::GetPixel(11 + k, 47 - k), 12) << k;
        EXPECT_EQ(platform::GetPixel(11 + k, 48 - k), 12) << k;
    }
    // These are the tops of two rings about (16, 42), with radii 8 and 7.
    EXPECT_EQ(platform::GetPixel(16, 34), 12);
    EXPECT_EQ(platform::GetPixel(16, 35), 12);
    // No shield rings.
    EXPECT_EQ(battletest::CountColour(28, 15, 44, 31, 1), 0);
    // The cross after "Al": w = 8 * 2 + 15 = 31.
    Pixels cross;
    AddLine(cross, 29, 8, 33, 8);
    AddLine(cross, 31, 6, 31, 12);
    // The area ends at row 14, above the line with the men at row 16, whose text is also colour 14
    // and would otherwise be collected with the cross.
    EXPECT_EQ(PixelsOfColour(27, 5, 36, 14, 14), cross);
}
