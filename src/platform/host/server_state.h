// SPDX-License-Identifier: GPL-2.0-or-later
// What the server's sessions share. The server's thread runs one
// io_context; every session lives on it, so the tables below need no lock.
// The game thread reaches them only by posting work to the io_context, and
// the pages reach the game only through the inbox (a mutex held for a copy,
// never across I/O).
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "platform/host/host_server.h"
#include "platform/host/page_roster.h"
#include "platform/host/pending_pool.h"

namespace platform::host {

class PageSession;

struct HostServer::State {
    ServerOptions options;
    // Server thread only.
    std::map<int, std::weak_ptr<PageSession>> pages;  // admitted
    int nextPage = 1;
    PageRoster roster;
    PendingPool pending;
    std::string turnRecord;  // the last 'W' record
    bool stopping = false;
    // Shared with the game thread.
    mutable std::mutex inboxMutex;
    std::vector<int> joined;
    std::vector<PageEvent> events;
    std::function<void()> wake;
    std::atomic<int> pageCount{0}, watcherCount{0}, pendingCount{0};
    std::atomic<int> pageSessions{0};  // sockets of pages, admitted or not, still open
    std::atomic<uint32_t> takenSeats{0};
    std::atomic<uint64_t> joinedCount{0}, dropped{0}, faults{0}, bytesSent{0};
    std::atomic<uint64_t> refused[RefusedKinds] = {};
    // Destroyed first: the handlers it still holds refer to the fields above.
    boost::asio::io_context io{1};
    boost::asio::ip::tcp::acceptor acceptor{io};
    std::thread thread;

    // Calls the game's wake function, from the server's thread.
    void Wake();
    // Counts a refusal.
    void Refuse(RefusedKind kind) { refused[kind].fetch_add(1); }
    // Notes a connection that has not shown the token; `close` ends it when
    // a newer one needs its place. Its number in the pool.
    uint64_t AddPending(const std::string& address, std::function<void()> close);
    // The connection is no longer pending (admitted, or ended).
    void RemovePending(uint64_t id);
    // Sends the roster to every admitted page and updates the counts the
    // game thread reads.
    void RosterChanged();
    // Puts an event into the inbox and wakes the game.
    void Deliver(PageEvent event);
};

}  // namespace platform::host
