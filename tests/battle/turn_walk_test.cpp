// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <set>

#include "battle/turn_walk.h"
#include "computer_field.h"

using namespace computertest;

namespace {

// Checks the helpers that walk the turn order to find neighbours, the leader, a target or the
// heights on either side. The tests set up a field of five tanks, change the shared Players and
// TurnOrder tables directly, and then query by position or player number. Unless a test rewrites
// TurnOrder, position p holds player p, so the two numbers can be compared freely.
class TurnWalkTest : public ComputerTest {
protected:
    // Five tanks in positions 1..5; positions listed in `dead` are destroyed.
    void FiveTanks(std::initializer_list<int> dead = {}) {
        StartComputerField(5);
        for (int p = 1; p <= 5; ++p) PlaceTank(p, 100 * p, 400);
        // Setting Men to 0 is all that marks a tank as destroyed here. It comes after placing, so
        // every tank still has its column and row.
        for (int p : dead) Players[p].Men = 0;
    }
};

TEST_F(TurnWalkTest, NeighboursWrapAroundAndSkipTheDestroyed) {
    FiveTanks({2, 5});
    struct Case {
        int k, next, prev;
    };
    // With 1, 3 and 4 alive, going forward from 4 passes 5 and wraps to 1. The last two cases
    // start on a destroyed tank, which must still find its living neighbours.
    const Case cases[] = {{1, 3, 4}, {3, 4, 1}, {4, 1, 3}, {2, 3, 1}, {5, 1, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(NextAlivePosition(c.k), c.next) << "k = " << c.k;
        EXPECT_EQ(PrevAlivePosition(c.k), c.prev) << "k = " << c.k;
    }
}

TEST_F(TurnWalkTest, NeighboursOfTheLastTankAreItself) {
    FiveTanks({1, 2, 4, 5});
    EXPECT_EQ(NextAlivePosition(3), 3);
    EXPECT_EQ(PrevAlivePosition(3), 3);
}

TEST_F(TurnWalkTest, NeighboursFollowTheTurnOrderNotThePlayerNumbers) {
    FiveTanks();
    // Player 4 stands in position 2 and is destroyed.
    const uint8_t order[] = {3, 4, 1, 5, 2};
    // TurnOrder counts from 1, the local array from 0. A walk that tested Men by position number
    // would find player 2 alive and wrongly answer 2 in both checks below.
    for (int k = 1; k <= 5; ++k) TurnOrder[k] = order[k - 1];
    Players[4].Men = 0;
    EXPECT_EQ(NextAlivePosition(1), 3);
    EXPECT_EQ(PrevAlivePosition(3), 1);
}

TEST_F(TurnWalkTest, LeaderHasMostWinsThenMostPointsThenTheHigherPosition) {
    struct Case {
        const char* what;
        int wins[5];
        int points[5];
        int k;
        int leader;
    };
    // In the fifth case positions 1, 2 and 4 tie at 2 wins and 50 points, so 4 leads; the 99
    // points of position 3 count for nothing beside its single win.
    const Case cases[] = {
        {"all equal: the highest position", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 1, 5},
        {"all equal, k itself highest", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 5, 4},
        {"most points", {0, 0, 0, 0, 0}, {10, 500, 20, 30, 40}, 1, 2},
        {"wins beat points", {0, 1, 0, 0, 0}, {900, 0, 900, 900, 900}, 3, 2},
        {"equal wins and points tie to the higher", {2, 2, 1, 2, 0}, {50, 50, 99, 50, 99}, 5, 4},
        {"more points among equal wins", {2, 2, 1, 2, 0}, {50, 60, 99, 50, 99}, 5, 2},
        {"k is never the leader", {0, 0, 9, 0, 0}, {0, 0, 9, 0, 0}, 3, 5},
    };
    for (const Case& c : cases) {
        FiveTanks();
        for (int p = 1; p <= 5; ++p) {
            Players[p].Wins = static_cast<uint8_t>(c.wins[p - 1]);
            Players[p].Points = c.points[p - 1];
        }
        EXPECT_EQ(LeaderPosition(c.k), c.leader) << c.what;
    }
}

TEST_F(TurnWalkTest, LeaderIsNeverADestroyedTank) {
    FiveTanks({2});
    Players[2].Wins = 5;
    // The four living tanks are equal, so the tie goes to position 5 despite the 5 wins of player
    // 2.
    EXPECT_EQ(LeaderPosition(1), 5);
}

TEST_F(TurnWalkTest, LeaderOfTheLastTankIsItsOwnPosition) {
    FiveTanks({1, 2, 3, 5});
    EXPECT_EQ(LeaderPosition(4), 4);
    FiveTanks({1, 3, 4, 5});
    EXPECT_EQ(LeaderPosition(2), 2);
}

TEST_F(TurnWalkTest, HighestTargetPrefersTanksWithoutParachutes) {
    FiveTanks();
    // A smaller Y is higher on the screen. Players 3 and 4 share row 250 to show that ties go to
    // the smaller number, the reverse of LeaderPosition.
    const int ys[] = {300, 200, 250, 250, 420};
    for (int p = 1; p <= 5; ++p) Players[p].Y = static_cast<int16_t>(ys[p - 1]);
    struct Case {
        const char* what;
        int p;
        std::set<int> parachutes;
        int target;
    };
    const Case cases[] = {
        {"the highest", 1, {}, 2},
        {"never the shooter; equal heights go to the smaller number", 2, {}, 3},
        {"a parachute hides the highest", 1, {2}, 3},
        {"and the next", 1, {2, 3}, 4},
        {"all with parachutes: the highest of all", 1, {2, 3, 4, 5}, 2},
        {"only one without: that one, low as it is", 1, {2, 3, 4}, 5},
    };
    for (const Case& c : cases) {
        // Every count is rewritten, zeros included, so no parachute carries over from the previous
        // case.
        for (int p = 1; p <= 5; ++p) Players[p].Ammo[ItemParachute] = c.parachutes.count(p) ? 1 : 0;
        EXPECT_EQ(HighestTarget(c.p), c.target) << c.what;
    }
}

TEST_F(TurnWalkTest, HighestTargetSkipsTheDestroyed) {
    FiveTanks({2});
    Players[2].Y = 100;
    Players[4].Y = 300;
    EXPECT_EQ(HighestTarget(1), 4);
}

TEST_F(TurnWalkTest, TanksOnTheBottomRowAreTakenAtRandom) {
    FiveTanks({3});
    for (int p = 1; p <= 5; ++p) Players[p].Y = FieldBottom;
    std::set<int> seen;
    // Two hundred draws make it practically impossible to miss one of three evenly drawn targets.
    // Comparing whole sets also catches the shooter or the destroyed player 3 being picked.
    for (int i = 0; i < 200; ++i) seen.insert(HighestTarget(1));
    EXPECT_EQ(seen, (std::set<int>{2, 4, 5}));
}

TEST_F(TurnWalkTest, HeightsAboveSumWhatRisesOnEachSide) {
    FiveTanks();
    // Positions 1..5 at these rows; position 3 stands at 400.
    const int ys[] = {150, 380, 400, 250, 420};
    for (int p = 1; p <= 5; ++p) Players[p].Y = static_cast<int16_t>(ys[p - 1]);
    // Position 1 rises 400 - 150 = 250 above row 400 and position 2 rises 20. Position 4, also
    // higher, is left out because the walk stops at the end of the order instead of wrapping.
    EXPECT_EQ(HeightAboveLeft(3), 250 + 20);
    EXPECT_EQ(HeightAboveRight(3), 150);
    EXPECT_EQ(HeightAboveLeft(1), 0);
    EXPECT_EQ(HeightAboveRight(5), 0);
    EXPECT_EQ(HeightAboveRight(1), 0);
    EXPECT_EQ(HeightAboveLeft(5), 170 + 20 + 40 + 270);
    Players[4].Men = 0;
    EXPECT_EQ(HeightAboveRight(3), 0);
    EXPECT_EQ(HeightAboveLeft(5), 20 + 40 + 270);
}

TEST_F(TurnWalkTest, HeightsAboveWrapInSixteenBits) {
    FiveTanks();
    // One difference, 475 + 32000 = 32475, still fits in a signed 16-bit value; it is the sum that
    // overflows. The result must come back unsigned, since as a signed value it would be -1172.
    for (int p = 1; p <= 4; ++p) Players[p].Y = -32000;
    Players[5].Y = FieldBottom;
    // Four times 32475 is 129900, which is 64364 in 16 bits.
    EXPECT_EQ(HeightAboveLeft(5), 129900 % 65536);
}

}  // namespace
