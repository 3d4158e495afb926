// SPDX-License-Identifier: GPL-2.0-or-later
// Boomvale.sco: the ten lucky shots as records of 20 bytes, best first: a
// length byte, 15 bytes of name, the score as a signed 32-bit number with its
// least significant byte first. No header, no checksum.
#include "core/score_file.h"

#include "core/file_access.h"

#include <cstdint>
#include <string>

#include "core/state.h"

namespace {

constexpr size_t RecordSize = 20;
constexpr size_t RecordCount = 10;
constexpr size_t ScoreOffset = 16;

ScoreEntry EntryFromRecord(const unsigned char* record) {
    ScoreEntry entry;
    // The name has room for 15 characters; a longer length is cut to that.
    size_t length = record[0] > MaxNameLength ? MaxNameLength : record[0];
    entry.Name.assign(reinterpret_cast<const char*>(record + 1), length);
    uint32_t score = 0;
    for (int i = 3; i >= 0; --i) score = (score << 8) | record[ScoreOffset + static_cast<size_t>(i)];
    entry.Score = static_cast<int32_t>(score);
    return entry;
}

std::string RecordFromEntry(const ScoreEntry& entry) {
    std::string record(RecordSize, '\0');
    std::string name = entry.Name.substr(0, MaxNameLength);
    record[0] = static_cast<char>(name.size());
    record.replace(1, name.size(), name);
    auto score = static_cast<uint32_t>(entry.Score);
    for (int i = 0; i < 4; ++i) record[ScoreOffset + static_cast<size_t>(i)] = static_cast<char>((score >> (8 * i)) & 0xFF);
    return record;
}

std::string ShortFileMessage(size_t bytes) {
    return std::string(ScoreFileName) + " is damaged: it holds " + std::to_string(bytes) +
           " bytes, but the table of lucky shots needs " + std::to_string(RecordSize * RecordCount) +
           " (10 records of 20 bytes). Move the file away to start with the default table.";
}

}  // namespace

bool ScoreTableFromBytes(const std::string& bytes, std::string& error) {
    if (bytes.size() < RecordSize * RecordCount) {
        error = ShortFileMessage(bytes.size());
        return false;
    }
    // Records after the tenth are ignored.
    auto* records = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < RecordCount; ++i)
        ScoreTable[static_cast<int>(i) + 1] = EntryFromRecord(records + i * RecordSize);
    return true;
}

bool LoadScoreTable(std::string& error, std::string& notice) {
    std::string bytes;
    GameFileState state;
    try {
        state = ReadGameFile(ScoreFileName, bytes, notice);
    } catch (const FileDeviceError& failure) {
        error = failure.message;
        return false;
    }
    ScoreFileKept = state == GameFileUnreadable ? 1 : 0;
    if (state != GameFileLoaded) return true;
    return ScoreTableFromBytes(bytes, error);
}

void SaveScoreTable() {
    std::string bytes;
    for (int i = 1; i <= static_cast<int>(RecordCount); ++i) bytes += RecordFromEntry(ScoreTable[i]);
    if (!ScoreFileKept) ReplaceFile(ScoreFileName, bytes);
}
