// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a small file whole, the careful way: only a regular file, opened
// without blocking (a FIFO or a device never holds the program), and only up
// to a size limit (a link to /dev/zero or a huge file never fills memory).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The largest settings file, score file or input script the program reads.
constexpr size_t LargestReadableFile = size_t{4} << 20;

enum ReadOutcome : uint8_t {
    ReadDone,     // `bytes` holds the whole file
    ReadMissing,  // there is no such file
    ReadRefused,  // it exists but may not or should not be read; `reason` says why
    ReadFailed,   // the device failed while reading; `reason` says how
};

// Reads the file `name` whole into `bytes` when it is a regular file of at
// most `limit` bytes.
ReadOutcome ReadRegularFile(const std::string& name, size_t limit, std::string& bytes,
                            std::string& reason);

// A line of text for a message: control characters as escapes (\r, \t,
// \x00), so a message never carries them to the terminal.
std::string EscapedText(const std::string& text);

}  // namespace platform
