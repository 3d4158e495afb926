// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "core/file_access.h"
#include "core/score_file.h"
#include "core/state.h"
#include "support/file_test_support.h"

namespace {

using ScoreFileTest = FileFolderTest;

// One 20-byte record: length byte, 15 bytes of name (the rest `filler`),
// the score least significant byte first.
std::string Record(const std::string& name, uint32_t score, char filler = '\0',
                   int lengthByte = -1) {
    // The filler goes in first and the name and score overwrite it, so any byte between them keeps
    // the filler. A load that read past the length byte would pick it up.
    std::string record(20, filler);
    // The default of -1 takes the length from the name. The test is >= 0, not > 0, because 0 is a
    // length one test passes on purpose.
    record[0] = static_cast<char>(lengthByte >= 0 ? lengthByte : static_cast<int>(name.size()));
    // Replacing as many bytes as are inserted keeps the record at 20 bytes. A name must have at
    // most 15 characters, or the score overwrites its end.
    record.replace(1, name.size(), name);
    // Shifting fixes the byte order whatever the machine: 10000 is 0x2710 and becomes 10 27 00 00.
    for (size_t i = 0; i < 4; ++i) record[16 + i] = static_cast<char>((score >> (8 * i)) & 0xFF);
    return record;
}

std::string DefaultTableBytes() {
    std::string bytes;
    // The scores run from 10000 for i = 1 down to 2000 for i = 9.
    for (int i = 1; i <= 9; ++i) bytes += Record("Tank " + std::to_string(i), static_cast<uint32_t>(11000 - 1000 * i));
    return bytes + Record("Tank10", 1000);
}

TEST_F(ScoreFileTest, SavesTheDefaultTableAsTenRecordsOfTwentyBytes) {
    SaveScoreTable();
    std::string bytes = ReadFile(ScoreFileName);
    ASSERT_EQ(bytes.size(), 200u);
    EXPECT_EQ(bytes, DefaultTableBytes());
    // The first record is also spelled out by hand, so an error in Record cannot hide in both
    // sides of the comparison. The length 20 is passed because the literal contains zero bytes.
    EXPECT_EQ(bytes.substr(0, 20), std::string("\x06Tank 1\0\0\0\0\0\0\0\0\0\x10\x27\0\0", 20));
}

TEST_F(ScoreFileTest, LoadsTheRecordsInTheirOrderWithoutSortingThem) {
    std::string bytes;
    // "\xfe" is a literal of its own because the C after it is a hex digit and would be read as
    // part of the escape.
    const char* names[] = {"Low first", "\xfe" "Chooser", "", "Exactly15Chars!", "e", "f", "g", "h", "i", "j"};
    // Scores rise from 100 to 1000, so sorting by falling score would reverse the table.
    for (int i = 0; i < 10; ++i) bytes += Record(names[i], 100 * static_cast<uint32_t>(i + 1), 'Z');
    WriteFile(ScoreFileName, bytes);
    std::string error, notice;
    ASSERT_TRUE(LoadScoreTable(error, notice)) << error;
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(ScoreTable[i].Name, names[i - 1]);
        EXPECT_EQ(ScoreTable[i].Score, 100 * i);
    }
}

TEST_F(ScoreFileTest, ScoresAreSignedThirtyTwoBitNumbers) {
    // 65535 would turn into -1 if only 16 bits were read as signed; the other two have the sign
    // bit of the full 32 bits set.
    std::string bytes = Record("a", 65535) + Record("b", 0xFFFFFFFFu) + Record("c", 0x80000000u);
    for (int i = 3; i < 10; ++i) bytes += Record("x", 0);
    WriteFile(ScoreFileName, bytes);
    std::string error, notice;
    ASSERT_TRUE(LoadScoreTable(error, notice));
    EXPECT_EQ(ScoreTable[1].Score, 65535);
    EXPECT_EQ(ScoreTable[2].Score, -1);
    EXPECT_EQ(ScoreTable[3].Score, -2147483647 - 1);
    SaveScoreTable();
    EXPECT_EQ(ReadFile(ScoreFileName), bytes);
}

