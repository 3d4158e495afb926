// SPDX-License-Identifier: GPL-2.0-or-later
// The end of a game: who is paid how much, who wins, and how every tank is
// made ready for the next game.
#include <gtest/gtest.h>

#include <cctype>
#include <vector>

#include "battle/battle_payout.h"
#include "battle/round_fixture.h"
#include "core/state.h"
#include "platform/screen.h"

namespace {

// One finished game. The destroyed list holds player numbers counted from 1, and bonus and wins
// are what each survivor gains on top of the starting values.
struct PayoutCase {
    const char* what;
    int players;
    std::vector<int> destroyed;
    int32_t bonus;  // for every survivor
    int wins;       // for every survivor
};

class PayoutTest : public ::testing::TestWithParam<PayoutCase> {};

// The starting money, points and wins are not zero, so a payout that overwrote a total instead of
// adding to it would fail, and so would one that took something from the fallen.
TEST_P(PayoutTest, SurvivorsShareTheFallen) {
    const PayoutCase& c = GetParam();
    roundtest::StartRound("", c.players);
    for (int p = 1; p <= c.players; ++p) {
        Players[p].Money = 500;
        Players[p].Points = 70;
        Players[p].Wins = 2;
    }
    for (int p : c.destroyed) Players[p].Men = 0;
    // The battle itself is not played here, so the count of living tanks is set by hand to agree
    // with the players whose Men is 0.
    TanksAlive = static_cast<uint8_t>(c.players - static_cast<int>(c.destroyed.size()));
    PayOutGame();
    for (int p = 1; p <= c.players; ++p) {
        bool fallen = false;
        for (int q : c.destroyed) fallen = fallen || q == p;
        SCOPED_TRACE(testing::Message() << "player " << p);
        EXPECT_EQ(Players[p].Money, 500 + (fallen ? 0 : c.bonus));
        EXPECT_EQ(Players[p].Points, 70 + (fallen ? 0 : c.bonus));
        EXPECT_EQ(Players[p].Wins, 2 + (fallen ? 0 : c.wins));
    }
}

// Each fallen tank puts 1000 into a pot that the survivors divide, dropping the remainder: 7
// fallen and 3 survivors give 7000 / 3 = 2333. A win goes only to a sole survivor. With nobody
// left the pot goes unpaid, so a count of 0 must not break the division.
INSTANTIATE_TEST_SUITE_P(
    EndOfAGame, PayoutTest,
    ::testing::Values(
        PayoutCase{"one survivor of two", 2, {1}, 1000, 1},
        PayoutCase{"one survivor of five", 5, {1, 2, 4, 5}, 4000, 1},
        PayoutCase{"one survivor of ten", 10, {1, 2, 3, 4, 5, 6, 7, 9, 10}, 9000, 1},
        PayoutCase{"two survivors of ten", 10, {1, 2, 3, 5, 6, 7, 8, 9}, 4000, 0},
        PayoutCase{"three survivors of ten", 10, {1, 2, 3, 5, 6, 7, 8}, 2333, 0},
        PayoutCase{"nobody fell", 4, {}, 0, 0},
        PayoutCase{"the last two fell together", 2, {1, 2}, 0, 0},
        PayoutCase{"the last two of six fell together", 6, {1, 2, 3, 4, 5, 6}, 0, 0}),
    [](const auto& testInfo) {
        std::string name = testInfo.param.what;
        for (char& ch : name) {
            // GoogleTest does not accept spaces in the names of parameterised tests. The cast is
            // needed because isalnum is undefined for negative char values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST(PayoutRepairs, EveryTankIsRepairedAndUsesUpOneGameOfProtection) {
    roundtest::StartRound("", 3);
    Players[1].Men = 0;
    Players[2].Men = 37;
    TanksAlive = 2;
    // The counts 2, 0 and 1 on a destroyed tank cover an ordinary decrement, the floor at 0 and
    // the last one being used up.
    Players[1].Ammo[ItemParachute] = 2;
    Players[1].Ammo[ItemQuakeProtection] = 0;
    Players[1].Ammo[ItemShield] = 1;
    Players[2].Ammo[ItemShield] = 5;
    Players[2].Power = 0;
    Players[3].Power = 640;
    Players[1].Ammo[1] = 7;
    PayOutGame();
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(Players[p].Men, 100) << "player " << p;
    EXPECT_EQ(Players[1].Ammo[ItemParachute], 1);
    EXPECT_EQ(Players[1].Ammo[ItemQuakeProtection], 0) << "never below 0";
    EXPECT_EQ(Players[1].Ammo[ItemShield], 0);
    EXPECT_EQ(Players[2].Ammo[ItemShield], 4);
    EXPECT_EQ(Players[1].Ammo[1], 7) << "weapons are kept";
    EXPECT_EQ(Players[2].Power, PresetPower) << "a power of 0 is replaced";
    EXPECT_EQ(Players[3].Power, 640);
}

TEST(PayoutRepairs, PlayersOutsideTheMatchAreLeftAlone) {
    roundtest::StartRound("", 3);
    TanksAlive = 1;
    Players[1].Men = 0;
    Players[2].Men = 0;
    PlayerRecord& outside = Players[4];
    // Men and Power of 0 are the values the repair would turn into 100 and PresetPower, so a loop
    // running past the third player would show up here.
    outside.Men = 0;
    outside.Power = 0;
    outside.Ammo[ItemParachute] = 2;
    outside.Money = 7;
    outside.Points = 7;
    PayOutGame();
    // Player 3 alone survives two fallen, 2 * 1000 / 1, which proves that the payout ran.
    EXPECT_EQ(Players[3].Points, 2000);
    EXPECT_EQ(outside.Men, 0);
    EXPECT_EQ(outside.Power, 0);
    EXPECT_EQ(outside.Ammo[ItemParachute], 2);
    EXPECT_EQ(outside.Money, 7);
    EXPECT_EQ(outside.Points, 7);
    EXPECT_EQ(outside.Wins, 0);
}

TEST(PayoutRepairs, TheStandardColoursComeBack) {
    roundtest::StartRound("", 2);
    TanksAlive = 2;
    platform::SetColourRegister(11, 16, 51, 63);
    platform::SetColourRegister(2, 1, 2, 3);  // a tank dimmed by its damage
    PayOutGame();
    // Without the reset, register 11 would still hold 16, 51, 63 and register 2 would hold 1, 2,
    // 3.
    for (int c : {2, 11}) {
        platform::ColourRegister reg = platform::GetColourRegister(c);
        EXPECT_EQ(reg.red, StandardPalette.Red[c]) << "colour " << c;
        EXPECT_EQ(reg.green, StandardPalette.Green[c]) << "colour " << c;
        EXPECT_EQ(reg.blue, StandardPalette.Blue[c]) << "colour " << c;
    }
}

}  // namespace
