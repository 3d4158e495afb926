/*
 * Checks the game's global state: the defaults a reset leaves, the predicates over each player's
 * ammunition, and the index checks of the tables. The fixture clears and resets the globals before
 * each test, then gives players 1 to 3 a hundred men each and no items, so a test sets just the
 * counts it asks about. Players and items are numbered from 1.
 */
#include <gtest/gtest.h>

#include "game/state.h"

namespace {

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearGameState();
        ResetGameState();
        PlayerCount = 3;
        for (int p = 1; p <= 3; ++p) {
            Players[p].Men = 100;
            for (int w = 1; w <= ItemCount; ++w) Players[p].Ammo[w] = 0;
        }
    }
};

TEST_F(StateTest, DefaultLuckyShotNamesAlignTheNumberInTwoPlaces) {
    EXPECT_EQ(ScoreTable[1].Name, "Tank 1");
    EXPECT_EQ(ScoreTable[9].Name, "Tank 9");
    EXPECT_EQ(ScoreTable[10].Name, "Tank10");
    EXPECT_EQ(ScoreTable[1].Score, 10000);
    EXPECT_EQ(ScoreTable[10].Score, 1000);
}

TEST_F(StateTest, DefaultSettings) {
    EXPECT_EQ(ReflectingWalls, 1);
    EXPECT_EQ(GamesPerMatch, 10);
    EXPECT_EQ(PlayerCount, 3);  // set by the fixture
    EXPECT_EQ(PresetPower, 250);
    EXPECT_DOUBLE_EQ(ErrorRate, 10.0);
    EXPECT_EQ(FlightSoundFx, 0);
    EXPECT_EQ(WeaponTable[3].Name, "5 MT Nuke");
    EXPECT_EQ(WeaponTable[3].Radius, 100);
    EXPECT_EQ(WeaponTable[13].Price, 20000);
    EXPECT_EQ(WeaponTable[6].Kind, KindChainReaction);
}

TEST_F(StateTest, ParachuteAloneIsOutOfWeaponsAndNobodyCanFire) {
    for (int p = 1; p <= 3; ++p) Players[p].Ammo[ItemParachute] = 1;
    EXPECT_TRUE(OutOfWeapons(1));
    EXPECT_TRUE(HasParachute(1));
    EXPECT_TRUE(NobodyCanFire());
    // One piece of item 10 arms player 2, and one armed player with men is enough, although
    // players 1 and 3 still hold only parachutes.
    Players[2].Ammo[10] = 1;
    EXPECT_FALSE(OutOfWeapons(2));
    EXPECT_FALSE(NobodyCanFire());
    Players[2].Men = 0;  // a destroyed tank cannot fire whatever it holds
    EXPECT_TRUE(NobodyCanFire());
}

TEST_F(StateTest, NobodyCanFireWithoutPlayers) {
    PlayerCount = 0;
    EXPECT_TRUE(NobodyCanFire());
}

TEST_F(StateTest, DefensiveItemPredicates) {
    Players[1].Ammo[ItemQuakeProtection] = 2;
    Players[1].Ammo[ItemShield] = -1;  // never below 0 in play; only > 0 counts
    EXPECT_TRUE(HasQuakeProtection(1));
    EXPECT_FALSE(HasShield(1));
    EXPECT_FALSE(HasParachute(1));
}

#ifdef BOOMVALE_BOUNDS_CHECKS
TEST(RangeArrayDeathTest, IndexOutsideTheTableAborts) {
    // Index 0 is one below the first player and 636 one above the last column. Each write runs in
    // a child process, so the abort does not end the test program.
    EXPECT_DEATH(Players[0].Men = 1, "outside 1..10");
    EXPECT_DEATH(SurfaceY[636] = 1, "outside 4..635");
}
#endif

}  // namespace
