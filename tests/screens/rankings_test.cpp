// SPDX-License-Identifier: GPL-2.0-or-later
// The rankings: the order of the players, the table on screen, the wait
// and its Esc.
#include <gtest/gtest.h>

#include <vector>

#include "core/format.h"
#include "screens/rankings.h"
#include "screens_fixture.h"
#include "toolkit/timing.h"

using namespace screenstest;

namespace {

using Rankings = ScreensTest;

// Player i's data stands at index i - 1 in wins and points, and order lists player numbers counted
// from 1, best first. The length of wins sets PlayerCount, so points and order must be just as
// long.
struct RankCase {
    const char* what;
    std::vector<int> wins;
    std::vector<int32_t> points;
    std::vector<int> order;
};

// In the case of the ties, players 2 and 4 lead with 2 wins and 3 points each, then come 1 and 3
// with 1 win and 7 points. Player 5 is last, for his 99 points count nothing against a win. Within
// each pair the lower number stands first.
const RankCase RankCases[] = {
    {"more wins first", {1, 3, 0}, {900, 10, 5000}, {2, 1, 3}},
    {"equal in both: ascending numbers", {2, 2, 2, 2}, {5, 5, 5, 5}, {1, 2, 3, 4}},
    {"equal wins: more points first, even for a higher number", {1, 1}, {10, 20}, {2, 1}},
    {"points compare signed", {0, 0, 0}, {-5, 0, -100}, {2, 1, 3}},
    {"ties keep their order among the others", {1, 2, 1, 2, 0}, {7, 3, 7, 3, 99}, {2, 4, 1, 3, 5}},
    {"ten players", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
};

TEST_F(Rankings, OrderByWinsThenPointsThenPlayerNumber) {
    for (const RankCase& c : RankCases) {
        PlayerCount = static_cast<uint8_t>(c.wins.size());
        for (int i = 1; i <= PlayerCount; ++i) {
            Players[i].Wins = static_cast<uint8_t>(c.wins[static_cast<size_t>(i - 1)]);
            Players[i].Points = c.points[static_cast<size_t>(i - 1)];
        }
        // The list is used from index 1: rank[r] is the number of the player in place r.
        RankList rank{};
        RankPlayers(rank);
        std::vector<int> got;
        for (int r = 1; r <= PlayerCount; ++r) got.push_back(rank[r]);
        EXPECT_EQ(got, c.order) << c.what;
    }
}

// Call this after Start, which resets the game state. The wins alone give the order Bob, Alice,
// Cy, although Cy has by far the most points. Game 3 of 10 is not the last one, so ShowRankings
// waits after drawing the table.
void SetUpThreePlayers() {
    PlayerCount = 3;
    const char* names[] = {"Alice", "Bob", "Cy"};
    const int wins[] = {1, 2, 0};
    const int32_t points[] = {500, 300, 123456};
    for (int i = 1; i <= 3; ++i) {
        Players[i].Name = names[i - 1];
        Players[i].Wins = static_cast<uint8_t>(wins[i - 1]);
        Players[i].Points = points[i - 1];
    }
    GameNumber = 3;
    GamesPerMatch = 10;
}

TEST_F(Rankings, TheTableOnScreen) {
    Start("key x\n");
    SetUpThreePlayers();
    ShowRankings();
    EXPECT_EQ(TextMismatches(50, 20, "Rankings after  3 of 10 Games", 1, 2), 0);
    // Bob, Alice, Cy, each in his colour, with wins and points.
    struct Row {
        const char* name;
        int colour;
        const char* wins;
        const char* points;
    };
    const Row rows[] = {{"Bob", 2, " 2 Wins", "   300 Points"},
                        {"Alice", 1, " 1 Win", "   500 Points"},
                        {"Cy", 3, " 0 Wins", "123456 Points"}};
    for (int r = 1; r <= 3; ++r) {
        // The rows stand at y = 75, 95 and 115. Alice's is the second, which is why the look for a
        // stray "s" further down starts at y = 95.
        int y = 20 * r + 55;
        EXPECT_EQ(TextMismatches(50, y, FormatInt(r, 2), 6), 0) << r;
        EXPECT_EQ(TextMismatches(77, y, rows[r - 1].name, rows[r - 1].colour), 0) << r;
        EXPECT_EQ(TextMismatches(400, y, rows[r - 1].wins, 6), 0) << r;
        EXPECT_EQ(TextMismatches(480, y, rows[r - 1].points, 6), 0) << r;
        // The dots run between the name's box and the wins.
        EXPECT_EQ(TextMismatches(50 + 16 + 8 * 28, y, "..........", 6), 0) << r;
    }
    // The raised page, the sunken field and the raised table.
    const int light = ColourScheme.BevelLight, dark = ColourScheme.BevelDark;
    // Each entry is x, y and the expected colour. A raised box is light on its upper and left
    // edges and dark on the lower and right ones, a sunken box the other way round: x = 0 light
    // with x = 639 dark is the raised page, x = 20 dark with x = 619 light the sunken field.
    const int edges[][3] = {{0, 240, light},  {639, 240, dark},  {20, 240, dark},  {619, 240, light},
                            {320, 50, dark},  {320, 460, light}, {30, 200, light}, {33, 200, light},
                            {609, 200, dark}, {320, 280, dark},  {320, 60, light}};
    for (const auto& e : edges) EXPECT_EQ(Pixel(e[0], e[1]), e[2]) << e[0] << "," << e[1];
    // "1 Win": nothing of an "s" behind it.
    EXPECT_EQ(CountColour(400 + 6 * 8 + 1, 95, 400 + 7 * 8 - 1, 101, 6), 0);
    EXPECT_EQ(TextMismatches(50, 443, "Well, not bad. But let's go on now.                    ( ...key ! )", 6), 0);
    // The heading's shadow one pixel right and down.
    EXPECT_GT(CountColour(51, 21, 50 + 29 * 16, 37, 14), 0);
}

// Times are in hundredths of a second: 500 for the normal wait and 100 in the demonstration, each
// with less than 20 to spare for the drawing and polling around it.
TEST_F(Rankings, WaitsFiveSecondsUnlessAKey) {
    Start("");
    SetUpThreePlayers();
    int32_t start = ClockHundredths();
    ShowRankings();
    int32_t waited = ElapsedHundredths(start, ClockHundredths());
    EXPECT_GE(waited, 500);
    EXPECT_LT(waited, 520);
    EXPECT_EQ(QuitMatch, 0);

    // A second Start resets the state and the script, so the players must be set up again before
    // the demonstration's shorter wait is measured.
    Start("");
    SetUpThreePlayers();
    DemoMode = 1;
    start = ClockHundredths();
    ShowRankings();
    waited = ElapsedHundredths(start, ClockHundredths());
    EXPECT_GE(waited, 100);
    EXPECT_LT(waited, 120);
}

struct WaitCase {
    const char* script;
    int quit;
};

// Script waits are in milliseconds, so "wait 1000" brings the input one second after the start,
// when the table is already up and the five seconds are still running.
const WaitCase WaitCases[] = {
    {"wait 1000\nkey Esc\n", 1},
    {"wait 1000\nkey a\n", 0},
    {"wait 1000\nkey Enter\n", 0},
    {"wait 1000\nclick 300 300 left\n", 0},
    // A key typed before the table was shown is dropped, Esc too.
    {"key Esc\n", 0},
};

TEST_F(Rankings, EscDuringTheWaitEndsTheMatch) {
    for (const WaitCase& c : WaitCases) {
        Start(c.script);
        SetUpThreePlayers();
        int32_t start = ClockHundredths();
        ShowRankings();
        EXPECT_EQ(QuitMatch, c.quit) << c.script;
        // The key was read.
        EXPECT_FALSE(platform::KeyWaiting()) << c.script;
        // Only the scripts that begin with "wait" bring input during the wait; they must be back
        // before 200 hundredths, far short of the full 500. The dropped Esc ends nothing, so its
        // case has no upper limit.
        if (c.script[0] == 'w') {
            EXPECT_LT(ElapsedHundredths(start, ClockHundredths()), 200) << c.script;
        }
    }
}

// With GameNumber equal to GamesPerMatch the table is drawn, but neither the prompt nor the wait
// follows, and the Esc in the script must not set QuitMatch.
TEST_F(Rankings, AfterTheLastGameReturnsAtOnce) {
    Start("key Esc\n");
    SetUpThreePlayers();
    GameNumber = 10;
    int32_t start = ClockHundredths();
    ShowRankings();
    EXPECT_LT(ElapsedHundredths(start, ClockHundredths()), 10);
    EXPECT_EQ(QuitMatch, 0);
    EXPECT_EQ(TextMismatches(50, 20, "Rankings after 10 of 10 Games", 1, 2), 0);
    // The prompt would stand at y = 443 in colour 6, so a strip around that line without this
    // colour shows that it was not drawn.
    EXPECT_EQ(CountColour(40, 440, 600, 452, 6), 0);
}

// QuitMatch set beforehand makes ShowRankings return without drawing, and the flag must stay set
// for whoever called it.
TEST_F(Rankings, NothingWhenTheMatchIsOver) {
    Start("");
    SetUpThreePlayers();
    QuitMatch = 1;
    ShowRankings();
    EXPECT_TRUE(ScreenBlank());
    EXPECT_EQ(QuitMatch, 1);
}

}  // namespace
