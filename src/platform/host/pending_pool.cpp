// SPDX-License-Identifier: GPL-2.0-or-later
// The pool is small (at most MostPending entries), so a walk from the
// oldest finds what to evict.
#include "platform/host/pending_pool.h"

namespace platform::host {

uint64_t PendingPool::Add(const std::string& address, std::function<void()> close) {
    // The address's own bound goes first: with bounds of 16 and 256, a 17th connection from one
    // address evicts that address's oldest, even if older ones from elsewhere stand before it.
    // Only otherwise does a full pool give up its front entry.
    bool crowded = CountFrom(address) >= perAddress_;
    Entry evicted{0, {}, {}};
    if (crowded || Count() >= total_) {
        for (const Entry& entry : order_) {
            if (!crowded || entry.address == address) {
                Take(entry.id, evicted);
                break;
            }
        }
    }
    uint64_t id = next_++;
    order_.push_back({id, address, std::move(close)});
    ++perAddressCount_[address];
    // Closed last: closing may come back to the pool.
    if (evicted.close) evicted.close();
    return id;
}

bool PendingPool::Take(uint64_t id, Entry& taken) {
    for (auto it = order_.begin(); it != order_.end(); ++it) {
        if (it->id != id) continue;
        auto count = perAddressCount_.find(it->address);
        // Counted down before the move below empties the entry's address. A count of 0 is erased,
        // so the map holds only addresses with entries.
        if (--count->second == 0) perAddressCount_.erase(count);
        taken = std::move(*it);
        order_.erase(it);
        return true;
    }
    return false;
}

// An unknown id changes nothing, so an evicted connection may still call this.
void PendingPool::Remove(uint64_t id) {
    Entry taken;
    Take(id, taken);
}

void PendingPool::SetClose(uint64_t id, std::function<void()> close) {
    for (Entry& entry : order_)
        if (entry.id == id) entry.close = std::move(close);
}

void PendingPool::CloseAll() {
    std::deque<Entry> all;
    // Swapped out first, so that a `close` calling Remove cannot disturb this walk.
    all.swap(order_);
    perAddressCount_.clear();
    for (Entry& entry : all)
        if (entry.close) entry.close();
}

int PendingPool::CountFrom(const std::string& address) const {
    auto found = perAddressCount_.find(address);
    return found == perAddressCount_.end() ? 0 : found->second;
}

}  // namespace platform::host
