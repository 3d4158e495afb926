// SPDX-License-Identifier: GPL-2.0-or-later
// The pages of a hosted game as every page lists them: who joined, under
// which name, in which seat, connected or away, playing or watching. A seat
// is a player number of the match; while a seat's page is connected, only
// that page steers the player when the game waits for it. Runs on the
// server's thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::host {

constexpr int MostPages = 9;       // pages that play at once; the host is the tenth player
constexpr int MostWatchers = 32;   // pages that only watch, beyond the players

struct RosterEntry {
    int page = 0;          // the page's number
    std::string key;       // the tab's own id: a rejoin with it gets the seat back
    std::string name;      // UTF-8, as the page gave it
    int seat = 0;          // 0: none
    bool connected = true;
    bool watcher = false;
};

class PageRoster {
public:
    // Page `page` joins with its tab's key, name and the seat it asks for.
    // A tab that had a seat and is away gets it back when nobody took it
    // meanwhile. Nine pages play, 32 more watch; false when both are full.
    bool Join(int page, const std::string& key, const std::string& name, int seat, bool& watcher);
    // The page left: a seated page stays listed as away, for its rejoin.
    void Leave(int page);
    // The page asks for another seat (0: none) and name; a seat that a
    // connected page holds is not given away. Watchers keep no seat.
    void ChangeIdentity(int page, int seat, const std::string& name);
    // The seat of a connected page, 0 when none.
    int SeatOf(int page) const;
    // Bit s is set when a connected page holds seat s.
    uint32_t TakenSeats() const;
    // Connected pages that play, and that watch.
    int Players() const;
    int Watchers() const;
    // The 'L' record of the list.
    std::string Record() const;
    const std::vector<RosterEntry>& Entries() const { return entries_; }

private:
    RosterEntry* Find(int page);
    // Gives `entry` the seat when no connected page holds it; an away
    // page that held it loses it.
    void Seat(RosterEntry& entry, int seat);
    // Forgets away pages that hold no seat any more.
    void ForgetUnseatedAway();

    std::vector<RosterEntry> entries_;
};

}  // namespace platform::host
