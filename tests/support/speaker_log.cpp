// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/speaker_log.h"

#include <fstream>
#include <sstream>

namespace testsupport {

// Parses the log line by line into entries, from which SpeakerWords and SpeakerTones each pick one
// field after reading the file anew. A line lacking either field is skipped, and a file that
// cannot be opened gives an empty list.
std::vector<SpeakerLogEntry> ReadSpeakerLog(const std::string& path) {
    std::vector<SpeakerLogEntry> entries;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        SpeakerLogEntry entry{0, "", 0};
        if (!(fields >> entry.ms >> entry.what)) continue;
        // "off" is sorted out first because std::stoi throws on a word that does not begin with a
        // number.
        entry.hz = entry.what == "off" ? 0 : std::stoi(entry.what);
        entries.push_back(entry);
    }
    return entries;
}

std::vector<std::string> SpeakerWords(const std::string& path) {
    std::vector<std::string> words;
    for (const SpeakerLogEntry& entry : ReadSpeakerLog(path)) words.push_back(entry.what);
    return words;
}

std::vector<int> SpeakerTones(const std::string& path) {
    std::vector<int> tones;
    for (const SpeakerLogEntry& entry : ReadSpeakerLog(path)) tones.push_back(entry.hz);
    return tones;
}

}  // namespace testsupport
