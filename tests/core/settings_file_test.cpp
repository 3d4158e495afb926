// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/file_access.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "support/file_test_support.h"

namespace {

using namespace std::string_literals;
using SettingsFileTest = FileFolderTest;

const std::string DefaultTwoPlayerFile =
    "BoomVale - Initialization File\r\n"
    "\r\n"
    "SoundFX                 Yes\r\n"
    "Flight SoundFX           No\r\n"
    "Reflecting Walls        RND\r\n"
    "Show Trace              Yes\r\n"
    "Money from Start : $     0\r\n"
    "Games per Match          10\r\n"
    "Number of Players         2\r\n"
    "\r\n"
    "Players :\r\n"
    "\r\n"
    "Alice\r\n"
    "\xfe"
    "Cyborg\r\n";

// A file in the saved layout with the given value lines 3 to 9.
std::string FileWithValues(const std::string& sound, const std::string& flight,
                           const std::string& walls, const std::string& trace,
                           const std::string& money, const std::string& games,
                           const std::string& players, const std::string& names) {
    return "title\r\n\r\n" + sound + "\r\n" + flight + "\r\n" + walls + "\r\n" + trace + "\r\n" +
           money + "\r\n" + games + "\r\n" + players + "\r\n\r\nPlayers :\r\n\r\n" + names;
}

TEST_F(SettingsFileTest, SavesTheDefaultsByteForByte) {
    Players[1].Name = "Alice";
    // The literal is split because C is a hex digit and would otherwise belong to the escape.
    Players[2].Name = "\xfe" "Cyborg";
    SaveSettings();
    EXPECT_EQ(ReadFile(SettingsFileName), DefaultTwoPlayerFile);
}

TEST_F(SettingsFileTest, SavesWideNumbersInFullAndEveryPlayer) {
    StartMoney = 100000;
    GamesPerMatch = 255;
    PlayerCount = 10;
    // The walls setting has three values: 0 is written as No, 1 as RND and 2 as Yes. The other
    // options have only No and Yes.
    ReflectingWalls = 2;
    SoundFx = 0;
    for (int p = 1; p <= 10; ++p) Players[p].Name = "P" + std::to_string(p);
    SaveSettings();
    std::string text = ReadFile(SettingsFileName);
    // The line ends on both sides pin the whole line. Without the first one, the end of the
    // "Flight SoundFX" line could match as well.
    EXPECT_NE(text.find("\r\nSoundFX                  No\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nReflecting Walls        Yes\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nMoney from Start : $ 100000\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nGames per Match         255\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nNumber of Players        10\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\r\nP9\r\nP10\r\n")) << text;
}

TEST_F(SettingsFileTest, SaveAndLoadGiveBackTheSettings) {
    SoundFx = 0;
    FlightSoundFx = 1;
    ReflectingWalls = 0;
    ShowTrace = 0;
    StartMoney = 12345;
    GamesPerMatch = 7;
    PlayerCount = 3;
    // The empty entry at index 0 lets names[p] go with Players[p], which counts from 1.
    const std::string names[] = {"", "Anna", "\xfe" "Shooter", "Exactly15Chars!"};
    for (int p = 1; p <= 3; ++p) Players[p].Name = names[p];
    SaveSettings();
    // Going back to the defaults ensures that the values checked below come from the file. Each
    // saved value differs from its default, such as 7 games against 10 and 3 players against 2.
    ClearGameState();
    ResetGameState();
    // Settings the file does not keep stay as they are.
    ErrorRate = 33.0;
    // These values are not the defaults either, so a load that reset everything before reading
    // would be noticed.
    PresetPower = 400;
    MouseDisabled = 1;
    Players[2].Human = 1;
    // Only three players are saved, so the fourth name must survive the load.
    Players[4].Name = "fourth";
    LoadSettings();
    EXPECT_DOUBLE_EQ(ErrorRate, 33.0);
    EXPECT_EQ(PresetPower, 400);
    EXPECT_EQ(MouseDisabled, 1);
    EXPECT_EQ(Players[2].Human, 1);
    EXPECT_EQ(Players[4].Name, "fourth");
    EXPECT_EQ(SoundFx, 0);
    EXPECT_EQ(FlightSoundFx, 1);
    EXPECT_EQ(ReflectingWalls, 0);
    EXPECT_EQ(ShowTrace, 0);
    EXPECT_EQ(StartMoney, 12345);
    EXPECT_EQ(GamesPerMatch, 7);
    EXPECT_EQ(PlayerCount, 3);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(Players[p].Name, names[p]);
}

TEST_F(SettingsFileTest, NoFileLeavesEverySetting) {
    // An existing file with empty lines would turn the sound on, the money to 0 and the player
    // count to 2. None of that may happen when there is no file.
    SoundFx = 0;
    StartMoney = 777;
    PlayerCount = 5;
    Players[1].Name = "kept";
    LoadSettings();
    EXPECT_EQ(SoundFx, 0);
    EXPECT_EQ(StartMoney, 777);
    EXPECT_EQ(PlayerCount, 5);
    EXPECT_EQ(Players[1].Name, "kept");
}

TEST_F(SettingsFileTest, MissingLinesReadAsEmptyLines) {
    SoundFx = FlightSoundFx = ShowTrace = 0;
    ReflectingWalls = 0;
    StartMoney = 500;
    GamesPerMatch = 10;
    PlayerCount = 7;
    Players[1].Name = "old";
    // The file ends before the first value. An option without "NO" counts as on, which is 2 for
    // the walls, and a missing number counts as 0. The player count of 0 is then raised to 2, so
    // two empty names are read.
    WriteFile(SettingsFileName, "BoomVale - Initialization File\r\n\r\n");
    LoadSettings();
    EXPECT_EQ(SoundFx, 1);
    EXPECT_EQ(FlightSoundFx, 1);
    EXPECT_EQ(ShowTrace, 1);
    EXPECT_EQ(ReflectingWalls, 2);
    EXPECT_EQ(StartMoney, 0);
    EXPECT_EQ(GamesPerMatch, 0);
    EXPECT_EQ(PlayerCount, 2);
    EXPECT_EQ(Players[1].Name, "");
    EXPECT_EQ(Players[2].Name, "");
}

TEST_F(SettingsFileTest, OptionsAreNoOnlyWhereTheLineSaysNo) {
    struct Case {
        const char* line;
        uint8_t option, walls;
    } cases[] = {
        {"SoundFX                  No", 0, 0},
        {"whatever no", 0, 0},
        {"SoundFX                  JA", 1, 2},
        {"SoundFX                   1", 1, 2},
        {"Reflecting Walls        rnd", 1, 1},
        {"Reflecting Walls   NO   RND", 0, 0},
        {"", 1, 2},
    };
    // The same text stands in all four option lines, which shows that the label is not checked and
    // case does not matter. NO wins over RND when a line has both, and a text with neither means
    // yes.
    for (const Case& c : cases) {
        WriteFile(SettingsFileName, FileWithValues(c.line, c.line, c.line, c.line, "", "", "", ""));
        LoadSettings();
        EXPECT_EQ(SoundFx, c.option) << c.line;
        EXPECT_EQ(FlightSoundFx, c.option) << c.line;
        EXPECT_EQ(ShowTrace, c.option) << c.line;
        EXPECT_EQ(ReflectingWalls, c.walls) << c.line;
    }
    // Only the first 80 characters are searched.
    std::string late = std::string(80, ' ') + "NO";
    // The 80 spaces fill the searched part, so the NO at characters 81 and 82 is not seen and the
    // options read as yes.
    WriteFile(SettingsFileName, FileWithValues(late, late, late, late, "", "", "", ""));
    LoadSettings();
    EXPECT_EQ(SoundFx, 1);
    EXPECT_EQ(ReflectingWalls, 2);
}

TEST_F(SettingsFileTest, NumbersAreReadAndBroughtIntoRange) {
    struct Case {
        const char* money;
        const char* games;
        const char* players;
        int32_t startMoney;
        uint8_t gamesPerMatch, playerCount;
    } cases[] = {
        {"Money from Start : $   250", "Games per Match   12", "Number of Players  4", 250, 12, 4},
        {"Money from Start : $ 250000", "Games per Match  255", "Number of Players  1", 100000, 255, 2},
        {"Money from Start : $  -700", "Games per Match  300", "Number of Players 12", 700, 44, 10},
        {"Money from Start : $ 99999999999", "Games per Match 256", "Number of Players 65542", 100000, 0, 6},
        {"Money from Start : $250000", "Games", "Number of Players 40000", 50000, 0, 2},  // from column 22
        {"Money 4000", "Games", "Number of Players 65535", 0, 0, 2},
        {"", "", "", 0, 0, 2},
    };
    // Money ignores the minus sign and is capped at 100000. "$250000" has its 2 in column 21, so
    // reading from column 22 gives 50000. Games keep the low 8 bits: 300 - 256 = 44. The player
    // count wraps at 16 bits with a sign before it is brought into 2 to 10: 65542 becomes 6, while
    // 40000 and 65535 become negative and end as 2.
    for (const Case& c : cases) {
        // Ten names are supplied because the cases reach a count of 10.
        WriteFile(SettingsFileName, FileWithValues("", "", "", "", c.money, c.games, c.players,
                                                   "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\n"));
        LoadSettings();
        EXPECT_EQ(StartMoney, c.startMoney) << c.money;
        EXPECT_EQ(GamesPerMatch, c.gamesPerMatch) << c.games;
        EXPECT_EQ(PlayerCount, c.playerCount) << c.players;
    }
}

TEST_F(SettingsFileTest, ReadsOnlyTheNamesOfThePlayersCountedAndCutsThemTo15) {
    Players[3].Name = "untouched";
    // The file holds more names than the count of 2 allows, so Carol must not replace the third
    // player's name.
    WriteFile(SettingsFileName,
              FileWithValues("", "", "", "", "", "", "Number of Players 2",
                             "A name far longer than fifteen\r\nBob\r\nCarol\r\nDave\r\n"));
    LoadSettings();
    EXPECT_EQ(PlayerCount, 2);
    EXPECT_EQ(Players[1].Name, "A name far long");
    EXPECT_EQ(Players[2].Name, "Bob");
    EXPECT_EQ(Players[3].Name, "untouched");
}

TEST_F(SettingsFileTest, AcceptsLineFeedsAloneAndAnythingInTheLabelLines) {
    // The s suffix makes a std::string that keeps the zero bytes; a plain literal would end there.
    // The 20 digits after the $ fill columns 2 to 21, so the money is the 77 behind them. The
    // three names end in CR LF, CR alone and LF alone.
    WriteFile(SettingsFileName,
              "\xff\x01junk\n\x1a\n No\n No\n No\n No\n$12345678901234567890 77\n 9\n 3\n"
              "\x00\x00\nxx\nyy\nA\r\nB\rC\n"s);
    LoadSettings();
    EXPECT_EQ(SoundFx, 0);
    EXPECT_EQ(ReflectingWalls, 0);
    EXPECT_EQ(StartMoney, 77);
    EXPECT_EQ(GamesPerMatch, 9);
    EXPECT_EQ(PlayerCount, 3);
    EXPECT_EQ(Players[1].Name, "A");
    EXPECT_EQ(Players[2].Name, "B");
    EXPECT_EQ(Players[3].Name, "C");
}

TEST_F(SettingsFileTest, BinaryJunkAndEndlessLinesLoadWithinTheRanges) {
    // The fixed seed gives the same bytes on each run with the same library, so a failure can be
    // repeated.
    std::mt19937 generator(1234);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 20; ++round) {
        std::string junk;
        // After the megabyte in round 0 the sizes grow from 161 bytes in round 1 to 1907 in round
        // 19.
        size_t size = round == 0 ? 1000000 : 64 + 97 * static_cast<size_t>(round);
        for (size_t i = 0; i < size; ++i) {
            int b = byte(generator);
            // One file of a single line a megabyte long, the others with lines.
            junk.push_back(round == 0 && (b == '\r' || b == '\n') ? 'x' : static_cast<char>(b));
        }
        WriteFile(SettingsFileName, junk);
        LoadSettings();
        // GamesPerMatch is not checked here, since any value of its 8 bits is allowed.
        EXPECT_GE(PlayerCount, 2);
        EXPECT_LE(PlayerCount, 10);
        EXPECT_GE(StartMoney, 0);
        EXPECT_LE(StartMoney, MaxStartMoney);
        EXPECT_LE(ReflectingWalls, 2);
        // All players are checked, not just those counted, because names from earlier rounds stay
        // in the entries that this round did not read.
        for (int p = 1; p <= MaxPlayers; ++p) EXPECT_LE(Players[p].Name.size(), 15u);
    }
}

