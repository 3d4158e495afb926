// SPDX-License-Identifier: GPL-2.0-or-later
// The host's server: HTTP for the page and a WebSocket per page, on a thread
// of its own (Boost.Beast over Asio). The game thread hands it messages and
// takes the pages' events; neither call waits for the network: messages go
// into a bounded queue per page, and a page whose queue overflows (it does
// not read) is dropped.
//
// Admission: the page's files carry no secret and are served to anyone; the
// join page itself (/?join=TOKEN) only with the token. A socket is opened
// only for a page of the host's own origin (or one it was told to accept),
// and is admitted only when its first message shows the token, within a few
// seconds. Nothing is kept in a cookie.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host_protocol.h"
#include "platform/host/origin_check.h"
#include "platform/host/page_roster.h"

namespace platform::host {

constexpr int MostEventsPerSecond = 200;     // more from one page (pings included) is a flood
constexpr size_t LargestSendQueue = 4 << 20; // bytes waiting for one page before it is dropped
constexpr int AdmissionTimeoutMs = 5000;     // to show the token, from the connection's start

// Why the server turned a connection away, for the host's last line.
enum RefusedKind {
    RefusedWithoutLink,  // the join page or a socket without this game's token
    RefusedOrigin,       // a socket opened by a page of another site
    RefusedIdle,         // a connection that sent no request, or no join, in time
    RefusedCrowded,      // a silent connection that made room for a newer one
    RefusedBadRequest,   // malformed, not GET, too large, or nothing there
    RefusedFull,         // nine pages play and 32 watch already
    RefusedKinds
};

struct ServerOptions {
    std::string address = "127.0.0.1";
    uint16_t port = 0;            // 0: any free port
    std::string token;            // the join token
    std::vector<WebOrigin> acceptedOrigins;  // beside the host's own
    size_t sendQueueLimit = LargestSendQueue;
    int eventsPerSecond = MostEventsPerSecond;
    int admissionTimeoutMs = AdmissionTimeoutMs;
};

// What the server has seen, for the title, tests and measurements.
struct ServerCounts {
    int pages = 0;              // pages that play, connected now
    int watchers = 0;           // pages that watch, connected now
    uint64_t joined = 0;        // pages that were ever admitted
    uint64_t refused = 0;       // connections turned away, all kinds
    uint64_t refusedBy[RefusedKinds] = {};
    uint64_t dropped = 0;       // pages dropped because they did not read
    uint64_t closedForFaults = 0;  // pages closed for a malformed, large or flooding message
    uint64_t bytesSent = 0;     // message bytes handed to the pages' sockets
    int pending = 0;            // connections that have not shown the token yet
};

// "N without the join link, M from another site, ..." for the kinds that
// happened; empty when nothing was refused.
std::string DescribeRefused(const ServerCounts& counts);

class HostServer {
public:
    explicit HostServer(ServerOptions options);
    // Tells every page that the game ended, closes every connection and
    // ends the thread.
    ~HostServer();
    HostServer(const HostServer&) = delete;
    HostServer& operator=(const HostServer&) = delete;

    // Listens and starts the thread; false with the reason when the address
    // cannot be listened on.
    bool Start(std::string& error);
    // The port listened on (the one chosen when 0 was asked for).
    uint16_t Port() const;
    // Called on the server's thread whenever a page joined, left or sent events.
    void SetWake(std::function<void()> wake);

    // Sends the message to every page that has its whole frame.
    void Broadcast(std::shared_ptr<const std::string> message);
    // Sends a page its whole frame; from then on it gets every broadcast.
    void SendWhole(int page, std::shared_ptr<const std::string> message);
    // Whose turn it is (a 'W' record): sent to every page now and to each
    // page that joins later.
    void SetTurn(std::string record);
    // The pages that joined since the last call and wait for a whole frame.
    std::vector<int> TakeJoined();
    // Moves the events the pages sent since the last call (and EventLeft
    // for each page that left) to the end of `events`.
    void TakeEvents(std::vector<PageEvent>& events);
    // Bit s is set while a connected page holds seat s.
    uint32_t TakenSeats() const;
    // A snapshot of the counts.
    ServerCounts Counts() const;

    // What the sessions share (server_state.h).
    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace platform::host
