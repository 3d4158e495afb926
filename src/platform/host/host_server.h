// The host's server: HTTP for the page and a WebSocket per page, on a thread
// of its own (Boost.Beast over Asio). The game thread hands it messages and
// takes the pages' events; neither call waits for the network: messages go
// into a bounded queue per page, and a page whose queue overflows (it does
// not read) is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host_protocol.h"

namespace platform::host {

constexpr int MostPages = 9;                 // pages at once; the host is the tenth player
constexpr int MostEventsPerSecond = 200;     // more from one page is a flood
constexpr size_t LargestSendQueue = 4 << 20; // bytes waiting for one page before it is dropped

struct ServerOptions {
    std::string address = "127.0.0.1";
    uint16_t port = 0;            // 0: any free port
    std::string token;            // the join token
    size_t sendQueueLimit = LargestSendQueue;
    int eventsPerSecond = MostEventsPerSecond;
};

// What the server has seen, for the title, tests and measurements.
struct ServerCounts {
    int pages = 0;              // pages connected now
    uint64_t joined = 0;        // pages that ever connected
    uint64_t refused = 0;       // requests without the right token
    uint64_t dropped = 0;       // pages dropped because they did not read
    uint64_t closedForFaults = 0;  // pages closed for a malformed, large or flooding message
    uint64_t bytesSent = 0;     // message bytes handed to the pages' sockets
};

class HostServer {
public:
    explicit HostServer(ServerOptions options);
    // Closes every connection and ends the thread.
    ~HostServer();
    HostServer(const HostServer&) = delete;
    HostServer& operator=(const HostServer&) = delete;

    // Listens and starts the thread; false with the reason when the address
    // cannot be listened on.
    bool Start(std::string& error);
    // The port listened on (the one chosen when 0 was asked for).
    uint16_t Port() const;
    // Called on the server's thread whenever a page joined or sent events.
    void SetWake(std::function<void()> wake);

    // Sends the message to every page that has its whole frame.
    void Broadcast(std::shared_ptr<const std::string> message);
    // Sends a page its whole frame; from then on it gets every broadcast.
    void SendWhole(int page, std::shared_ptr<const std::string> message);
    // The pages that joined since the last call and wait for a whole frame.
    std::vector<int> TakeJoined();
    // Moves the events the pages sent since the last call to the end of `events`.
    void TakeEvents(std::vector<PageEvent>& events);
    // A snapshot of the counts.
    ServerCounts Counts() const;

    // What the sessions share (defined with them).
    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace platform::host
