// The connections that have not shown the join token yet: a request for the
// page's files, or a page's socket before its join. They are bounded per
// address and in all; a new connection beyond a bound takes the place of
// the oldest one (of its own address first), so that a crowd of idle
// connections from one address cannot keep a page with the link out: the
// page's connection is the newest and does its business at once. Runs on
// the server's thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace platform::host {

constexpr int MostPendingPerAddress = 16;
constexpr int MostPending = 256;

class PendingPool {
public:
    PendingPool(int perAddress = MostPendingPerAddress, int total = MostPending)
        : perAddress_(perAddress), total_(total) {}
    // Notes a new connection from `address`; its number. `evicted` gets the
    // number of the connection that must close to make room, or 0.
    uint64_t Add(const std::string& address, uint64_t& evicted);
    // The connection ended or was admitted.
    void Remove(uint64_t id);
    int Count() const { return static_cast<int>(order_.size()); }
    int CountFrom(const std::string& address) const;

private:
    struct Entry {
        uint64_t id;
        std::string address;
    };
    int perAddress_, total_;
    uint64_t next_ = 1;
    std::deque<Entry> order_;             // oldest first
    std::map<std::string, int> perAddressCount_;
};

}  // namespace platform::host
