// SPDX-License-Identifier: GPL-2.0-or-later
// The question for a new match and the quit question: their answers by
// Enter, Esc, Tab and clicks, the mouse confined to them and set free again.
#include <gtest/gtest.h>

#include "screens/dialogs_questions.h"
#include "screens_fixture.h"
#include "toolkit/mouse.h"
#include "toolkit/timing.h"

using namespace screenstest;

namespace {

using Questions = ScreensTest;

struct AnswerCase {
    std::string script;
    bool answer;
};

TEST_F(Questions, NewMatchAnswers) {
    const AnswerCase cases[] = {
        {Keys({"Enter"}), true},
        {Keys({"Space"}), true},
        {Keys({"Down", "Enter"}), false},
        {Keys({"Esc", "Enter"}), false},
        {Keys({"Tab", "Enter"}), false},
        {Keys({"Esc", "Up", "Enter"}), true},
        {ClickOn(NewMatchMenu, 1), true},
        {ClickOn(NewMatchMenu, 2), false},
        // The cursor cannot leave the menu: a click far outside lands on its
        // frame's corner, beside the items, and changes nothing.
        {ClickAt(5, 5) + Keys({"Enter"}), true},
        {Keys({"Down"}) + ClickAt(5, 5) + Keys({"Enter"}), false},
    };
    for (const AnswerCase& c : cases) {
        Start(c.script);
        EXPECT_EQ(AskNewMatch(), c.answer) << c.script;
        EXPECT_FALSE(MouseActive);
        EXPECT_EQ(platform::Mouse().maxX, 639);
        EXPECT_EQ(platform::Mouse().maxY, 479);
        // The menu is gone again.
        EXPECT_TRUE(ScreenBlank()) << c.script;
    }
}

TEST_F(Questions, NewMatchWithoutTheMouseIgnoresClicks) {
    Start(ClickOn(NewMatchMenu, 2) + Keys({"Enter"}));
    MouseDisabled = 1;
    EXPECT_TRUE(AskNewMatch());
}

TEST_F(Questions, NewMatchInTheDemonstrationAnswersAtOnce) {
    Start("");
    DemoMode = 1;
    EXPECT_TRUE(AskNewMatch());
    EXPECT_TRUE(ScreenBlank());
}

TEST_F(Questions, NewMatchMenuStandsBelowTheRankings) {
    Start(Keys({"Esc"}));
    EXPECT_THROW(AskNewMatch(), platform::QuitRequested);
    EXPECT_EQ(TextMismatches(NewMatchMenu.ItemX + 20, 390 + 9, "      Maybe tomorrow.", ColourScheme.SelText, 2),
              0);
    // Nothing of it above its frame, where the rankings are.
    EXPECT_EQ(CountColour(0, 0, 639, 289, 0), 640 * 290);
    // While it waits, the cursor cannot leave the menu's frame.
    EXPECT_EQ(platform::Mouse().minX, 30);
    EXPECT_EQ(platform::Mouse().minY, 290);
    EXPECT_EQ(platform::Mouse().maxX, 610);
    EXPECT_EQ(platform::Mouse().maxY, 449);
}

TEST_F(Questions, QuitAnswers) {
    const AnswerCase cases[] = {
        // The highlight starts on "Ooops, wrong key !".
        {Keys({"Enter"}), false},
        {Keys({"Up", "Enter"}), true},
        {Keys({"Esc", "Enter"}), false},
        {Keys({"Up", "Esc", "Enter"}), false},
        {Keys({"Up", "Tab", "Enter"}), false},
        {Keys({"Home", "Space"}), true},
        {ClickOn(QuitMenu, 1), true},
        {ClickOn(QuitMenu, 2), false},
        {Keys({"Up"}) + ClickAt(5, 5) + Keys({"Enter"}), true},
    };
    for (const AnswerCase& c : cases) {
        Start(c.script);
        // Something on the top bar that the question replaces.
        platform::SetFillColour(3);
        platform::FillBar(0, 0, 639, 60);
        EXPECT_EQ(AskQuitGame(), c.answer) << c.script;
        EXPECT_FALSE(MouseActive);
        EXPECT_EQ(platform::Mouse().maxX, 639);
        EXPECT_EQ(platform::Mouse().minY, 0);
        // The top bar is cleared; around it the frame stays.
        EXPECT_EQ(CountColour(4, 4, 635, 54, 0), 632 * 51) << c.script;
        EXPECT_EQ(Pixel(3, 3), 3);
        EXPECT_EQ(Pixel(636, 55), 3);
    }
}

TEST_F(Questions, QuitQuestionOnTheTopBar) {
    Start(Keys({"Up"}));
    EXPECT_THROW(AskQuitGame(), platform::QuitRequested);
    EXPECT_EQ(TextMismatches(31, 26, "Would you like to quit this one game ?", 12), 0);
    // In a sunken frame: dark upper and left edges, light lower and right ones.
    EXPECT_EQ(Pixel(10, 30), ColourScheme.BevelDark);
    EXPECT_EQ(Pixel(200, 6), ColourScheme.BevelDark);
    EXPECT_EQ(Pixel(390, 30), ColourScheme.BevelLight);
    EXPECT_EQ(Pixel(200, 52), ColourScheme.BevelLight);
    // The same text in colour 14 one pixel up and left, beneath it.
    EXPECT_GT(CountColour(30, 25, 31 + 38 * 8, 33, 14), 0);
    EXPECT_EQ(CountColour(20, 20, 29, 35, 14), 0);
    EXPECT_EQ(TextMismatches(QuitMenu.ItemX + 10, 13 + 3, "      I think so.", ColourScheme.SelText), 0);
    EXPECT_EQ(TextMismatches(QuitMenu.ItemX + 10, 31 + 3, "   Ooops, wrong key !", ColourScheme.ItemText), 0);
    // Confined to the menu while it waits.
    EXPECT_EQ(platform::Mouse().minX, 400);
    EXPECT_EQ(platform::Mouse().maxY, 51);
}

TEST_F(Questions, QuitWaitsForTheButtonToBeReleased) {
    int x = QuitMenu.ItemX + 20, y = 20;
    Start("wait 300\nmouse " + std::to_string(x) + " " + std::to_string(y) + "\npress left\nwait 2000\n" +
          "release left\n");
    int32_t start = ClockHundredths();
    EXPECT_TRUE(AskQuitGame());
    EXPECT_FALSE(MouseButtonDown());
    EXPECT_GE(ElapsedHundredths(start, ClockHundredths()), 200);
}

TEST_F(Questions, QuitWaitsForTheButtonWhileAKeyWaits) {
    // The click answers yes; Tab typed while the button is held waits in
    // the buffer, and the release two seconds later must still be seen.
    int x = QuitMenu.ItemX + 20, y = 20;
    Start("wait 300\nmouse " + std::to_string(x) + " " + std::to_string(y) + "\npress left\nwait 100\n" +
          "key Tab\nwait 2000\nrelease left\nwait 60000\n");
    int32_t start = ClockHundredths();
    bool quit = false;
    EXPECT_NO_THROW(quit = AskQuitGame()) << "the wait for the release spun";
    EXPECT_TRUE(quit);
    EXPECT_FALSE(MouseButtonDown());
    EXPECT_GE(ElapsedHundredths(start, ClockHundredths()), 200);
}

}  // namespace
