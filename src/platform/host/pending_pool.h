// SPDX-License-Identifier: GPL-2.0-or-later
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
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::host {

constexpr int MostPendingPerAddress = 16;
constexpr int MostPending = 256;

class PendingPool {
public:
    PendingPool(int perAddress = MostPendingPerAddress, int total = MostPending)
        : perAddress_(perAddress), total_(total) {}
    // Notes a new connection from `address`, which `close` ends; its number.
    // The connection that must make room for it leaves the pool and is
    // closed through its own `close`.
    uint64_t Add(const std::string& address, std::function<void()> close);
    // The connection ended or was admitted; its `close` is not called.
    void Remove(uint64_t id);
    // Replaces the `close` of a connection still in the pool.
    void SetClose(uint64_t id, std::function<void()> close);
    // Empties the pool, closing every connection in it.
    void CloseAll();
    int Count() const { return static_cast<int>(order_.size()); }
    int CountFrom(const std::string& address) const;

private:
    struct Entry {
        uint64_t id;
        std::string address;
        std::function<void()> close;
    };
    // Takes the entry out of the pool; false when there is none.
    bool Take(uint64_t id, Entry& taken);

    int perAddress_, total_;
    uint64_t next_ = 1;
    std::deque<Entry> order_;             // oldest first
    std::map<std::string, int> perAddressCount_;
};

}  // namespace platform::host
