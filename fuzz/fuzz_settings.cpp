// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer: the settings file reader on any bytes. What it loads must stay
// within the ranges the game relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/settings_file.h"
#include "core/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetGameState();
    SettingsFromText(std::string(reinterpret_cast<const char*>(data), size));
    if (PlayerCount < 2 || PlayerCount > MaxPlayers) std::abort();
    if (StartMoney < 0 || StartMoney > MaxStartMoney) std::abort();
    if (SoundFx > 1 || FlightSoundFx > 1 || ShowTrace > 1 || ReflectingWalls > 2) std::abort();
    for (int p = 1; p <= PlayerCount; ++p)
        if (Players[p].Name.size() > MaxNameLength) std::abort();
    return 0;
}
