// The pool is small (at most MostPending entries), so a walk from the
// oldest finds what to evict.
#include "platform/host/pending_pool.h"

namespace platform::host {

uint64_t PendingPool::Add(const std::string& address, uint64_t& evicted) {
    evicted = 0;
    bool crowded = CountFrom(address) >= perAddress_;
    if (crowded || Count() >= total_) {
        for (const Entry& entry : order_) {
            if (!crowded || entry.address == address) {
                evicted = entry.id;
                break;
            }
        }
        Remove(evicted);
    }
    uint64_t id = next_++;
    order_.push_back({id, address});
    ++perAddressCount_[address];
    return id;
}

void PendingPool::Remove(uint64_t id) {
    for (auto it = order_.begin(); it != order_.end(); ++it) {
        if (it->id != id) continue;
        auto count = perAddressCount_.find(it->address);
        if (--count->second == 0) perAddressCount_.erase(count);
        order_.erase(it);
        return;
    }
}

int PendingPool::CountFrom(const std::string& address) const {
    auto found = perAddressCount_.find(address);
    return found == perAddressCount_.end() ? 0 : found->second;
}

}  // namespace platform::host
