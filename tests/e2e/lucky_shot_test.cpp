// SPDX-License-Identifier: GPL-2.0-or-later
// A lucky shot through the headless contract: a human's grenade destroys the
// other tank, the shot takes its place in a table read from the score file,
// the table is shown with the new name, and the file written at the end
// holds the whole new table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "run_boomvale.h"
#include "support/fixture.h"
#include "support/pictures.h"

namespace {

// One record of the score file: the name's length, 15 bytes of name, the
// score as a little-endian 32-bit number.
std::string Record(const std::string& name, int32_t score) {
    std::string record(20, '\0');
    record[0] = static_cast<char>(name.size());
    record.replace(1, name.size(), name);
    auto bits = static_cast<uint32_t>(score);
    for (int i = 0; i < 4; ++i) record[static_cast<size_t>(16 + i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return record;
}

// Two humans named A and B, one game, sound off.
const char* const TwoHumans =
    "\r\nSoundFX No\r\n\r\n\r\n\r\n\r\n\r\nGames per Match 1\r\nNumber of Players 2\r\n\r\n\r\n\r\nA\r\nB\r\n";

// "Go for it !" and both players human; the tanks land. On the virtual clock
// from noon B, on the left, begins: the barrel to 65 degrees, the power to
// 650, and the grenade destroys A (100 men: a shot of 5000). The table
// stays two seconds after its highlight: the picture is taken then. The
// options page is left after half a second, so that the battle begins at the
// moment this landscape is made from.
std::string LuckyScript() {
    std::string script = "wait 500\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nwait 30000\n";
    for (int i = 0; i < 20; ++i) script += "key Left\nwait 10\n";
    for (int i = 0; i < 4; ++i) script += "key PgUp\nwait 10\n";
    script += "key Enter\nwait 1500\nsnap table\nwait 20000\n";
    return script;
}

// Empty when the picture shows `text` at (x, y) in the colour `ink`: exactly
// the letter pixels of its cells.
std::string TextDifference(const std::vector<uint32_t>& picture, int x, int y, const std::string& text,
                           uint32_t ink) {
    testsupport::StartHeadless();
    platform::SetDrawColour(1);
    platform::SetTextSize(1);
    platform::DrawText(x, y, text);
    for (int row = y; row < y + 8; ++row) {
        for (int col = x; col < x + 8 * static_cast<int>(text.size()); ++col) {
            bool letter = platform::GetPixel(col, row) == 1;
            bool inked = picture[static_cast<size_t>(row * 640 + col)] == ink;
            if (letter != inked) {
                return "\"" + text + "\": pixel (" + std::to_string(col) + ", " + std::to_string(row) + ") " +
                       (letter ? "lacks the ink" : "has the ink");
            }
        }
    }
    return "";
}

TEST(LuckyShotEndToEndTest, TheShotTakesItsPlaceInTheLoadedTableAndIsSaved) {
    std::string folder = e2e::FreshTestFolder();
    e2e::WriteFile(folder + "/Boomvale.ini", TwoHumans);
    std::string before = Record("Ace", 20000) + Record("Bee", 15000) + Record("Cat", 9000) + Record("Dog", 8000) +
                         Record("Eel", 7000) + Record("Five", 5000) + Record("Gnu", 4999) + Record("Hen", 100) +
                         Record("Ibis", 0) + Record("Jay", -5);
    e2e::WriteFile(folder + "/Boomvale.sco", before);
    e2e::RunOptions options = e2e::Headless(folder, LuckyScript());
    options.arguments = {"M"};
    options.environment["BOOMVALE_SNAPSHOTS"] = folder;
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // 5000 goes directly below the older 5000; the entries below move down
    // and the lowest one drops out.
    std::string after = Record("Ace", 20000) + Record("Bee", 15000) + Record("Cat", 9000) + Record("Dog", 8000) +
                        Record("Eel", 7000) + Record("Five", 5000) + Record("B", 5000) + Record("Gnu", 4999) +
                        Record("Hen", 100) + Record("Ibis", 0);
    EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.sco"), after);

    // On the top bar: entry 7, B, in the right column in B's blue; the
    // entries around it in white.
    int width = 0, height = 0;
    std::vector<uint32_t> table = testsupport::ReadPng(folder + "/table.png", width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    const uint32_t blue = 0xFF0000AE, white = 0xFFFFFFFF, red = 0xFFFF0000;
    EXPECT_EQ(TextDifference(table, 10, 13, "The Lucky Shots", red), "");
    EXPECT_EQ(TextDifference(table, 385, 16, " 7.", white), "");
    EXPECT_EQ(TextDifference(table, 409, 16, "B", blue), "");
    EXPECT_EQ(TextDifference(table, 417, 16, "................5000 Points", white), "");
    EXPECT_EQ(TextDifference(table, 385, 6, " 6.Five", white), "");
    EXPECT_EQ(TextDifference(table, 385, 26, " 8.Gnu", white), "");
    EXPECT_EQ(TextDifference(table, 385, 46, "10.Ibis", white), "");
}

}  // namespace
