// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse in a battle: where a left click fires, the buttons of the mouse
// control panel, the right button that shows and hides the panel, and the
// repeat of a button held down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/round_fixture.h"

namespace {

using roundtest::AfterSetUp;
using roundtest::PassWithInput;
using roundtest::SetUpRound;
using roundtest::StartRound;

// Passes until the button of a click is up again.
void PassWhileHeld(BattleTurn& turn) {
    while (MouseButtonDown()) PlayTurnPass(turn);
}

std::string Click(int x, int y, const char* button = "left") {
    return "click " + std::to_string(x) + " " + std::to_string(y) + " " + button + "\n";
}

class PanelOffClickTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PanelOffClickTest, AnyLeftClickFires) {
    StartRound(AfterSetUp + Click(GetParam().first, GetParam().second));
    BattleTurn turn = SetUpRound();
    ASSERT_EQ(MousePanelShown, 0);
    int shooter = turn.ActivePlayer;
    PassWithInput(turn);
    EXPECT_EQ(Players[shooter].Ammo[1], 19);
}

// The field, the name box, where the panel's Fire button would be, a weapon
// box, the wind.
INSTANTIATE_TEST_SUITE_P(WithoutThePanel, PanelOffClickTest,
                         ::testing::Values(std::pair{320, 240}, std::pair{100, 15}, std::pair{30, 35},
                                           std::pair{273, 42}, std::pair{420, 22}));

TEST(WithoutThePanel, AClickIsNothingWhileTheMouseIsSwitchedOff) {
    StartRound(AfterSetUp + Click(320, 240) + "wait 100\n" + Click(320, 240, "right"));
    MouseDisabled = 1;
    MousePanelWanted = 1;
    BattleTurn turn = SetUpRound();
    EXPECT_EQ(MousePanelShown, 0) << "no panel while the mouse is off";
    int shooter = turn.ActivePlayer;
    for (int pass = 0; pass < 4; ++pass) PassWithInput(turn);
    EXPECT_EQ(Players[shooter].Ammo[1], 20);
    EXPECT_EQ(turn.PassKey, KeyNone);
    EXPECT_EQ(MousePanelShown, 0) << "the right button does not bring it";
    EXPECT_EQ(MousePanelWanted, 1) << "the wish is kept for when the mouse is back";
}

// (x, y) on the panel, the angle and power before and after, the weapon after.
struct PanelCase {
    const char* what;
    int x, y;
    int16_t angle, power;
    int16_t expectedAngle, expectedPower;
    uint8_t expectedWeapon;
    int16_t expectedAmmo;
};

class PanelClickTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelClickTest, TheButtonDoesItsJob) {
    const PanelCase& c = GetParam();
    StartRound(AfterSetUp + Click(c.x, c.y));
    MousePanelWanted = 1;
    BattleTurn turn = SetUpRound();
    ASSERT_EQ(MousePanelShown, 1);
    PlayerRecord& player = Players[turn.ActivePlayer];
    player.Men = 60;
    player.Ammo[3] = 2;
    SetAngle(c.angle, false);
    SetPower(c.power, false);
    ShowWeaponPanel(static_cast<uint8_t>(turn.ActivePlayer));  // the box of weapon 3
    PassWithInput(turn);
    EXPECT_EQ(player.Angle, c.expectedAngle);
    EXPECT_EQ(player.Power, c.expectedPower);
    EXPECT_EQ(player.Weapon, c.expectedWeapon);
    EXPECT_EQ(player.Ammo[1], c.expectedAmmo);
}

INSTANTIATE_TEST_SUITE_P(
    ThePanel, PanelClickTest,
    ::testing::Values(PanelCase{"name", 30, 10, 45, 300, 45, 300, 1, 20},
                      PanelCase{"fire", 30, 35, 45, 300, 45, 300, 1, 19},
                      PanelCase{"angle_up", 140, 30, 45, 300, 46, 300, 1, 20},
                      PanelCase{"angle_down", 237, 30, 45, 300, 44, 300, 1, 20},
                      PanelCase{"power_up", 110, 23, 45, 300, 45, 301, 1, 20},
                      PanelCase{"power_down", 110, 43, 45, 300, 45, 299, 1, 20},
                      PanelCase{"mirror", 65, 22, 30, 300, 150, 300, 1, 20},
                      PanelCase{"diagonal", 83, 22, 100, 300, 135, 300, 1, 20},
                      PanelCase{"full_power", 74, 33, 45, 300, 45, 600, 1, 20},
                      PanelCase{"preset_power", 74, 45, 45, 300, 45, 250, 1, 20},
                      PanelCase{"weapon_box", 349, 42, 45, 300, 45, 300, 3, 20},
                      PanelCase{"empty_weapon_box", 387, 42, 45, 300, 45, 300, 1, 20}),
    [](const auto& testInfo) { return std::string(testInfo.param.what); });

