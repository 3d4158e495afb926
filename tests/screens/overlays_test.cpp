// SPDX-License-Identifier: GPL-2.0-or-later
// The overlays of the battle's top bar: help page, game status, lucky shots
// and title notice; their texts, their waits and the flags they leave.
#include <gtest/gtest.h>

#include "core/credits.h"
#include "core/format.h"
#include "screens/game_status.h"
#include "screens/help_page.h"
#include "screens/lucky_shots.h"
#include "screens/title_notice.h"
#include "screens_fixture.h"
#include "toolkit/mouse.h"
#include "toolkit/timing.h"

using namespace screenstest;

namespace {

using Overlays = ScreensTest;

// Fills the screen with a colour the overlays never use, to see what they cover.
void PaintScreen() {
    // OutsideTopBarUntouched counts this same colour, so the two must change together.
    platform::SetFillColour(9);
    platform::FillBar(0, 0, 639, 479);
}

// Needs PaintScreen first. Corners are inclusive: the bar from 4,4 to 635,54 is 632 by 51 pixels,
// which leaves 307200 - 32232 = 274968 outside. What an overlay does within the bar cancels out in
// the subtraction.
bool OutsideTopBarUntouched() {
    int outside = CountColour(0, 0, 639, 479, 9) - CountColour(4, 4, 635, 54, 9);
    return outside == 640 * 480 - 632 * 51;
}

TEST_F(Overlays, HelpPage) {
    PaintScreen();
    // Comes back in the page's last entry, "Power = 250".
    PresetPower = 250;
    // Set beforehand, so that the 0 expected at the end can only come from the help page.
    PlayerPanelShown = 1;
    ShowHelpPage();
    std::string title = "\xAF \xAF \xAF The HELP - Page  (Some interesting keys for playing) \xAE \xAE \xAE";
    EXPECT_EQ(TextMismatches(80, 6, title, 12), 0);
    struct Piece {
        int line, column;
        const char* text;
        int colour;
    };
    // Keys and separators are in colour 15, explanations in 14. A hex escape swallows every hex
    // digit that follows it, so a letter from a to f right after an arrow's code would change the
    // character.
    const Piece pieces[] = {
        {0, 0, "Tab", 15},     {0, 36, "|", 15},     {0, 39, "\x18", 15},  {0, 56, "|", 15},
        {0, 59, "Page\x18", 15}, {1, 0, "1..0", 15},  {1, 39, "\x19", 15},  {1, 59, "Page\x19", 15},
        {2, 0, "Space", 15},   {2, 39, "\x1A", 15},  {2, 59, "Home", 15},  {3, 0, "Esc", 15},
        {3, 39, "\x1B", 15},   {3, 59, "End", 15},
        {0, 7, "Next Weapon", 14},            {0, 42, "Power + 1", 14},   {0, 66, "Power + 100", 14},
        {1, 7, "See Player Number 1..10", 14}, {1, 42, "Power - 1", 14},  {1, 66, "Power - 100", 14},
        {2, 7, "View Game Status", 14},       {2, 42, "Angle \x1A", 14},  {2, 66, "Power \x1A max", 14},
        {3, 7, "Quit this one Game", 14},     {3, 42, "Angle \x1B", 14},  {3, 66, "Power = 250", 14},
    };
    for (const Piece& p : pieces) {
        EXPECT_EQ(TextMismatches(10 + 8 * p.column, 16 + 10 * p.line, p.text, p.colour), 0) << p.text;
    }
    EXPECT_EQ(PlayerPanelShown, 0);
    EXPECT_TRUE(OutsideTopBarUntouched());
}

// Players 3 and 7 have no men left, one for each column of the table. The turn order differs from
// the player numbers, so a table listed by number would fail.
void SetUpStatus() {
    PlayerCount = 7;
    const char* names[] = {"Al", "Bea", "Cy", "Dora", "Ed", "Flo", "Gus"};
    const int men[] = {7, 100, 0, 55, 100, 1, 0};
    for (int i = 1; i <= 7; ++i) {
        Players[i].Name = names[i - 1];
        Players[i].Men = static_cast<int16_t>(men[i - 1]);
    }
    // Tanks from left to right: players 2, 3, 1, 4, 5, 7, 6.
    const int order[] = {2, 3, 1, 4, 5, 7, 6};
    // TurnOrder and Players count from 1, the local arrays from 0.
    for (int k = 1; k <= 7; ++k) TurnOrder[k] = static_cast<uint8_t>(order[k - 1]);
    GameNumber = 3;
    GamesPerMatch = 10;
}

TEST_F(Overlays, GameStatus) {
    PaintScreen();
    SetUpStatus();
    PlayerPanelShown = 1;
    ShowGameStatus(4, 2.5);
    EXPECT_EQ(TextMismatches(20, 6, "View Game Status", 12), 0);
    // A single row of pixels from 20 to 156, both included: 137 hits mean a line without gaps.
    EXPECT_EQ(CountColour(20, 16, 156, 16, 12), 137);
    EXPECT_EQ(TextMismatches(28, 22, "Game  3 of 10", 14), 0);
    EXPECT_EQ(TextMismatches(28, 32, "Attempt Nr.  4", 14), 0);
    EXPECT_EQ(TextMismatches(17, 42, "Error Rate  2.5 %", 14), 0);
    // Position 1, player 2 ("Bea", 100): 20 - 3 - 3 dots, then the number.
    EXPECT_EQ(TextMismatches(190, 6, "Bea", 2), 0);
    // Three letters of 8 pixels put the first dot at 214; 14 dots end at 326, where the number
    // starts.
    EXPECT_EQ(TextMismatches(190 + 24, 6, std::string(14, '.'), 15), 0);
    EXPECT_EQ(TextMismatches(326, 6, "100 Men", 15), 0);
    // Position 3, player 1 ("Al", 7): 20 - 2 - 1 dots end where "7" begins.
    EXPECT_EQ(TextMismatches(190 + 16, 26, std::string(17, '.'), 15), 0);
    // The number is padded to three places from 326, so the 7 stands at 342, just where the 17
    // dots from 206 end.
    EXPECT_EQ(TextMismatches(326, 26, "  7 Men", 15), 0);
    // Position 2, player 3 destroyed: a small cross, no dots, no strength.
    int m = 190 + 8 * 2 + 10, y = 16;
    // The cross stands 10 pixels after the name: m is 216, its arm runs from 214 to 218 in row 18
    // and its stem from row 16 to 22.
    for (int x = m - 2; x <= m + 2; ++x) EXPECT_EQ(Pixel(x, y + 2), 14) << x;
    for (int yy = y; yy <= y + 6; ++yy) EXPECT_EQ(Pixel(m, yy), 14) << yy;
    // Dots and strength would be in colour 15; none may follow the cross in this row.
    EXPECT_EQ(CountColour(m + 3, y, 400, y + 7, 15), 0);
    // Positions 6 and 7 in the right column: player 7 destroyed, player 6 with 1.
    EXPECT_EQ(TextMismatches(415, 6, "Gus", 7), 0);
    EXPECT_EQ(Pixel(415 + 24 + 10, 6 + 2), 14);
    // A name has its player's number as colour: Flo is player 6, though in position 7. The right
    // column lies 225 pixels from the left one and starts again at the top.
    EXPECT_EQ(TextMismatches(415, 16, "Flo", 6), 0);
    EXPECT_EQ(TextMismatches(415 + 24, 16, std::string(16, '.'), 15), 0);
    EXPECT_EQ(TextMismatches(551, 16, "  1 Men", 15), 0);
    EXPECT_EQ(PlayerPanelShown, 0);
    EXPECT_TRUE(OutsideTopBarUntouched());
}

TEST_F(Overlays, LuckyShotsTable) {
    Start("key a\n");
    PaintScreen();
    // 70000 - 65536 = 4464 has four digits, so the dots number 14, while the points are still
    // written in full.
    ScoreTable[3] = {"Ace", 70000};  // counted from its low 16 bits: 4464
    int32_t start = ClockHundredths();
    ShowLuckyShots(0);
    // With 0 the table is drawn and the call returns without holding it; the waiting key is
    // dropped all the same.
    EXPECT_LT(ElapsedHundredths(start, ClockHundredths()), 5);
    EXPECT_FALSE(platform::KeyWaiting());
    EXPECT_EQ(TextMismatches(10, 13, "The Lucky Shots", 12), 0);
    // Entry 1: " 1.Tank 1", 21 - 6 - 5 dots, " 10000 Points".
    EXPECT_EQ(TextMismatches(130, 6, " 1.Tank 1", 15), 0);
    // The place takes three characters and the name six, so the dots start at 202 and end at 282,
    // at the first digit of 10000.
    EXPECT_EQ(TextMismatches(130 + 24 + 48, 6, std::string(10, '.'), 15), 0);
    EXPECT_EQ(TextMismatches(274, 6, " 10000 Points", 15), 0);
    // Entry 3 with 70000: 21 - 3 - 4 dots.
    EXPECT_EQ(TextMismatches(130 + 24 + 24, 26, std::string(14, '.'), 15), 0);
    EXPECT_EQ(TextMismatches(274, 26, " 70000 Points", 15), 0);
    // Entry 10 in the right column: "10.Tank10", 21 - 6 - 4 dots.
    EXPECT_EQ(TextMismatches(385, 46, "10.Tank10", 15), 0);
    // 11 dots from 457 end at 545, where 1000 begins after two blanks.
    EXPECT_EQ(TextMismatches(385 + 24 + 48, 46, std::string(11, '.'), 15), 0);
    EXPECT_EQ(TextMismatches(529, 46, "  1000 Points", 15), 0);
    EXPECT_TRUE(OutsideTopBarUntouched());
}

struct HoldCase {
    const char* script;
    int demo;
    // Limits in hundredths of a second, both allowed. The cases leave 15 above the least for the
    // drawing and the polling.
    int32_t least, most;
};

TEST_F(Overlays, LuckyShotsHoldTwoSecondsUnlessAKey) {
    const HoldCase cases[] = {
        {"", 0, 200, 215},
        {"", 1, 100, 115},
        {"wait 500\nkey x\n", 0, 50, 65},
        {"wait 500\nclick 100 100 left\n", 0, 50, 65},
        // A key waiting before the table is shown does not shorten it.
        {"key x\n", 0, 200, 215},
    };
    for (const HoldCase& c : cases) {
        // A new start for each case, so that no key or elapsed time of the one before carries
        // over.
        Start(c.script);
        DemoMode = static_cast<uint8_t>(c.demo);
        int32_t start = ClockHundredths();
        // 1 asks for the hold: two seconds, or one in the demonstration, cut short by a key or
        // click that arrives meanwhile.
        ShowLuckyShots(1);
        int32_t held = ElapsedHundredths(start, ClockHundredths());
        EXPECT_GE(held, c.least) << c.script << c.demo;
        EXPECT_LE(held, c.most) << c.script << c.demo;
        EXPECT_FALSE(platform::KeyWaiting());
    }
}

TEST_F(Overlays, TitleNotice) {
    const HoldCase cases[] = {
        {"", 0, 200, 215},
        {"", 1, 100, 115},
        {"wait 700\nkey a\n", 0, 70, 85},
        {"key a\n", 0, 200, 215},
    };
    for (const HoldCase& c : cases) {
        Start(c.script);
        PaintScreen();
        DemoMode = static_cast<uint8_t>(c.demo);
        // Set again in each round, since the notice clears it.
        PlayerPanelShown = 1;
        int32_t start = ClockHundredths();
        ShowTitleNotice();
        int32_t held = ElapsedHundredths(start, ClockHundredths());
        EXPECT_GE(held, c.least) << c.script << c.demo;
        EXPECT_LE(held, c.most) << c.script << c.demo;
        EXPECT_FALSE(platform::KeyWaiting());
        EXPECT_EQ(PlayerPanelShown, 0);
        EXPECT_TRUE(OutsideTopBarUntouched());
    }
    // The notice stays on the screen after its hold, so the last round's picture can be checked
    // here.
    EXPECT_EQ(TextMismatches(208, 12, ProgramTitle, 12, 2), 0);
    // Mark and text are centred as one block, 12 pixels for the mark and 8 for each character: a
    // line of 50 would be 412 wide, start at 114 and have its text at 126.
    int creditX = (640 - (12 + 8 * static_cast<int>(std::string(CreditLine).size()))) / 2;
    EXPECT_EQ(TextMismatches(creditX + 12, 38, CreditLine, 15), 0);
    // The credit mark before it.
    EXPECT_EQ(Pixel(creditX + 3 - 4, 38 + 3), 15);
}

// Checks the state after each overlay; the second starts from the cursor the first has brought
// back.
TEST_F(Overlays, TheMousePanelsCursorIsHiddenAndBack) {
    MousePanelShown = 1;
    MouseCursor(CursorOn);
    ShowLuckyShots(0);
    EXPECT_TRUE(MouseActive);
    ShowTitleNotice();
    EXPECT_TRUE(MouseActive);
}

TEST_F(Overlays, WaitsEndOverMidnight) {
    Start("", "23:59:59");
    int32_t start = ClockHundredths();
    ShowLuckyShots(1);
    int32_t now = ClockHundredths();
    // Makes sure the clock really started again from zero during the hold; otherwise the two
    // limits below would not test midnight.
    EXPECT_LT(now, start);
    EXPECT_GE(ElapsedHundredths(start, now), 200);
    EXPECT_LE(ElapsedHundredths(start, now), 215);
}

}  // namespace
