// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "battle/computer_turn.h"
#include "computer_field.h"
#include "platform/random.h"
#include "weapons/weapons_field.h"

using namespace computertest;

namespace {

std::string Personality(const std::string& name) { return std::string(1, ComputerMark) + name; }

struct Choice {
    int angle, power, weapon;
    bool operator==(const Choice&) const = default;
    bool operator<(const Choice& o) const {
        return std::tie(angle, power, weapon) < std::tie(o.angle, o.power, o.weapon);
    }
};

Choice ChoiceOf(int p) { return {Players[p].Angle, Players[p].Power, Players[p].Weapon}; }

// The players whose tank a target ring surrounds at some pause of `turn`:
// the ring starts with radius 50, so its first circle passes (X + 50, Y - 1)
// (on the axis itself the XOR drawing meets itself and cancels).
template <typename Turn>
std::set<int> MarkedDuring(Turn turn) {
    std::set<int> marked;
    Watcher->onSleep = [&](int64_t) {
        for (int q = 1; q <= PlayerCount; ++q) {
            if (platform::GetPixel(Players[q].X + 50, Players[q].Y - 1) == 12) marked.insert(q);
        }
    };
    turn();
    Watcher->onSleep = nullptr;
    return marked;
}

// Two tanks on flat ground in clear sight of each other: player 1 at 100,
// player 2 at 400, both holding HandGrenades and 5 kT Nukes.
void TwoTanksInSight(const std::string& name, const std::string& clock = "12:00:00") {
    StartComputerField(2, clock);
    PlaceTank(1, 100, 400);
    PlaceTank(2, 400, 400);
    Players[1].Ammo[2] = 10;
    Players[1].Name = name;
    Players[1].Human = 0;
    TurnPosition = 1;
    BattleErrorRate = 10;
}

// ComputerTurn(1) in each of `count` runs with its own starting clock.
template <typename Setup>
std::vector<Choice> ChoicesOverClocks(int count, Setup setup) {
    std::vector<Choice> choices;
    for (int i = 0; i < count; ++i) {
        setup(ClockAfter(12, i));
        ComputerTurn(1);
        choices.push_back(ChoiceOf(1));
    }
    return choices;
}

class ComputerTurnTest : public ComputerTest {};

// Only the four names, mark included, choose a personality: any other plays
// the standard strategy, which in clear sight fires straight at full power.
TEST_F(ComputerTurnTest, UnknownNamesPlayTheStandardStrategy) {
    const std::string names[] = {Personality("Obliterant"), Personality("pudge"), "Pudge",
                                 Personality("Pudge "),     Personality(""),      "Bob",
                                 Personality("Rook2"),      "Parabolo"};
    for (const std::string& name : names) {
        TwoTanksInSight(name);
        BattleErrorRate = NoError;
        EXPECT_EQ(MarkedDuring([] { ComputerTurn(1); }), std::set<int>{2}) << name;
        EXPECT_EQ(ChoiceOf(1), (Choice{0, 1000, 2})) << name;
    }
}

TEST_F(ComputerTurnTest, RandomShotsStayBelowHalfPowerAndMarkNothing) {
    for (const char* name : {"Pudge", "Vexor"}) {
        std::set<int> angles;
        for (int i = 0; i < 40; ++i) {
            TwoTanksInSight(Personality(name), ClockAfter(11, i));
            Players[1].Men = 60;
            Players[1].Ammo[1] = 0;
            Players[1].Ammo[4] = 1;
            Players[1].Ammo[7] = 1;
            Players[1].Weapon = 3;
            EXPECT_TRUE(MarkedDuring([] { ComputerTurn(1); }).empty()) << name;
            const Choice c = ChoiceOf(1);
            EXPECT_LE(c.power, 300) << name;
            EXPECT_GE(c.angle, 0) << name;
            EXPECT_LE(c.angle, 180) << name;
            EXPECT_TRUE(c.weapon == 2 || c.weapon == 4 || c.weapon == 7) << name << " " << c.weapon;
            angles.insert(c.angle);
        }
        EXPECT_GT(angles.size(), 20u) << name;
    }
}

// Holding every weapon and starting at 1, a random shot keeps each weapon
// it passes with its stop chance: Pudge stays on 1 two times in ten, Vexor
// five in ten, and Pudge goes round past 10 back to 1.
TEST_F(ComputerTurnTest, RandomShotsWalkTheWeaponsByTheirStopChance) {
    struct Case {
        const char* name;
        int leastOnOne, mostOnOne;
        size_t weaponsSeen;
    };
    for (const Case& c : {Case{"Pudge", 35, 90, 10}, Case{"Vexor", 120, 180, 7}}) {
        std::map<int, int> weapons;
        for (const Choice& ch : ChoicesOverClocks(300, [&](const std::string& clock) {
                 TwoTanksInSight(Personality(c.name), clock);
                 for (int w = 1; w <= WeaponCount; ++w) Players[1].Ammo[w] = 1;
                 Players[1].Weapon = 1;
             })) {
            ++weapons[ch.weapon];
        }
        EXPECT_GE(weapons[1], c.leastOnOne) << c.name;
        EXPECT_LE(weapons[1], c.mostOnOne) << c.name;
        EXPECT_GE(weapons.size(), c.weaponsSeen) << c.name;
    }
}

// Rook with Ping Pong Rooks bounces one at the highest tank, no parachute.
TEST_F(ComputerTurnTest, RookBouncesItsPingPongAtTheHighestTank) {
    StartComputerField(4);
    PlaceTank(1, 100, 300);
    PlaceTank(2, 250, 350);
    PlaceTank(3, 400, 200);
    PlaceTank(4, 550, 250);
    Players[1].Name = Personality("Rook");
    Players[1].Ammo[5] = 3;
    Players[3].Ammo[ItemParachute] = 1;
    BattleErrorRate = 8;
    EXPECT_EQ(MarkedDuring([] { ComputerTurn(1); }), std::set<int>{4});
    EXPECT_EQ(Players[1].Weapon, 5);
    EXPECT_EQ(Players[1].Angle, 45);
    EXPECT_EQ(BattleErrorRate, 8);
}

// Without a Ping Pong Rook, Rook lobs at a tank a short walk to the right of
// its own position, its own included; the walk never passes its left
// neighbour. Shooter in the middle: itself 0.3, the right tank 0.21, the left
// one 0.49.
TEST_F(ComputerTurnTest, RookWithoutPingPongLobsAlongAWalkThatMayEndOnItself) {
    std::map<int, int> targets;
    for (int i = 0; i < 200; ++i) {
        StartComputerField(3, ClockAfter(13, i));
        PlaceTank(1, 100, 400);
        PlaceTank(2, 300, 400);
        PlaceTank(3, 500, 400);
        Players[2].Ammo[2] = 5;
        Players[2].Name = Personality("Rook");
        TurnPosition = 2;
        BattleErrorRate = 10;
        std::set<int> marked = MarkedDuring([] { ComputerTurn(2); });
        ASSERT_EQ(marked.size(), 1u);
        const int q = *marked.begin();
        ++targets[q];
        EXPECT_EQ(Players[2].Weapon, 2);
        EXPECT_EQ(Players[2].Angle, q == 3 ? 45 : 135);
        if (q == 2) {
            EXPECT_LT(Players[2].Power, 50);
        } else {
            EXPECT_GT(Players[2].Power, 100);
        }
        EXPECT_EQ(BattleErrorRate, 10);
    }
    EXPECT_GT(targets[1], 70);
    EXPECT_GT(targets[2], 35);
    EXPECT_GT(targets[3], 20);
}

// Rook's lob has three times the error of Parabolo's: at the same target
// 300 columns away, its powers spread much wider.
TEST_F(ComputerTurnTest, RookAimsThreeTimesWorseThanParabolo) {
    auto spread = [](const char* name) {
        int low = 10000, high = 0;
        for (const Choice& c : ChoicesOverClocks(150, [&](const std::string& clock) {
                 TwoTanksInSight(Personality(name), clock);
             })) {
            if (c.angle != 45) continue;  // Rook's lobs at itself
            low = std::min(low, c.power);
            high = std::max(high, c.power);
        }
        return static_cast<double>(high) / low;
    };
    const double rook = spread("Rook"), parabolo = spread("Parabolo");
    EXPECT_GT(rook, 1.25);
    EXPECT_LT(parabolo, 1.15);
}

// Parabolo lobs at the leader or a tank a walk to the right, never at itself.
TEST_F(ComputerTurnTest, ParaboloNeverLobsAtItself) {
    std::set<int> targets;
    for (int i = 0; i < 60; ++i) {
        StartComputerField(3, ClockAfter(14, i));
        PlaceTank(1, 100, 400);
        PlaceTank(2, 300, 400);
        PlaceTank(3, 500, 400);
        Players[1].Ammo[2] = 5;
        Players[1].Name = Personality("Parabolo");
        Players[2].Wins = 1;  // the leader
        std::set<int> marked = MarkedDuring([] { ComputerTurn(1); });
        ASSERT_EQ(marked.size(), 1u);
        targets.insert(*marked.begin());
        EXPECT_EQ(Players[1].Angle, 45);
        EXPECT_EQ(Players[1].Weapon, 2);
    }
    EXPECT_EQ(targets, (std::set<int>{2, 3}));
}

// Shooter player 2 in position 2 on ground at row 451, tanks rising by
// `rightRise` in all to its right and `leftRise` to its left.
class TowerTest : public ComputerTest {
protected:
    void Towers(int rightRise, int leftRise, std::vector<int> held) {
        StartComputerField(4);
        SetSurface(FieldLeft, FieldRight, 451);
        PlaceTank(1, 50, 450);
        PlaceTank(2, 300, 450);
        PlaceTank(3, 450, 450 - rightRise / 2);
        PlaceTank(4, 600, 450 - (rightRise - rightRise / 2));
        Players[2].Name = Personality("Obliterant");
        TurnPosition = 2;
        Players[1].Y = static_cast<int16_t>(450 - leftRise);
        for (int w : held) Players[2].Ammo[w] = 1;
    }
};

TEST_F(TowerTest, TowersOverFiveHundredLayTheBarrelFlatWithTheBestSpecial) {
    struct Case {
        int right, left;
        std::vector<int> held;
        int angle, weapon;
    };
    const Case cases[] = {
        {520, 0, {1, 8}, 0, 8},
        {501, 300, {1, 4, 9}, 0, 9},
        {600, 350, {3, 10}, 0, 10},
        {300, 520, {1, 2, 4}, 180, 4},
        {0, 501, {6}, 180, 6},
    };
    for (const Case& c : cases) {
        Towers(c.right, c.left, c.held);
        ComputerTurn(2);
        EXPECT_EQ(ChoiceOf(2), (Choice{c.angle, 1000, c.weapon})) << c.right << ", " << c.left;
    }
}

// Equal heights on both sides lay it left.
TEST_F(TowerTest, EqualTowersLayItLeft) {
    StartComputerField(5);
    PlaceTank(1, 50, 100);
    PlaceTank(2, 150, 150);
    PlaceTank(3, 300, 450);
    PlaceTank(4, 450, 100);
    PlaceTank(5, 600, 150);
    Players[3].Ammo[6] = 1;
    Players[3].Name = Personality("Obliterant");
    TurnPosition = 3;
    ComputerTurn(3);
    EXPECT_EQ(ChoiceOf(3), (Choice{180, 1000, 6}));
}

// Neither without a special weapon nor at exactly 500: then the turn goes on
// to the straight shots or the lob, none of which takes items 5 or 8.
TEST_F(TowerTest, NoFlatBarrelWithoutASpecialOrAtFiveHundred) {
    for (auto [right, held] : {std::pair{520, std::vector<int>{1, 2, 3, 5}},
                               std::pair{500, std::vector<int>{1, 8}}}) {
        Towers(right, 0, held);
        ComputerTurn(2);
        EXPECT_LT(Players[2].Weapon, 4) << right;
    }
}

// The clear line is searched from a random position and tests that start
// last: with two tanks in sight, the near one (2) is taken for starts 1 and
// 3, the far one (3) for start 2.
TEST_F(ComputerTurnTest, AClearLineIsFoundFromARandomStart) {
    std::map<int, int> targets;
    for (const Choice& c : ChoicesOverClocks(150, [](const std::string& clock) {
             StartComputerField(3, clock);
             PlaceTank(1, 100, 400);
             PlaceTank(2, 250, 300);
             PlaceTank(3, 500, 400);
             Players[1].Ammo[2] = 2;
             Players[1].Name = Personality("Obliterant");
         })) {
        EXPECT_EQ(c.power, 1000);
        EXPECT_EQ(c.weapon, 2);
        ++targets[c.angle];
    }
    // Towards 2: atan(100 / 150) = 33.7 degrees; towards 3: level.
    EXPECT_EQ(targets[34] + targets[0], 150);
    EXPECT_GT(targets[34], 70);
    EXPECT_GT(targets[0], 25);
}

// No tank in sight, walls on: a bank shot at the leader, and its mark.
TEST_F(ComputerTurnTest, BankShotAtTheLeaderWhenTheWallsAreOn) {
    StartComputerField(3);
    PlaceTank(1, 100, 400);
    PlaceTank(2, 300, 400);
    PlaceTank(3, 500, 400);
    SetSurface(180, 220, 200);
    SetSurface(380, 420, 200);
    Players[2].Ammo[2] = 2;
    Players[2].Name = Personality("Obliterant");
    Players[3].Points = 50;
    TurnPosition = 2;
    WallsThisRound = 1;
    EXPECT_EQ(MarkedDuring([] { ComputerTurn(2); }), std::set<int>{3});
    // Towards the mirror image 674 rows up: atan(674 / 200) is 73.5 degrees.
    EXPECT_EQ(Players[2].Angle, 73);
    EXPECT_EQ(Players[2].Power, 1000);
    EXPECT_EQ(Players[2].Weapon, 2);
}

// No tank in sight, walls off: a blind lob, no mark.
TEST_F(ComputerTurnTest, BlindLobWhenNothingIsInSight) {
    struct Case {
        int men;
        std::vector<int> held;
        int weapon;
    };
    const Case cases[] = {{100, {1, 2, 7}, 2}, {100, {1, 7}, 1}, {100, {4, 7}, 7}, {3, {1}, 1}};
    for (const Case& c : cases) {
        std::set<int> angles;
        for (int i = 0; i < 30; ++i) {
            StartComputerField(2, ClockAfter(15, i));
            PlaceTank(1, 100, 400);
            PlaceTank(2, 300, 400, c.men);
            Players[2].Ammo[1] = 0;
            for (int w : c.held) Players[2].Ammo[w] = 1;
            SetSurface(180, 220, 200);
            TurnPosition = 2;
            EXPECT_TRUE(MarkedDuring([] { ComputerTurn(2); }).empty());
            const Choice ch = ChoiceOf(2);
            EXPECT_EQ(ch.weapon, c.weapon);
            angles.insert(ch.angle);
            if (c.men == 3) {
                EXPECT_EQ(ch.power, 30);
            } else if (ch.angle == 45) {
                EXPECT_GE(ch.power, 50);
                EXPECT_LT(ch.power, 170);  // (640 - 300) div 2
            } else {
                EXPECT_GE(ch.power, 50);
                EXPECT_LT(ch.power, 150);  // 300 div 2
            }
        }
        // From the last position, half the lobs go left.
        EXPECT_EQ(angles, (std::set<int>{45, 135}));
    }
}

// The choice depends on the clock and the field alone: the generator is
// seeded anew each turn, so numbers drawn before do not change it, and the
// same start repeats the same choice and the same screen.
TEST_F(ComputerTurnTest, SameClockAndFieldMakeTheSameChoice) {
    for (const char* name : {"Obliterant", "Parabolo", "Rook", "Vexor", "Pudge"}) {
        std::set<Choice> distinct;
        for (int i = 0; i < 10; ++i) {
            const std::string clock = ClockAfter(16, i);
            auto run = [&](int drawsBefore) {
                StartComputerField(3, clock);
                PlaceTank(1, 100, 400);
                PlaceTank(2, 300, 330);
                PlaceTank(3, 500, 400);
                SetSurface(250, 260, 300);
                Players[1].Ammo[2] = 5;
                Players[1].Ammo[3] = 1;
                Players[1].Name = Personality(name);
                BattleErrorRate = 10;
                for (int d = 0; d < drawsBefore; ++d) platform::Random(100);
                ComputerTurn(1);
                return std::pair{ChoiceOf(1), weapontest::ScreenBytes()};
            };
            const auto first = run(0);
            const auto again = run(7);
            EXPECT_EQ(first.first, again.first) << name << " " << clock;
            EXPECT_TRUE(first.second == again.second) << name << " " << clock;
            distinct.insert(first.first);
        }
        EXPECT_GT(distinct.size(), 3u) << name;
    }
}

}  // namespace
