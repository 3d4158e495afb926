// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the headless speaker log ("MILLISECONDS FREQUENCY" or
// "MILLISECONDS off" a line) in tests. The log is complete once the devices
// are reset (platform::ResetDevices closes it).
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// One line of the log: its virtual milliseconds, the word after them, and
// the frequency (0 for "off").
struct SpeakerLogEntry {
    long long ms;
    std::string what;
    int hz;
};

// Every line of the log at `path`, in order; empty when there is none.
std::vector<SpeakerLogEntry> ReadSpeakerLog(const std::string& path);

// The words of the log's lines ("440", "off", ...), in order.
std::vector<std::string> SpeakerWords(const std::string& path);

// The frequencies of the log's lines in order, an "off" as 0.
std::vector<int> SpeakerTones(const std::string& path);

}  // namespace testsupport
