// SPDX-License-Identifier: GPL-2.0-or-later
// The options page: its items for the settings, every option changed by key
// and by click, Tab, Esc, the answer tones and the start of a match.
#include <gtest/gtest.h>

#include <cstring>

#include "core/credits.h"
#include "core/format.h"
#include "screens/setup_options.h"
#include "screens_fixture.h"
#include "toolkit/mouse.h"
#include "toolkit/timing.h"

using namespace screenstest;

namespace {

using OptionsPage = ScreensTest;

// Items count from 1, so index 0 is only a filler here. The values of options 1 to 9 are
// right-aligned to end in column 27, whatever their length.
TEST_F(OptionsPage, ItemsShowTheDefaults) {
    BuildOptionItems();
    const char* expected[11] = {
        "",
        "SoundFX                 Yes",
        "Flight SoundFX           No",
        "Reflecting Walls        RND",
        "Show Trace              Yes",
        "Use your Mouse          Yes",
        "Computer Error Rate    10 %",
        "Money from Start : $      0",
        "Games per Match          10",
        "Number of Players         2",
        "       Go for it !",
    };
    ASSERT_EQ(OptionsMenu.Count, 10);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(OptionsMenu.Items[k], expected[k]) << k;
    EXPECT_EQ(OptionsMenu.Title, "BoomVale V2.07");
}

// ReflectingWalls has three values: 0 shows "No", 1 "RND" and 2 "Yes". MouseDisabled is stored the
// other way round from its label, so 1 shows "No".
TEST_F(OptionsPage, ItemsFollowTheSettings) {
    SoundFx = 0;
    FlightSoundFx = 1;
    ReflectingWalls = 2;
    ShowTrace = 0;
    MouseDisabled = 1;
    ErrorRate = 99.5;  // rounds half away from zero
    StartMoney = 100000;
    GamesPerMatch = 50;
    PlayerCount = 10;
    BuildOptionItems();
    EXPECT_EQ(OptionsMenu.Items[1], "SoundFX                  No");
    EXPECT_EQ(OptionsMenu.Items[2], "Flight SoundFX          Yes");
    EXPECT_EQ(OptionsMenu.Items[3], "Reflecting Walls        Yes");
    EXPECT_EQ(OptionsMenu.Items[4], "Show Trace               No");
    EXPECT_EQ(OptionsMenu.Items[5], "Use your Mouse           No");
    EXPECT_EQ(OptionsMenu.Items[6], "Computer Error Rate   100 %");
    EXPECT_EQ(OptionsMenu.Items[7], "Money from Start : $ 100000");
    EXPECT_EQ(OptionsMenu.Items[8], "Games per Match          50");
    EXPECT_EQ(OptionsMenu.Items[9], "Number of Players        10");
    ReflectingWalls = 0;
    BuildOptionItems();
    EXPECT_EQ(OptionsMenu.Items[3], "Reflecting Walls         No");
}

// The screen is filled with colour 5 first, so that every pixel the refresh clears shows up as 0.
// The cleared area runs from right - 120 to right - 3, which is 118 pixels, and leaves 4 rows free
// at the top and bottom of the button; the four single pixels lie just outside each side.
TEST_F(OptionsPage, RefreshClearsOnlyTheValueAreaOfTheButton) {
    platform::SetFillColour(5);
    platform::FillBar(0, 0, 639, 479);
    RefreshOption(3);
    int right = OptionsMenu.ItemX + OptionsMenu.ItemW;
    int top = ItemTop(OptionsMenu, 3);
    int w = 118, h = OptionsMenu.ItemH - 8;
    EXPECT_EQ(CountColour(right - 120, top + 4, right - 3, top + OptionsMenu.ItemH - 5, 0), w * h);
    EXPECT_EQ(Pixel(right - 121, top + 10), 5);
    EXPECT_EQ(Pixel(right - 2, top + 10), 5);
    EXPECT_EQ(Pixel(right - 50, top + 3), 5);
    EXPECT_EQ(Pixel(right - 50, top + OptionsMenu.ItemH - 4), 5);
    // The last item stands apart at the bottom.
    RefreshOption(10);
    EXPECT_EQ(Pixel(right - 50, OptionsMenu.LastItemY + 10), 0);
    // Nothing to clear for Tab and Esc.
    platform::SetFillColour(5);
    platform::FillBar(0, 0, 639, 479);
    RefreshOption(0);
    RefreshOption(255);
    EXPECT_EQ(CountColour(0, 0, 639, 479, 5), 640 * 480);
}

// The setting's name only labels a failure; the variable itself is reached through SettingOf by
// the option number.
struct ToggleCase {
    int option;
    const char* setting;
};

const ToggleCase Toggles[] = {{1, "SoundFx"}, {2, "FlightSoundFx"}, {3, "ReflectingWalls"},
                              {4, "ShowTrace"}, {5, "MouseDisabled"}};

int SettingOf(int option) {
    switch (option) {
    case 1: return SoundFx;
    case 2: return FlightSoundFx;
    case 3: return ReflectingWalls;
    case 4: return ShowTrace;
    default: return MouseDisabled;
    }
}

// The walls step through 0, 1, 2 and back to 0: from the default 1 one change gives (1 + 1) % 3 =
// 2. The other settings flip between 0 and 1.
int ToggledValue(int option, int before) { return option == 3 ? (before + 1) % 3 : 1 - before; }

TEST_F(OptionsPage, EnterChangesEachOptionAndShowsIt) {
    for (const ToggleCase& c : Toggles) {
        // Home goes to option 1 and each Down one further, so option 3 takes Home and two Downs.
        // Enter then changes the option and Esc leaves the page; without the Esc the page would go
        // on waiting for input.
        Start(GoToOption(c.option) + Keys({"Enter", "Esc"}));
        // Read after Start, which puts the settings back to their defaults, so that a change from
        // the round before does not count.
        int before = SettingOf(c.option);
        RunOptionsPage();
        EXPECT_EQ(SettingOf(c.option), ToggledValue(c.option, before)) << c.setting;
        EXPECT_EQ(QuitMatch, 1);
        // The button shows the new value (drawn normal again after Esc).
        BuildOptionItems();
        int top = ItemTop(OptionsMenu, c.option);
        EXPECT_EQ(TextMismatches(60, top + 9, OptionsMenu.Items[c.option], ColourScheme.ItemText, 2), 0)
            << c.setting;
    }
}

TEST_F(OptionsPage, SpaceAndClickChangeAnOptionToo) {
    Start(GoToOption(4) + Keys({"Space", "Esc"}));
    RunOptionsPage();
    EXPECT_EQ(ShowTrace, 0);
    for (const ToggleCase& c : Toggles) {
        Start(ClickOn(OptionsMenu, c.option) + "wait 400\n" + Keys({"Esc"}));
        int before = SettingOf(c.option);
        RunOptionsPage();
        EXPECT_EQ(SettingOf(c.option), ToggledValue(c.option, before)) << c.setting;
    }
}

// All values but FlightSoundFx are the defaults that Start sets, so a change that spills over into
// a neighbouring option shows here.
TEST_F(OptionsPage, OnlyTheChosenOptionChanges) {
    Start(GoToOption(2) + Keys({"Enter", "Esc"}));
    RunOptionsPage();
    EXPECT_EQ(FlightSoundFx, 1);
    EXPECT_EQ(SoundFx, 1);
    EXPECT_EQ(ReflectingWalls, 1);
    EXPECT_EQ(ShowTrace, 1);
    EXPECT_EQ(MouseDisabled, 0);
    EXPECT_EQ(PlayerCount, 2);
}

TEST_F(OptionsPage, ThreeChoicesOfTheWallsComeBackToNo) {
    ReflectingWalls = 0;
    Start(GoToOption(3) + Keys({"Enter", "Enter", "Enter", "Esc"}));
    // This has to follow Start, whose reset puts the walls back to 1. From 0, three changes end at
    // 0 again, one at 1 and two at 2.
    ReflectingWalls = 0;
    RunOptionsPage();
    EXPECT_EQ(ReflectingWalls, 0);
    Start(GoToOption(3) + Keys({"Enter", "Esc"}));
    ReflectingWalls = 0;
    RunOptionsPage();
    EXPECT_EQ(ReflectingWalls, 1);
    Start(GoToOption(3) + Keys({"Enter", "Enter", "Esc"}));
    ReflectingWalls = 0;
    RunOptionsPage();
    EXPECT_EQ(ReflectingWalls, 2);
}

// Two changes switch the mouse off and on again, one leaves it off. MouseActive must follow at
// once, and RunOptionsPage leaves the cursor as it is on return; after RunSetup it is off.
TEST_F(OptionsPage, TheMouseOptionSwitchesTheCursor) {
    Start(GoToOption(5) + Keys({"Enter", "Enter", "Esc"}));
    RunOptionsPage();
    EXPECT_EQ(MouseDisabled, 0);
    EXPECT_TRUE(MouseActive);
    Start(GoToOption(5) + Keys({"Enter", "Esc"}));
    RunOptionsPage();
    EXPECT_EQ(MouseDisabled, 1);
    EXPECT_FALSE(MouseActive);
}

TEST_F(OptionsPage, StartsOnGoForItWithTheMouseOnUnlessDisabled) {
    Start(Keys({"Esc"}));
    RunOptionsPage();
    EXPECT_TRUE(MouseActive);
    // The cursor glided to "Go for it !".
    EXPECT_EQ(MouseX(), OptionsMenu.ItemX + OptionsMenu.ItemW / 2);
    EXPECT_EQ(MouseY(), OptionsMenu.LastItemY + OptionsMenu.ItemH / 2);
    // The credit line stands centred in the gap above "Go for it !".
    int creditX = OptionsMenu.ItemX + (OptionsMenu.ItemW - (12 + 8 * static_cast<int>(std::strlen(CreditLine)))) / 2;
    // The text begins 12 pixels right of creditX, and the whole line is 12 pixels plus 8 for each
    // character wide. The next check finds something drawn in the same colour in the first pixels,
    // before the text.
    EXPECT_EQ(TextMismatches(creditX + 12, 414, CreditLine, ColourScheme.BevelLight), 0);
    EXPECT_GT(CountColour(creditX, 414, creditX + 8, 422, ColourScheme.BevelLight), 0);

    Start(Keys({"Enter"}));
    MouseDisabled = 1;
    QuitMatch = 1;
    RunOptionsPage();
    EXPECT_FALSE(MouseActive);
    // Enter on the first highlight goes on; the earlier Esc is forgotten.
    EXPECT_EQ(QuitMatch, 0);
}

TEST_F(OptionsPage, TabMovesTheHighlightToTheFirstOptionAndChangesNothing) {
    Start(Keys({"Tab", "Enter", "Esc"}));
    RunOptionsPage();
    // Tab left the highlight on option 1, so Enter switched the sound off.
    EXPECT_EQ(SoundFx, 0);
    EXPECT_EQ(FlightSoundFx, 0);
    // The counter-check: Tab alone leaves the sound on, so in the first run it was the Enter that
    // switched it off.
    Start(Keys({"Tab", "Esc"}));
    RunOptionsPage();
    EXPECT_EQ(SoundFx, 1);
}

// Home and Down sound nothing, or there would be more than three pairs. SpeakerEvents ends the
// machine before it reads the log, so it comes after everything else.
TEST_F(OptionsPage, ChangesAnswerWithATone) {
    Start(GoToOption(2) + Keys({"Enter", "Tab", "Esc"}));
    RunOptionsPage();
    std::vector<std::string> events = SpeakerEvents();
    // Option 2, Tab and Esc each sound 400 Hz and stop it again.
    std::vector<std::string> expected = {"400", "off", "400", "off", "400", "off"};
    EXPECT_EQ(events, expected);
}

TEST_F(OptionsPage, NoToneWithoutSound) {
    Start(GoToOption(2) + Keys({"Enter", "Esc"}));
    SoundFx = 0;
    RunOptionsPage();
    // Switching the speaker off may still be logged; what must not appear is a frequency.
    for (const std::string& e : SpeakerEvents()) EXPECT_EQ(e, "off");
}

// RunSetup is the whole setup, of which RunOptionsPage is the first page. Esc there must end it
// before the names are asked and the settings file is written.
TEST_F(OptionsPage, EscEndsTheMatchWithoutTheNamesPageOrSaving) {
    Start(Keys({"Esc"}));
    RunSetup();
    EXPECT_EQ(QuitMatch, 1);
    EXPECT_FALSE(FileExists("Boomvale.ini"));
    EXPECT_FALSE(MouseActive);
    // The page is cleared to the background.
    EXPECT_TRUE(ScreenBlank());
}

TEST_F(OptionsPage, SetupMeasuresTheMachine) {
    Start(Keys({"Esc"}));
    // A measured factor is not negative, so -1 would remain visible if RunSetup skipped the
    // measurement.
    SpeedFactor = -1;
    RunSetup();
    EXPECT_EQ(SpeedFactor, Calibrate() / 100);
    // The demonstration measures it too before it sets up its players.
    Start("");
    DemoMode = 1;
    SpeedFactor = -1;
    RunSetup();
    EXPECT_EQ(SpeedFactor, NominalSpeedFactor);
}

}  // namespace