// The speaker while a panel button acts: 300 Hz while a weapon box is
// pressed in, the I and W sweeps with no angle tone after them, the tone of
// the requested angle or power for the single steps.
struct PanelToneCase {
    const char* what;
    int x, y;
    std::vector<int> tones;  // what the speaker plays; 0 is off
};

class PanelToneTest : public ::testing::TestWithParam<PanelToneCase> {};

TEST_P(PanelToneTest, TheButtonSoundsItsTone) {
    const PanelToneCase& c = GetParam();
    StartRound(AfterSetUp + Click(c.x, c.y));
    MousePanelWanted = 1;
    BattleTurn turn = SetUpRound();
    PlayerRecord& player = Players[turn.ActivePlayer];
    player.Men = 60;
    player.Ammo[3] = 2;
    SetAngle(30, false);
    SetPower(300, false);
    ShowWeaponPanel(static_cast<uint8_t>(turn.ActivePlayer));
    SoundFx = 1;
    platform::WaitForInput();
    roundtest::watcher->tones.clear();
    PlayTurnPass(turn);
    EXPECT_EQ(roundtest::TonesHeard(), c.tones);
}

INSTANTIATE_TEST_SUITE_P(
    ThePanel, PanelToneTest,
    ::testing::Values(PanelToneCase{"weapon_box", 349, 42, {300, 0}},
                      PanelToneCase{"mirror", 65, 22, roundtest::SweepTones(300, 600, 10)},
                      PanelToneCase{"diagonal", 83, 22, roundtest::SweepTones(600, 300, 5)},
                      PanelToneCase{"angle_up", 140, 30, {441, 0}}, PanelToneCase{"angle_down", 237, 30, {439, 0}},
                      PanelToneCase{"power_up", 110, 23, {401, 0}}, PanelToneCase{"power_down", 110, 43, {399, 0}},
                      PanelToneCase{"full_power", 74, 33, {700, 0}},
                      PanelToneCase{"preset_power", 74, 45, {350, 0}}),
    [](const auto& testInfo) { return std::string(testInfo.param.what); });

TEST(ThePanel, TheRightButtonShowsAndHidesItAndTheWishIsKept) {
    StartRound(AfterSetUp + Click(320, 240, "right") + "wait 100\n" + Click(320, 40, "right"));
    BattleTurn turn = SetUpRound();
    ASSERT_EQ(MousePanelShown, 0);
    PassWithInput(turn);
    EXPECT_EQ(MousePanelShown, 1);
    EXPECT_EQ(MousePanelWanted, 1);
    EXPECT_TRUE(MouseActive) << "the cursor is on over the panel";
    EXPECT_EQ(HotZoneAt(), 0);
    PassWhileHeld(turn);
    PassWithInput(turn);
    EXPECT_EQ(MousePanelShown, 0);
    EXPECT_EQ(MousePanelWanted, 0);
    EXPECT_FALSE(MouseActive);
    EXPECT_EQ(Players[turn.ActivePlayer].Ammo[1], 20) << "right clicks never fire";
}

TEST(HeldButton, OneClickAPauseThenAboutTwentyFiveClicksASecond) {
    // "+" held for one second: a click, 300 ms of pause, then 700 ms of
    // repeats every 40 ms.
    StartRound(AfterSetUp + "mouse 110 23\npress left\nwait 1000\nrelease left\n");
    MousePanelWanted = 1;
    BattleTurn turn = SetUpRound();
    PlayerRecord& player = Players[turn.ActivePlayer];
    platform::WaitForInput();
    ASSERT_TRUE(MouseButtonDown());
    int passes = 0;
    while (MouseButtonDown() && passes < 100000) {
        PlayTurnPass(turn);
        ++passes;
    }
    int clicks = player.Power - PresetPower;
    EXPECT_GE(clicks, 17);
    EXPECT_LE(clicks, 20);
}

TEST(HeldButton, TheRepeatWaitsItsPauseFirst) {
    StartRound(AfterSetUp + "mouse 110 23\npress left\nwait 250\nrelease left\n");
    MousePanelWanted = 1;
    BattleTurn turn = SetUpRound();
    platform::WaitForInput();
    for (int pass = 0; pass < 20 && MouseButtonDown(); ++pass) PlayTurnPass(turn);
    EXPECT_EQ(Players[turn.ActivePlayer].Power, PresetPower + 1) << "one click only";
    EXPECT_FALSE(MouseButtonDown());
}

}  // namespace
