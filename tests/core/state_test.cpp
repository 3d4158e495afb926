#include <gtest/gtest.h>

#include "core/state.h"
#include "support/fixture.h"

namespace {

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetGlobals();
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

TEST(ResetGameStateTest, SetsEveryDefaultAndKeepsWallsThisRound) {
    ClearGameState();
    WallsThisRound = 1;
    MousePanelWanted = 1;
    MouseDisabled = DemoMode = ShowUsage = 1;
    ResetGameState();
    EXPECT_EQ(ReflectingWalls, 1);
    EXPECT_EQ(WallsThisRound, 1) << "decided by each game, not a default";
    EXPECT_EQ(ShowTrace, 1);
    EXPECT_EQ(SoundFx, 1);
    EXPECT_EQ(FlightSoundFx, 0);
    EXPECT_EQ(GamesPerMatch, 10);
    EXPECT_EQ(PlayerCount, 2);
    EXPECT_EQ(StartMoney, 0);
    EXPECT_EQ(PresetPower, 250);
    EXPECT_DOUBLE_EQ(ErrorRate, 10.0);
    EXPECT_EQ(MouseDisabled, 0);
    EXPECT_EQ(DemoMode, 0);
    EXPECT_EQ(ShowUsage, 0);
    EXPECT_EQ(MousePanelWanted, 0);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(ScoreTable[i].Score, 11000 - 1000 * i) << i;
}

TEST(ResetGameStateTest, FillsTheWholeWeaponTable) {
    struct Item {
        const char* name;
        int16_t price;
        uint8_t amount;
        int16_t radius;
        uint8_t kind;
    } items[ItemCount] = {
        {"HandGrenade", 1000, 100, 4, KindBlast},
        {"5 kT Nuke", 2000, 10, 30, KindBlast},
        {"5 MT Nuke", 10000, 1, 100, KindBlast},
        {"Earthquake", 5000, 1, 30, KindEarthquake},
        {"Ping Pong Rook", 5000, 5, 10, KindBouncer},
        {"ChainReactionInducer 256", 5000, 1, 4, KindChainReaction},
        {"ChainReactionInducer 512", 10000, 1, 8, KindChainReaction},
        {"Julia 256", 5000, 1, 4, KindJulia},
        {"Julia 512", 10000, 1, 8, KindJulia},
        {"Captain Caveman", 20000, 1, 5, KindCaveman},
        {"Parachute", 10000, 1, 0, KindDefensive},
        {"Quake Protection", 10000, 1, 0, KindDefensive},
        {"Protection Shield", 20000, 1, 0, KindDefensive},
    };
    ClearGameState();
    ResetGameState();
    for (int w = 1; w <= ItemCount; ++w) {
        const Item& item = items[w - 1];
        EXPECT_EQ(WeaponTable[w].Name, item.name) << w;
        EXPECT_EQ(WeaponTable[w].Price, item.price) << w;
        EXPECT_EQ(WeaponTable[w].Amount, item.amount) << w;
        EXPECT_EQ(WeaponTable[w].Radius, item.radius) << w;
        EXPECT_EQ(WeaponTable[w].Kind, item.kind) << w;
    }
    EXPECT_EQ(KindBlast, 0);
    EXPECT_EQ(KindDefensive, 6);
}

TEST_F(StateTest, ParachuteAloneIsOutOfWeaponsAndNobodyCanFire) {
    for (int p = 1; p <= 3; ++p) Players[p].Ammo[ItemParachute] = 1;
    EXPECT_TRUE(OutOfWeapons(1));
    EXPECT_TRUE(HasParachute(1));
    EXPECT_TRUE(NobodyCanFire());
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
    EXPECT_DEATH(Players[0].Men = 1, "outside 1..10");
    EXPECT_DEATH(SurfaceY[636] = 1, "outside 4..635");
}
#endif

}  // namespace