TEST_F(ScoreFileTest, ALengthByteAboveFifteenIsCutToFifteen) {
    // The second record holds the bytes "abc" but a length of 0, so its name must load as empty.
    std::string bytes = Record("ABCDEFGHIJKLMNO", 1, '\0', 200) + Record("abc", 2, '\0', 0);
    for (int i = 2; i < 10; ++i) bytes += Record("x", 0);
    WriteFile(ScoreFileName, bytes);
    std::string error, notice;
    ASSERT_TRUE(LoadScoreTable(error, notice));
    EXPECT_EQ(ScoreTable[1].Name, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(ScoreTable[1].Score, 1);
    EXPECT_EQ(ScoreTable[2].Name, "");
    EXPECT_EQ(ScoreTable[2].Score, 2);
}

TEST_F(ScoreFileTest, ALongerFileLoadsItsFirstTenRecordsAndIsSavedAtTwoHundredBytes) {
    std::string bytes = DefaultTableBytes();
    // "Winner" has six characters like "Tank 1", so the length byte in front still fits.
    bytes.replace(1, 6, "Winner");
    // The extra score is higher than all others, so it would stand out if it got into the table.
    WriteFile(ScoreFileName, bytes + Record("eleventh", 99999));
    std::string error, notice;
    ASSERT_TRUE(LoadScoreTable(error, notice));
    EXPECT_EQ(ScoreTable[1].Name, "Winner");
    EXPECT_EQ(ScoreTable[10].Name, "Tank10");
    SaveScoreTable();
    EXPECT_EQ(ReadFile(ScoreFileName), bytes);
}

TEST_F(ScoreFileTest, NoFileKeepsTheDefaultTable) {
    std::string error, notice;
    EXPECT_TRUE(LoadScoreTable(error, notice));
    EXPECT_EQ(ScoreTable[1].Name, "Tank 1");
    EXPECT_EQ(ScoreTable[10].Score, 1000);
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(ScoreFileTest, AShortFileIsReportedByNameAndLeftAsItIs) {
    // Nothing at all, one byte short of a record, 17 bytes into the third record, and one byte
    // short of the whole table.
    for (size_t size : {0u, 19u, 57u, 199u}) {
        std::string bytes = DefaultTableBytes().substr(0, size);
        // With an empty string, replace at position 1 would throw. The changed name shows whether
        // a failed load has already altered the first entry.
        if (size >= 7) bytes.replace(1, 6, "Broken");
        WriteFile(ScoreFileName, bytes);
        std::string error, notice;
        EXPECT_FALSE(LoadScoreTable(error, notice)) << size;
        EXPECT_NE(error.find(ScoreFileName), std::string::npos) << error;
        EXPECT_NE(error.find(std::to_string(size) + " bytes"), std::string::npos) << error;
        EXPECT_NE(error.find("200"), std::string::npos) << error;
        EXPECT_EQ(ScoreTable[1].Name, "Tank 1") << "a damaged file changes nothing";
        EXPECT_EQ(ReadFile(ScoreFileName), bytes);
    }
}

TEST_F(ScoreFileTest, AFullDiskLeavesTheOldFileAndEndsWithAMessage) {
    std::string old = DefaultTableBytes();
    WriteFile(ScoreFileName, old);
    ScoreTable[1].Name = "New champion";
    try {
        // The table needs 200 bytes, so the write fails before its end. The limit is local to the
        // try block and is gone before the file is read back.
        FileSizeLimit limit(150);
        SaveScoreTable();
        ADD_FAILURE() << "the failed write went unnoticed";
    } catch (const FileDeviceError& error) {
        EXPECT_NE(error.message.find(ScoreFileName), std::string::npos) << error.message;
    }
    EXPECT_EQ(ReadFile(ScoreFileName), old);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{ScoreFileName});
}

TEST_F(ScoreFileTest, AFolderNobodyCanWriteToSkipsSavingSilently) {
    // Not even the superuser can create a file in /proc, so this case holds for any user.
    std::filesystem::current_path("/proc");
    EXPECT_NO_THROW(SaveScoreTable());
    EXPECT_FALSE(std::filesystem::exists(ScoreFileName));
}

TEST_F(ScoreFileTest, AReadOnlyFolderSkipsSavingSilently) {
    WriteFile(ScoreFileName, "old");
    MakeCurrentFolderUnwritable();
    ScoreTable[1].Name = "New champion";
    EXPECT_NO_THROW(SaveScoreTable());
    RestoreCurrentFolder();
    EXPECT_EQ(ReadFile(ScoreFileName), "old");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{ScoreFileName});
}

TEST_F(ScoreFileTest, NamesLongerThanARecordHoldsAreCutWhenSaved) {
    ScoreTable[1].Name = "A name of twenty chars";
    SaveScoreTable();
    std::string bytes = ReadFile(ScoreFileName);
    ASSERT_EQ(bytes.size(), 200u);
    // The 22 characters are cut to 15, the length byte says 15, and the score after the name is
    // still the default 10000.
    EXPECT_EQ(bytes.substr(0, 20), Record("A name of twent", 10000));
}

}  // namespace
