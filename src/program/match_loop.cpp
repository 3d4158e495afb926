// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/match_loop.h"

#include "battle/round_driver.h"
#include "core/state.h"
#include "screens/dialogs_questions.h"
#include "screens/rankings.h"
#include "screens/setup_options.h"
#include "screens/shop.h"
#include "toolkit/awaited.h"

namespace {

// One game of the match before its rankings: the shop, then the battle. A
// game in which nobody holds a weapon has no battle: no new landscape, no
// pay-out.
void PlayGame() {
    RunShop();
    if (!NobodyCanFire()) RunBattle();
}

}  // namespace

void PlayMatchGames() {
    // The names page is over: the pages of a hosted game learn the players.
    AwaitPlayer(0);
    // An int counter: a file may ask for 255 games, and a byte would wrap to
    // 0 after the last and never end the match.
    for (int game = 1; game <= GamesPerMatch && !QuitMatch; ++game) {
        GameNumber = static_cast<uint8_t>(game);
        PlayGame();
        ShowRankings();
    }
}

void RunMatches() {
    for (;;) {
        RunSetup();
        PlayMatchGames();
        if (DemoMode && QuitMatch) return;
        if (!AskNewMatch()) return;
    }
}
