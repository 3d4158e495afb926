// SPDX-License-Identifier: GPL-2.0-or-later
#include "toolkit/awaited.h"

#include <vector>

#include "core/state.h"
#include "platform/devices.h"

// Rebuilds the seat list from the current match state on every call.
void AwaitPlayer(int p) {
    std::vector<platform::PlayerSeat> players;
    // Player 1 lands at index 0, while `p` counts from 1.
    for (int q = 1; q <= PlayerCount && q <= MaxPlayers; ++q) players.push_back({Players[q].Name, Players[q].Human != 0});
    platform::SetAwaitedPlayer(p, players);
}
