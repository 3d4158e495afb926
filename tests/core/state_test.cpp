// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/state.h"
#include "support/fixture.h"

namespace {

// Checks the defaults that ResetGameState writes into the global tables and the predicates that
// tell from a player's ammunition and men what the player can do. The fixture sets up three living
// players with no items, and its tests add single items to see which answer changes. The
// ResetGameStateTest cases do without the fixture: they call ClearGameState first and
// ResetGameState second, so that each value they check was set by the reset. The bounds checks are
// tested only in builds that define BOOMVALE_BOUNDS_CHECKS.
class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetGlobals();
        ResetGameState();
        // This must come after ResetGameState, which sets the count to 2.
        PlayerCount = 3;
        for (int p = 1; p <= 3; ++p) {
            Players[p].Men = 100;
            // Emptying all slots keeps the starting stock from influencing the predicates, so a
            // test depends only on the items it adds.
            for (int w = 1; w <= ItemCount; ++w) Players[p].Ammo[w] = 0;
        }
    }
};

TEST_F(StateTest, DefaultLuckyShotNamesAlignTheNumberInTwoPlaces) {
    EXPECT_EQ(ScoreTable[1].Name, "Tank 1");
    EXPECT_EQ(ScoreTable[9].Name, "Tank 9");
    // The tenth name has no space, which keeps all ten names six characters long.
    EXPECT_EQ(ScoreTable[10].Name, "Tank10");
    EXPECT_EQ(ScoreTable[1].Score, 10000);
    EXPECT_EQ(ScoreTable[10].Score, 1000);
}

TEST(ResetGameStateTest, SetsEveryDefaultAndKeepsWallsThisRound) {
    ClearGameState();
    WallsThisRound = 1;
    MousePanelWanted = 1;
    // These start at 1 because their default is 0; after ClearGameState alone a reset that forgot
    // them could go unnoticed.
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
    // Entry 1 has 10000 and each later one 1000 less, down to 1000 for entry 10.
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(ScoreTable[i].Score, 11000 - 1000 * i) << i;
}

// What the rest of the game relies on in the weapon table: which items are
// weapons and which defensive, the blast radii the damage is measured by,
// the 256/512 pairs, and names and prices that fit their fields.
TEST(ResetGameStateTest, WeaponTableHoldsTenWeaponsThenThreeDefensiveItems) {
    ClearGameState();  // the table is filled from nothing
    ResetGameState();
    std::set<std::string> names;
    for (int w = 1; w <= ItemCount; ++w) {
        const WeaponRecord& item = WeaponTable[w];
        // The trace adds the item's name to any failure in this pass, since the checks themselves
        // do not say which item they are about.
        SCOPED_TRACE(item.Name);
        EXPECT_FALSE(item.Name.empty());
        EXPECT_LE(item.Name.size(), 30u) << "a weapon's name holds at most 30 characters";
        // insert returns false in second when the name is already in the set, which is how a
        // duplicate is found.
        EXPECT_TRUE(names.insert(item.Name).second) << "names are distinct";
        EXPECT_GT(item.Price, 0);
        // Together with the check above this makes 1000 the lowest possible price.
        EXPECT_EQ(item.Price % 1000, 0);
        EXPECT_GE(item.Amount, 1);
        EXPECT_LE(item.Kind, KindDefensive);
        // The comparison works both ways: a defensive item among the first ten fails, and so does
        // a fired one after them.
        EXPECT_EQ(item.Kind == KindDefensive, w > 10) << "items 1..10 are fired, 11..13 are not";
        if (item.Kind == KindDefensive) {
            EXPECT_EQ(item.Amount, 1);
            EXPECT_EQ(item.Radius, 0);
        } else {
            EXPECT_GT(item.Radius, 0);
        }
    }
    // The defensive items where the predicates look for them.
    EXPECT_EQ(WeaponTable[ItemParachute].Name, "Parachute");
    EXPECT_EQ(WeaponTable[ItemQuakeProtection].Name, "Quake Protection");
    EXPECT_EQ(WeaponTable[ItemShield].Name, "Protection Shield");
    EXPECT_EQ(WeaponTable[ItemShield].Price, 20000);
    // Plain blasts, smallest first: the crater radii 4, 30 and 100.
    const struct {
        int item;
        const char* name;
        int16_t radius;
    } blasts[] = {{1, "HandGrenade", 4}, {2, "5 kT Nuke", 30}, {3, "5 MT Nuke", 100}};
    for (const auto& blast : blasts) {
        EXPECT_EQ(WeaponTable[blast.item].Name, blast.name);
        EXPECT_EQ(WeaponTable[blast.item].Kind, KindBlast);
        EXPECT_EQ(WeaponTable[blast.item].Radius, blast.radius);
    }
    EXPECT_LT(WeaponTable[1].Price, WeaponTable[2].Price);
    EXPECT_LT(WeaponTable[2].Price, WeaponTable[3].Price);
    EXPECT_EQ(WeaponTable[1].Amount, 100) << "grenades come by the hundred";
    // The fired kinds other than blasts, one item each or a 256/512 pair:
    // the 512 is the 256 with twice the radius at twice the price.
    EXPECT_EQ(WeaponTable[4].Kind, KindEarthquake);
    EXPECT_EQ(WeaponTable[5].Kind, KindBouncer);
    EXPECT_EQ(WeaponTable[10].Kind, KindCaveman);
    const struct {
        int small;
        uint8_t kind;
    } pairs[] = {{6, KindChainReaction}, {8, KindJulia}};
    // Each entry names the smaller item and the larger follows it directly, so the pairs are items
    // 6 and 7 and items 8 and 9.
    for (const auto& pair : pairs) {
        const WeaponRecord& small = WeaponTable[pair.small];
        const WeaponRecord& large = WeaponTable[pair.small + 1];
        EXPECT_EQ(small.Kind, pair.kind);
        EXPECT_EQ(large.Kind, pair.kind);
        EXPECT_TRUE(small.Name.ends_with(" 256")) << small.Name;
        // Dropping the last three characters removes "256" but keeps the space, so the two names
        // may differ only in the number.
        EXPECT_EQ(large.Name, small.Name.substr(0, small.Name.size() - 3) + "512");
        EXPECT_EQ(large.Radius, 2 * small.Radius);
        EXPECT_EQ(large.Price, 2 * small.Price);
    }
}

