// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer: the score file reader on any bytes. A table is loaded from 200
// bytes or more, never from fewer, and its names fit their records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/score_file.h"
#include "core/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetGameState();
    std::string error;
    bool loaded = ScoreTableFromBytes(std::string(reinterpret_cast<const char*>(data), size), error);
    if (loaded != (size >= 200) || loaded != error.empty()) std::abort();
    for (int i = 1; i <= 10; ++i)
        if (ScoreTable[i].Name.size() > MaxNameLength) std::abort();
    return 0;
}
