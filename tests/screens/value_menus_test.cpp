// SPDX-License-Identifier: GPL-2.0-or-later
// The value menus of options 6 to 9: their items, steps and limits, the
// clamp of a huge error rate, the tones, and a whole run by keys.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "screens/setup_options.h"
#include "screens/value_menus.h"
#include "screens_fixture.h"
#include "toolkit/mouse.h"

using namespace screenstest;

namespace {

using ValueMenus = ScreensTest;

TEST_F(ValueMenus, ItemsAndFrames) {
    struct Case {
        int option;
        const char* title;
        const char* items[6];
        uint16_t frame[4];
    };
    const Case cases[] = {
        {6, "Error Rate", {"", "100 %", "  \x18", "  \x19", "  0 %", " Yo!"}, {512, 155, 121, 130}},
        {7, "$-Money-$", {"", "$ 100000", "    \x18", "    \x19", "$      0", "   Yo!"}, {515, 195, 115, 130}},
        {8, "Games", {"", " 50", "  \x18", "  \x19", "  1", " Yo!"}, {520, 235, 100, 130}},
        {9, "Players", {"", " 10", "  \x18", "  \x19", "  2", " Yo!"}, {520, 275, 100, 130}},
    };
    for (const Case& c : cases) {
        SetUpValueMenu(static_cast<uint8_t>(c.option));
        EXPECT_EQ(ValueMenu.Title, c.title);
        ASSERT_EQ(ValueMenu.Count, 5);
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(ValueMenu.Items[i], c.items[i]) << c.option << " " << i;
        EXPECT_EQ(ValueMenu.FrameX, c.frame[0]);
        EXPECT_EQ(ValueMenu.FrameY, c.frame[1]);
        EXPECT_EQ(ValueMenu.FrameW, c.frame[2]);
        EXPECT_EQ(ValueMenu.FrameH, c.frame[3]);
        EXPECT_EQ(ValueMenu.ItemPitch, 15);
        EXPECT_EQ(ValueMenu.ItemH, 12);
        EXPECT_EQ(MenuTextSize(ValueMenu), 1);
    }
}

// Only options 6 to 9 have a value menu: any other number leaves the menu
// as it was, and running it draws nothing and reads no key.
TEST_F(ValueMenus, OtherOptionsHaveNone) {
    Start(Keys({"Enter"}));
    SetUpValueMenu(OptionErrorRate);
    for (int option : {0, 1, int{OptionUseMouse}, int{OptionGo}, 11, 255}) {
        SetUpValueMenu(static_cast<uint8_t>(option));
        EXPECT_EQ(ValueMenu.Title, "Error Rate") << option;
        EXPECT_EQ(ValueMenu.FrameX, 512) << option;
        EXPECT_EQ(ValueMenu.Items[1], "100 %") << option;
        RunValueMenu(static_cast<uint8_t>(option));
        EXPECT_TRUE(ScreenBlank()) << option;
        EXPECT_TRUE(platform::KeyWaiting()) << option;
    }
}

struct IntStep {
    int option;
    int32_t before;
    int item;
    int32_t after;
};

const IntStep IntSteps[] = {
    // Money: straight to the ends, steps of 1000 that stop at them.
    {7, 5000, 1, 100000}, {7, 5000, 2, 6000}, {7, 5000, 3, 4000}, {7, 5000, 4, 0},
    {7, 99500, 2, 100000}, {7, 100000, 2, 100000}, {7, 500, 3, 0}, {7, 0, 3, 0},
    // Games per match: 1 to 50, also from the out-of-range values of a file.
    {8, 10, 1, 50}, {8, 10, 2, 11}, {8, 10, 3, 9}, {8, 10, 4, 1},
    {8, 50, 2, 50}, {8, 1, 3, 1}, {8, 0, 3, 1}, {8, 255, 2, 50}, {8, 0, 2, 1},
    // Players: 2 to 10.
    {9, 5, 1, 10}, {9, 5, 2, 6}, {9, 5, 3, 4}, {9, 5, 4, 2}, {9, 10, 2, 10}, {9, 2, 3, 2},
};

int32_t ValueOf(int option) {
    if (option == 7) return StartMoney;
    if (option == 8) return GamesPerMatch;
    return PlayerCount;
}

void SetValue(int option, int32_t v) {
    if (option == 7) StartMoney = v;
    if (option == 8) GamesPerMatch = static_cast<uint8_t>(v);
    if (option == 9) PlayerCount = static_cast<uint8_t>(v);
}

TEST_F(ValueMenus, StepsAndLimits) {
    for (const IntStep& s : IntSteps) {
        SetValue(s.option, s.before);
        StepOptionValue(static_cast<uint8_t>(s.option), static_cast<uint8_t>(s.item));
        EXPECT_EQ(ValueOf(s.option), s.after) << "option " << s.option << " from " << s.before << " item " << s.item;
    }
}

TEST_F(ValueMenus, MoneyClimbsInThousandsToTheMaximum) {
    StartMoney = 0;
    int steps = 0;
    while (StartMoney < MaxStartMoney && steps < 1000) {
        StepOptionValue(7, 2);
        ++steps;
        EXPECT_EQ(StartMoney % 1000, 0);
    }
    EXPECT_EQ(steps, 100);
    StepOptionValue(7, 2);
    EXPECT_EQ(StartMoney, MaxStartMoney);
}

struct RealStep {
    double before;
    int item;
    double after;
};

const RealStep ErrorSteps[] = {
    {10.0, 1, 100.0}, {10.0, 2, 11.0}, {10.0, 3, 9.0}, {10.0, 4, 0.0},
    {99.5, 2, 100.0}, {100.0, 2, 100.0}, {0.4, 3, 0.0}, {0.0, 3, 0.0},
    // Kept to one decimal.
    {12.34, 3, 11.3}, {12.36, 2, 13.4}, {150.0, 3, 149.0},
};

TEST_F(ValueMenus, ErrorRateMovesByOnePointWithOneDecimal) {
    for (const RealStep& s : ErrorSteps) {
        ErrorRate = s.before;
        StepOptionValue(6, static_cast<uint8_t>(s.item));
        EXPECT_DOUBLE_EQ(ErrorRate, s.after) << s.before << " item " << s.item;
    }
}

TEST_F(ValueMenus, AHugeErrorRateStepsWithoutOverflow) {
    const double huge[] = {99999999999.0, 2147483647.0, 1e300, -99999999999.0};
    for (double rate : huge) {
        ErrorRate = rate;
        StepOptionValue(6, 2);
        EXPECT_LE(ErrorRate, 100.0) << rate;
        ErrorRate = rate;
        StepOptionValue(6, 3);
        EXPECT_TRUE(std::isfinite(ErrorRate));
        EXPECT_GE(ErrorRate, 0.0) << rate;
        if (rate > 0) {
            EXPECT_LE(ErrorRate, rate) << rate;
        }
        // Its item and its tone stay defined too.
        ErrorRate = rate;
        BuildOptionItems();
        EXPECT_EQ(OptionsMenu.Items[6].substr(0, 22), "Computer Error Rate   ");
        EXPECT_LE(ValueToneHz(6), 65535u);
    }
    // Step by step down from the huge value, the rate keeps falling.
    ErrorRate = 99999999999.0;
    StepOptionValue(6, 3);
    double first = ErrorRate;
    StepOptionValue(6, 3);
    EXPECT_LT(ErrorRate, first);
}

TEST_F(ValueMenus, TonesFollowTheNewValue) {
    ErrorRate = 10.0;
    EXPECT_EQ(ValueToneHz(6), 250u);
    ErrorRate = 12.5;  // rounds to 13
    EXPECT_EQ(ValueToneHz(6), 265u);
    StartMoney = 25000;
    EXPECT_EQ(ValueToneHz(7), 450u);
    StartMoney = 99;
    EXPECT_EQ(ValueToneHz(7), 200u);
    GamesPerMatch = 10;
    EXPECT_EQ(ValueToneHz(8), 400u);
    PlayerCount = 4;
    EXPECT_EQ(ValueToneHz(9), 380u);
}

TEST_F(ValueMenus, PlayersByKeys) {
    // Down one (3 -> 2 stays at the minimum 2), up one, up once more, the
    // maximum; Esc brings the highlight to the way out, Enter takes it.
    Start(GoToOption(9) + Keys({"Enter", "Up", "Up", "Enter", "Up", "Enter", "Enter", "Up", "Enter",
                                "Esc", "Enter", "Esc"}));
    RunOptionsPage();
    EXPECT_EQ(PlayerCount, 10);
    EXPECT_EQ(QuitMatch, 1);
    std::vector<std::string> events = SpeakerEvents();
    // 2 (down from 2), 3, 4, 10 players.
    std::vector<std::string> expected = {"340", "off", "360", "off", "380", "off", "500", "off",
                                         "off", "400", "off"};
    EXPECT_EQ(events, expected);
}

TEST_F(ValueMenus, MoneyByKeysAndTheOptionShowsIt) {
    Start(GoToOption(7) + Keys({"Enter", "Up", "Up", "Up", "Up", "Enter", "Down", "Down", "Enter", "Tab",
                                "Enter", "Esc"}));
    RunOptionsPage();
    EXPECT_EQ(StartMoney, 99000);
    int top = ItemTop(OptionsMenu, 7);
    EXPECT_EQ(TextMismatches(60, top + 9, "Money from Start : $  99000", ColourScheme.ItemText, 2), 0);
    // The value menu is gone again.
    EXPECT_EQ(CountColour(515, 195, 630, 325, 0), 116 * 131);
}

TEST_F(ValueMenus, TheCursorStaysOnTheValueMenuWhileTheOptionIsRedrawn) {
    // A step down, then the script ends while the menu waits again.
    Start(GoToOption(8) + Keys({"Enter", "Up", "Up", "Enter"}));
    EXPECT_THROW(RunOptionsPage(), platform::QuitRequested);
    EXPECT_EQ(GamesPerMatch, 9);
    SetUpValueMenu(8);
    EXPECT_EQ(MouseX(), ValueMenu.ItemX + ValueMenu.ItemW / 2);
    EXPECT_EQ(MouseY(), ItemTop(ValueMenu, 3) + ValueMenu.ItemH / 2);
    // The option's button shows the new value.
    EXPECT_EQ(TextMismatches(60, ItemTop(OptionsMenu, 8) + 9, "Games per Match           9", ColourScheme.SelText, 2),
              0);
}

TEST_F(ValueMenus, GamesByClicks) {
    SetUpValueMenu(8);
    Start(GoToOption(8) + Keys({"Enter"}) + ClickOn(ValueMenu, 4) + "wait 400\n" + ClickOn(ValueMenu, 2) +
          "wait 400\n" + ClickOn(ValueMenu, 2) + "wait 400\n" + ClickOn(ValueMenu, 5) + "wait 400\n" +
          Keys({"Esc"}));
    RunOptionsPage();
    EXPECT_EQ(GamesPerMatch, 3);
}

TEST_F(ValueMenus, ErrorRateByKeysFromAHugeValue) {
    Start(GoToOption(6) + Keys({"Enter", "Up", "Up", "Enter", "Tab", "Enter", "Esc"}));
    ErrorRate = 99999999999.0;
    RunOptionsPage();
    EXPECT_TRUE(std::isfinite(ErrorRate));
    EXPECT_LT(ErrorRate, 99999999999.0);
}

}  // namespace
