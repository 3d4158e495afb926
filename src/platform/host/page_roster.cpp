// SPDX-License-Identifier: GPL-2.0-or-later
// The list of pages and their seats.
#include "platform/host/page_roster.h"

#include <algorithm>

#include "platform/host/host_protocol.h"

namespace platform::host {

// Skips pages that are away, though their entries keep the old number. The pointer holds only
// until `entries_` grows or shrinks.
RosterEntry* PageRoster::Find(int page) {
    for (RosterEntry& entry : entries_)
        if (entry.page == page && entry.connected) return &entry;
    return nullptr;
}

// A refused request (a watcher, a seat out of range or one held by a connected page) leaves the
// entry's former seat unchanged. A seat held only for a page that is away is given up to the
// newcomer.
void PageRoster::Seat(RosterEntry& entry, int seat) {
    if (entry.watcher || seat < 0 || seat > MostSeats) return;
    if (seat != 0) {
        for (RosterEntry& other : entries_) {
            if (&other == &entry || other.seat != seat) continue;
            if (other.connected) return;  // taken: the page keeps what it had
            other.seat = 0;
        }
    }
    entry.seat = seat;
    // Must come last: the erase can shift the entries, after which `entry` may refer to another
    // page. It also removes an away page that just lost its seat above.
    ForgetUnseatedAway();
}

// An away page is remembered only for the seat it may come back to; without one its entry has no
// use.
void PageRoster::ForgetUnseatedAway() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const RosterEntry& e) { return !e.connected && e.seat == 0; }),
                   entries_.end());
}

bool PageRoster::Join(int page, const std::string& key, const std::string& name, int seat, bool& watcher) {
    // Counted before the new entry is added. A page beyond the players' limit becomes a watcher,
    // and when the watchers are full too the list stays unchanged.
    watcher = Players() >= MostPages;
    if (watcher && Watchers() >= MostWatchers) return false;
    RosterEntry entry;
    entry.page = page;
    entry.key = key;
    entry.name = name;
    entry.watcher = watcher;
    // The same tab back after a lost connection: its seat is still its own.
    if (!watcher && !key.empty()) {
        // Only away entries match, so a second connection with the key of a connected page gets an
        // entry of its own.
        auto away = std::find_if(entries_.begin(), entries_.end(), [&](const RosterEntry& e) {
            return !e.connected && e.key == key;
        });
        if (away != entries_.end()) {
            entry.seat = away->seat;
            entries_.erase(away);
            // The old seat overrides the one asked for: a tab that left seat 3 and now asks for 5
            // gets 3.
            seat = entry.seat;
        }
    }
    entries_.push_back(entry);
    // If the seat is taken, the page still joins, with seat 0.
    Seat(entries_.back(), seat);
    return true;
}

void PageRoster::Leave(int page) {
    RosterEntry* entry = Find(page);
    if (!entry) return;
    entry->connected = false;
    // A page with a seat stays listed as away; one without disappears.
    ForgetUnseatedAway();
}

void PageRoster::ChangeIdentity(int page, int seat, const std::string& name) {
    RosterEntry* entry = Find(page);
    if (!entry) return;
    // The name changes even when the seat is then refused.
    entry->name = name;
    Seat(*entry, seat);
}

int PageRoster::SeatOf(int page) const {
    for (const RosterEntry& entry : entries_)
        if (entry.page == page && entry.connected) return entry.seat;
    // An away page also gives 0, so its seat has to be asked for before Leave.
    return 0;
}

uint32_t PageRoster::TakenSeats() const {
    // Seat 3 sets bit 3, value 8; bit 0 stays clear because seat 0 means none.
    uint32_t seats = 0;
    for (const RosterEntry& entry : entries_)
        if (entry.connected && entry.seat > 0) seats |= 1u << entry.seat;
    return seats;
}

int PageRoster::Players() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const RosterEntry& e) {
        return e.connected && !e.watcher;
    }));
}

int PageRoster::Watchers() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const RosterEntry& e) {
        return e.connected && e.watcher;
    }));
}

std::string PageRoster::Record() const {
    std::string out(1, RecordPages);
    out += static_cast<char>(entries_.size());
    // Away pages are listed too, with PageConnected clear, so their kept seats remain visible. A
    // connected watcher has flags 1 | 2 = 3.
    for (const RosterEntry& entry : entries_) {
        AppendU16(out, static_cast<unsigned>(entry.page) & 0xFFFF);
        out += static_cast<char>(entry.seat);
        out += static_cast<char>((entry.connected ? PageConnected : 0) | (entry.watcher ? PageWatcher : 0));
        AppendShortString(out, entry.name);
    }
    return out;
}

}  // namespace platform::host
