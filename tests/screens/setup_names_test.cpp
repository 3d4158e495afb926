// SPDX-License-Identifier: GPL-2.0-or-later
// The names page: typing, Backspace, the length of 15, the choice of human
// or computer, the match reset, the settings saved; and the demonstration.
#include <gtest/gtest.h>

#include "core/format.h"
#include "core/settings_file.h"
#include "screens/setup_names.h"
#include "screens/setup_options.h"
#include "screens_fixture.h"
#include "toolkit/mouse.h"

using namespace screenstest;

namespace {

using NamesPage = ScreensTest;

const std::string Mark(1, ComputerMark);

// "Go for it !" is highlighted when the options page opens.
const std::string GoForIt = Keys({"Enter"});
// A player asked human or computer: Enter takes the highlighted answer.
const std::string TakeAnswer = Keys({"Enter"});

std::string TypeName(const std::string& text) { return "text " + text + "\n" + Keys({"Enter"}); }

TEST_F(NamesPage, TypedNamesAndTheMatchReset) {
    Start(GoForIt + TakeAnswer + TypeName("Alice") + TakeAnswer + TypeName("Bob"));
    StartMoney = 7000;
    Players[1].Ammo[5] = 3;
    Players[1].Wins = 4;
    Players[1].Men = 12;
    Players[3].Name = "Untouched";
    Players[3].Wins = 9;
    RunSetup();
    EXPECT_EQ(Players[1].Name, "Alice");
    EXPECT_EQ(Players[2].Name, "Bob");
    for (int i = 1; i <= 2; ++i) {
        const PlayerRecord& p = Players[i];
        EXPECT_EQ(p.Human, 1);
        EXPECT_EQ(p.Money, 7000);
        EXPECT_EQ(p.Power, PresetPower);
        EXPECT_EQ(p.Angle, 45);
        EXPECT_EQ(p.Wins, 0);
        EXPECT_EQ(p.Points, 0);
        EXPECT_EQ(p.Men, 100);
        EXPECT_EQ(p.Weapon, 1);
        EXPECT_EQ(p.Ammo[1], 20);
        for (int w = 2; w <= ItemCount; ++w) EXPECT_EQ(p.Ammo[w], 0) << w;
    }
    // Records above the player count keep what they hold.
    EXPECT_EQ(Players[3].Name, "Untouched");
    EXPECT_EQ(Players[3].Wins, 9);
    EXPECT_EQ(QuitMatch, 0);
    EXPECT_FALSE(MouseActive);
    EXPECT_TRUE(FileExists("Boomvale.ini"));
}

TEST_F(NamesPage, SavedSettingsHoldTheNames) {
    Start(GoForIt + TakeAnswer + TypeName("Alice") + TakeAnswer + TypeName("Bob"));
    RunSetup();
    Players[1].Name = "x";
    Players[2].Name = "y";
    LoadSettings();
    EXPECT_EQ(Players[1].Name, "Alice");
    EXPECT_EQ(Players[2].Name, "Bob");
}

struct TypingCase {
    const char* script;
    const char* name;
};

const TypingCase Typing[] = {
    {"text Abc\nkey Backspace\ntext d\nkey Enter\n", "Abd"},
    {"key Backspace\nkey Backspace\ntext Z\nkey Enter\n", "Z"},
    // A sixteenth character replaces the fifteenth.
    {"text ABCDEFGHIJKLMNOP\nkey Enter\n", "ABCDEFGHIJKLMNP"},
    {"text ABCDEFGHIJKLMNOPQRS\nkey Enter\n", "ABCDEFGHIJKLMNS"},
    // Cursor and function keys are no characters.
    {"text Al\nkey Left\nkey F1\nkey Up\nkey Tab\nkey Esc\ntext x\nkey Enter\n", "Alx"},
    {"text A B\nkey Enter\n", "A B"},
    // An empty name becomes "Player" and the number in two places.
    {"key Enter\n", "Player 1"},
    {"text Q\nkey Backspace\nkey Enter\n", "Player 1"},
};

TEST_F(NamesPage, Typing) {
    for (const TypingCase& c : Typing) {
        Start(GoForIt + TakeAnswer + c.script + TakeAnswer + TypeName("Second"));
        RunSetup();
        EXPECT_EQ(Players[1].Name, c.name) << c.script;
        EXPECT_EQ(Players[2].Name, "Second");
    }
}

TEST_F(NamesPage, TheNameIsDrawnInThePlayersColour) {
    Start(GoForIt + TakeAnswer + TypeName("Alice") + TakeAnswer + "text Bo\n");
    EXPECT_THROW(RunSetup(), platform::QuitRequested);
    // Player 1 done: no cursor; player 2 still typing: with it.
    EXPECT_EQ(TextMismatches(120, 90, "Alice", 1, 2), 0);
    // Its shadow shows below and right of the letters.
    EXPECT_GT(CountColour(120, 90, 120 + 5 * 16, 106, 14), 0);
    EXPECT_EQ(CountColour(120 + 5 * 16, 90, 120 + 6 * 16 - 1, 105, 1), 0);
    EXPECT_EQ(TextMismatches(120, 125, "Bo_", 2, 2), 0);
}

TEST_F(NamesPage, PageLayoutAndTheRowMarker) {
    // Player 1 done, player 2 still typing when the script ends.
    Start(GoForIt + TakeAnswer + TypeName("Al") + TakeAnswer + "text B\n");
    PlayerCount = 3;
    EXPECT_THROW(RunSetup(), platform::QuitRequested);
    EXPECT_EQ(TextMismatches(180, 20, "The names please", 1, 2), 0);
    // Its shadow one pixel right and down.
    EXPECT_GT(CountColour(181, 21, 180 + 16 * 16, 37, 14), 0);
    EXPECT_EQ(CountColour(150, 18, 179, 40, 14), 0);
    // The raised page, the sunken field and the raised panel of the names:
    // light upper and left edges for raised, dark for sunken.
    const int light = ColourScheme.BevelLight, dark = ColourScheme.BevelDark;
    const int edges[][3] = {{0, 240, light},  {3, 240, light},  {639, 240, dark}, {320, 479, dark},
                            {20, 240, dark},  {23, 240, dark},  {619, 240, light}, {320, 460, light},
                            {50, 240, light}, {400, 240, dark}, {200, 70, light}, {200, 440, dark}};
    for (const auto& e : edges) EXPECT_EQ(Pixel(e[0], e[1]), e[2]) << e[0] << "," << e[1];
    EXPECT_NE(Pixel(51, 240), light);
    // Every row's number in the player's colour, also before he is asked.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(TextMismatches(60, 35 * i + 55, FormatInt(i, 3), i, 2), 0) << i;
    // The marker of the row being asked: its shadow, then the arrow two pixels up and left.
    EXPECT_EQ(TextMismatches(68, 35 * 2 + 53, "\x1A", 6, 2), 0);
    EXPECT_GT(CountColour(70, 35 * 2 + 55, 85, 35 * 2 + 70, 14), 0);
    // Row 1's marker is erased; row 3 has none yet.
    for (int i : {1, 3}) {
        EXPECT_EQ(CountColour(66, 35 * i + 51, 91, 35 * i + 71, 6), 0) << i;
        EXPECT_EQ(CountColour(66, 35 * i + 51, 91, 35 * i + 71, 14), 0) << i;
    }
}

TEST_F(NamesPage, AClickEndsTheTyping) {
    Start(GoForIt + TakeAnswer + "text Ann\n" + ClickAt(200, 300) + "wait 500\n" + TakeAnswer + TypeName("B"));
    RunSetup();
    EXPECT_EQ(Players[1].Name, "Ann");
    EXPECT_EQ(Players[2].Name, "B");
}

TEST_F(NamesPage, PersonalityKeptOrChanged) {
    Players[1].Name = Mark + "Rook";
    Players[2].Name = Mark + "Pudge";
    // Player 1 starts on " Computer" and on "Rook": Down takes "Vexor".
    // Player 2 takes " Human" and starts with an empty name.
    Start(GoForIt + TakeAnswer + Keys({"Down", "Enter"}) + Keys({"Up", "Enter"}) + TypeName("Kim"));
    Players[1].Name = Mark + "Rook";
    Players[2].Name = Mark + "Pudge";
    RunSetup();
    EXPECT_EQ(Players[1].Name, Mark + "Vexor");
    EXPECT_EQ(Players[1].Human, 0);
    EXPECT_EQ(Players[2].Name, "Kim");
    EXPECT_EQ(Players[2].Human, 1);
}

TEST_F(NamesPage, HumanMadeComputerStartsOnTheFirstPersonality) {
    Start(GoForIt + Keys({"Down", "Enter", "Enter"}) + Keys({"Down", "Enter", "End", "Enter"}));
    Players[1].Name = "Alice";
    Players[2].Name = "Bob";
    RunSetup();
    EXPECT_EQ(Players[1].Name, Mark + "Obliterant");
    EXPECT_EQ(Players[1].Human, 0);
    EXPECT_EQ(Players[2].Name, Mark + "Pudge");
    EXPECT_EQ(Players[2].Human, 0);
}

TEST_F(NamesPage, EscInTheMenusOnlyMovesToTheLastAnswer) {
    // Esc in the question moves to " Computer"; Esc in the personalities to "Pudge".
    Start(GoForIt + Keys({"Esc", "Enter", "Esc", "Enter"}) + TakeAnswer + TypeName("B"));
    RunSetup();
    EXPECT_EQ(Players[1].Name, Mark + "Pudge");
    EXPECT_EQ(Players[2].Name, "B");
}

TEST_F(NamesPage, MenusOfThePage) {
    SetUpHumanMenu(3);
    EXPECT_EQ(HumanMenu.Title, "Player Nr. 3");
    EXPECT_EQ(HumanMenu.Items[1], " Human");
    EXPECT_EQ(HumanMenu.Items[2], " Computer");
    SetUpHumanMenu(10);
    EXPECT_EQ(HumanMenu.Title, "Player Nr.10");
    SetUpComputerMenu();
    EXPECT_EQ(ComputerMenu.Title, "Computerplayer");
    const char* names[] = {"Obliterant", "Parabolo", "Rook", "Vexor", "Pudge"};
    for (int q = 1; q <= 5; ++q) {
        EXPECT_EQ(ComputerMenu.Items[q], Mark + names[q - 1]);
        EXPECT_EQ(PersonalityIndex(Mark + names[q - 1]), q);
    }
    EXPECT_EQ(ComputerMenu.LastItemY, 395);
    EXPECT_EQ(PersonalityIndex("Rook"), 0);
    EXPECT_EQ(PersonalityIndex(Mark + "rook"), 0);
}

TEST_F(NamesPage, TenPlayersEachGetAskedAndAToneAfterEach) {
    std::string script = GoForIt;
    for (int i = 1; i <= 10; ++i) script += TakeAnswer + TypeName("P" + std::to_string(i));
    Start(script);
    PlayerCount = 10;
    RunSetup();
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(Players[i].Name, "P" + std::to_string(i));
    auto timeline = SpeakerTimeline();
    int tones = 0;
    for (size_t k = 0; k + 1 < timeline.size(); ++k) {
        if (timeline[k].second == "400" && timeline[k + 1].second == "off") {
            ++tones;
            EXPECT_EQ(timeline[k + 1].first - timeline[k].first, 20);
        }
    }
    // One for "Go for it !" (none: option 10 sounds nothing), ten for the names.
    EXPECT_EQ(tones, 10);
}

TEST_F(NamesPage, DemonstrationSetsUpTenComputerPlayersAndDrawsNothing) {
    Start("");
    DemoMode = 1;
    StartMoney = 5000;
    QuitMatch = 1;
    RunSetup();
    const char* names[] = {"Obliterant", "Parabolo", "Rook", "Vexor", "Pudge"};
    EXPECT_EQ(PlayerCount, 10);
    for (int i = 1; i <= 10; ++i) {
        const PlayerRecord& p = Players[i];
        EXPECT_EQ(p.Name, Mark + names[(i - 1) / 2]) << i;
        EXPECT_EQ(p.Human, 0);
        EXPECT_EQ(p.Money, MaxStartMoney);
        EXPECT_EQ(p.Men, 100);
        EXPECT_EQ(p.Ammo[1], 20);
        EXPECT_EQ(p.Angle, 45);
    }
    EXPECT_TRUE(ScreenBlank());
    EXPECT_FALSE(FileExists("Boomvale.ini"));
    // The demonstration's own quit request survives.
    EXPECT_EQ(QuitMatch, 1);
}

}  // namespace