TEST_F(SettingsFileTest, ReplacesTheOldFileAndLeavesNoTemporaryFile) {
    // The old file is longer than the new one, so writing over it without cutting it would leave a
    // tail of x.
    WriteFile(SettingsFileName, std::string(5000, 'x'));
    Players[1].Name = "Alice";
    Players[2].Name = "\xfe" "Cyborg";
    SaveSettings();
    EXPECT_EQ(ReadFile(SettingsFileName), DefaultTwoPlayerFile);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{SettingsFileName});
}

TEST_F(SettingsFileTest, AFullDiskLeavesTheOldFileAndEndsWithAMessage) {
    WriteFile(SettingsFileName, "the old file");
    PlayerCount = 10;
    // Each name has 15 characters and a two-byte line end, so the names alone take 170 bytes and
    // cannot fit under the limit of 100.
    for (int p = 1; p <= 10; ++p) Players[p].Name = "A long name 123";
    try {
        FileSizeLimit limit(100);
        SaveSettings();
        ADD_FAILURE() << "the failed write went unnoticed";
    } catch (const FileDeviceError& error) {
        EXPECT_NE(error.message.find(SettingsFileName), std::string::npos) << error.message;
    }
    EXPECT_EQ(ReadFile(SettingsFileName), "the old file");
    // The folder listing shows that the failed save left no partly written file under another
    // name.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{SettingsFileName});
}

