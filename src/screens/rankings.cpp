// SPDX-License-Identifier: GPL-2.0-or-later
// The rankings after every game of a match.
#include "screens/rankings.h"

#include "screens/overlay_waits.h"

#include "core/format.h"
#include "core/state.h"
#include "platform/devices.h"
#include "platform/screen.h"
#include "screens/screen_text.h"
#include "toolkit/graphics.h"
#include "toolkit/keyboard.h"
#include "toolkit/panels.h"

namespace {

// Sorts the players by wins and points, draws the table after a game and, unless it was the last,
// pauses before the next one. An Esc in that pause sets QuitMatch, which ends the loop over the
// games in PlayMatchGames.
constexpr int32_t RankingsWait = 500;
constexpr int32_t DemoRankingsWait = 100;
constexpr uint8_t RowColour = 6;

// Player a goes before player b.
bool RanksAbove(int a, int b) {
    if (Players[a].Wins != Players[b].Wins) return Players[a].Wins > Players[b].Wins;
    return Players[a].Points > Players[b].Points;
}

void DrawRankings(const RankList& rank) {
    ClearScreen(ColourScheme.Background);
    DrawThickBevel(0, 0, 639, 479, false);
    platform::SetTextSize(2);
    std::string heading = "Rankings after " + FormatInt(GameNumber, 2) + " of " +
                          FormatInt(GamesPerMatch, 2) + " Games";
    PutShadowText(50, 20, heading, 14, 1);
    DrawThickBevel(20, 50, 619, 460, true);
    DrawThickBevel(30, 60, 609, 280, false);
    platform::SetTextSize(1);
    for (int r = 1; r <= PlayerCount; ++r) {
        const PlayerRecord& player = Players[rank[r]];
        int16_t y = static_cast<int16_t>(20 * r + 55);
        // The dots go down first, because the name and the wins are written over them.
        PutText(50, y, FormatInt(r, 2) + RepeatChar('.', 45), RowColour);
        TextInBox(77, y, player.Name, rank[r]);
        TextInBox(400, y, FormatInt(player.Wins, 2) + " Win" + PluralS(player.Wins), RowColour);
        TextInBox(480, y, FormatInt(player.Points, 6) + " Points", RowColour);
    }
}

}  // namespace

// Insertion sort: player i goes before the first ranked player he beats, and the rest move down
// one place. With equal points and wins of 1, 3 and 3, the order grows from 1 to 2 1 to 2 3 1.
void RankPlayers(RankList& rank) {
    rank[1] = 1;
    for (int i = 2; i <= PlayerCount; ++i) {
        int j = 1;
        while (j < i && !RanksAbove(i, rank[j])) ++j;
        for (int m = i; m > j; --m) rank[m] = rank[m - 1];
        rank[j] = static_cast<uint8_t>(i);
    }
}

void ShowRankings() {
    if (QuitMatch) return;
    RankList rank{};
    RankPlayers(rank);
    DrawRankings(rank);
    // After the last game the table stays up without a pause; the menu of AskNewMatch fits below
    // the list of players.
    if (GameNumber >= GamesPerMatch) return;
    PutText(50, 443, "Well, not bad. But let's go on now.                    ( ...key ! )", RowColour);
    // A key left over from the battle would otherwise end the pause at once, or the match if it
    // was Esc.
    DiscardKeys();
    WaitForKeyOrClick(DemoMode ? DemoRankingsWait : RankingsWait);
    // Esc ends the match after this game; any other key only shortened the wait.
    if (platform::KeyWaiting() && ReadKeyCode() == KeyEsc) QuitMatch = 1;
}