TEST_F(StateTest, ParachuteAloneIsOutOfWeaponsAndNobodyCanFire) {
    // A parachute is an item but cannot be fired, so holding one must not count as having a
    // weapon.
    for (int p = 1; p <= 3; ++p) Players[p].Ammo[ItemParachute] = 1;
    EXPECT_TRUE(OutOfWeapons(1));
    EXPECT_TRUE(HasParachute(1));
    EXPECT_TRUE(NobodyCanFire());
    // Item 10 is the last that can be fired, so this also tests the upper end of the weapon range.
    // One armed player is enough to make NobodyCanFire false.
    Players[2].Ammo[10] = 1;
    EXPECT_FALSE(OutOfWeapons(2));
    EXPECT_FALSE(NobodyCanFire());
    Players[2].Men = 0;  // a destroyed tank cannot fire whatever it holds
    EXPECT_TRUE(NobodyCanFire());
}

TEST_F(StateTest, NobodyCanFireWithoutPlayers) {
    // With a count of 0 there is no player to look at, and the answer must be true although the
    // tanks set up before still have men.
    PlayerCount = 0;
    EXPECT_TRUE(NobodyCanFire());
}

TEST_F(StateTest, DefensiveItemPredicates) {
    // A stock of 2 shows that any count above 0 is enough, not just exactly 1.
    Players[1].Ammo[ItemQuakeProtection] = 2;
    Players[1].Ammo[ItemShield] = -1;  // never below 0 in play; only > 0 counts
    EXPECT_TRUE(HasQuakeProtection(1));
    EXPECT_FALSE(HasShield(1));
    EXPECT_FALSE(HasParachute(1));
}

#ifdef BOOMVALE_BOUNDS_CHECKS
TEST(RangeArrayDeathTest, IndexOutsideTheTableAborts) {
    // The statement runs in a child process, so the abort does not end the test program. Index 0
    // is just below the range of Players, and 636 just above that of SurfaceY.
    EXPECT_DEATH(Players[0].Men = 1, "outside 1..10");
    EXPECT_DEATH(SurfaceY[636] = 1, "outside 4..635");
}
#endif

}  // namespace