TEST_F(SettingsFileTest, AFolderNobodyCanWriteToSkipsSavingSilently) {
    std::filesystem::current_path("/proc");
    EXPECT_NO_THROW(SaveSettings());
    EXPECT_FALSE(std::filesystem::exists(SettingsFileName));
}

TEST_F(SettingsFileTest, AReadOnlyFolderOrFileSkipsSavingSilently) {
    MakeCurrentFolderUnwritable();
    StartMoney = 321;
    EXPECT_NO_THROW(LoadSettings());
    EXPECT_EQ(StartMoney, 321);
    EXPECT_NO_THROW(SaveSettings());
    // The folder is restored before it is listed and before the second half writes into it.
    RestoreCurrentFolder();
    EXPECT_TRUE(FolderEntries().empty());

    // A read-only file does not hold back the superuser either.
    if (RunningAsRoot()) return;
    WriteFile(SettingsFileName, "read only");
    // The folder is writable here, and replacing a file by renaming needs only that. The save must
    // therefore respect the permission of the file itself.
    std::filesystem::permissions(SettingsFileName, std::filesystem::perms::owner_read);
    EXPECT_NO_THROW(SaveSettings());
    EXPECT_EQ(ReadFile(SettingsFileName), "read only");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{SettingsFileName});
}

TEST_F(SettingsFileTest, AFolderOfThatNameIsNoSettingsFile) {
    std::filesystem::create_directory(SettingsFileName);
    StartMoney = 321;
    EXPECT_NO_THROW(LoadSettings());
    EXPECT_EQ(StartMoney, 321);
    // A directory under the file's name must neither be replaced nor make the save throw, and no
    // other entry may remain beside it.
    EXPECT_NO_THROW(SaveSettings());
    EXPECT_TRUE(std::filesystem::is_directory(SettingsFileName));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{SettingsFileName});
}

}  // namespace
