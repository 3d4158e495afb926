// SPDX-License-Identifier: GPL-2.0-or-later
// The server's thread, its listening socket and what the game thread calls.
#include "platform/host/host_server.h"

#include <chrono>

#include <boost/asio/post.hpp>

#include "platform/host/page_session.h"
#include "platform/host/request_session.h"
#include "platform/host/server_state.h"

namespace platform::host {

namespace beast = boost::beast;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// How long the pages get to take the host's farewell before the thread ends.
constexpr auto FarewellTime = std::chrono::milliseconds(500);

// One accept is outstanding at a time, and its handler asks for the next. A failed accept other
// than an aborted one is skipped and accepting goes on. The `stopping` test catches a handler that
// was already queued with success when the destructor's task closed the acceptor; without it that
// handler would start one more session.
void Accept(HostServer::State& state) {
    state.acceptor.async_accept([&state](beast::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted || state.stopping) return;
        if (!ec) std::make_shared<RequestSession>(state, std::move(socket))->Start();
        Accept(state);
    });
}

// Every page that still plays or watches, held for a walk that may change the table.
std::vector<std::shared_ptr<PageSession>> AdmittedPages(HostServer::State& state) {
    // The table holds weak pointers, so an entry may outlive its session; such entries are passed
    // over. The strong pointers returned keep every listed session alive until the caller's loop
    // ends, even if a Send or CloseWith removes its entry meanwhile.
    std::vector<std::shared_ptr<PageSession>> pages;
    for (auto& [id, weak] : state.pages)
        if (auto page = weak.lock()) pages.push_back(page);
    return pages;
}

}  // namespace

// The callback is copied under the lock and called after the lock is released. It may therefore
// call TakeEvents or SetWake itself, which would deadlock if `inboxMutex` were still held.
void HostServer::State::Wake() {
    std::function<void()> call;
    {
        std::lock_guard<std::mutex> lock(inboxMutex);
        call = wake;
    }
    if (call) call();
}

// The count is copied to `pendingCount` after each change, here and in RemovePending, so that
// Counts can read it from another thread without touching `pending`.
uint64_t HostServer::State::AddPending(const std::string& address, std::function<void()> close) {
    uint64_t id = pending.Add(address, std::move(close));
    pendingCount.store(pending.Count());
    return id;
}

void HostServer::State::RemovePending(uint64_t id) {
    pending.Remove(id);
    pendingCount.store(pending.Count());
}

// To be called after a change to the roster. It copies the figures that the game thread reads
// through Counts and TakenSeats, then sends one shared record to all pages, so the text is built
// once however many there are.
void HostServer::State::RosterChanged() {
    pageCount.store(roster.Players());
    watcherCount.store(roster.Watchers());
    takenSeats.store(roster.TakenSeats());
    auto record = std::make_shared<const std::string>(roster.Record());
    for (auto& page : AdmittedPages(*this)) page->Send(record);
    Wake();  // the title counts the pages
}

// The event is queued before the wake, so a callback that looks at once finds it. The inner block
// ends the lock first because Wake takes the same mutex.
void HostServer::State::Deliver(PageEvent event) {
    {
        std::lock_guard<std::mutex> lock(inboxMutex);
        events.push_back(std::move(event));
    }
    Wake();
}

std::string DescribeRefused(const ServerCounts& counts) {
    // The order must follow RefusedKind, as the kind is the index. Counts of 2 and 1 for the first
    // two kinds give "2 without the join link, 1 from another site".
    static const char* const words[RefusedKinds] = {
        "without the join link", "from another site", "that sent nothing in time",
        "crowded out by newer ones", "malformed or asking for nothing here", "while the game was full",
    };
    std::string text;
    for (int kind = 0; kind < RefusedKinds; ++kind) {
        if (counts.refusedBy[kind] == 0) continue;
        if (!text.empty()) text += ", ";
        text += std::to_string(counts.refusedBy[kind]) + " " + words[kind];
    }
    return text;
}

HostServer::HostServer(ServerOptions options) : state_(std::make_unique<State>()) {
    state_->options = std::move(options);
}

HostServer::~HostServer() {
    // The thread runs only after a successful Start; otherwise there is nobody to tell and nothing
    // to join.
    if (!state_->thread.joinable()) return;
    // The pages hear that the game ended (and do not try to rejoin), then
    // everything stops.
    net::post(state_->io, [state = state_.get()] {
        // Set before the acceptor closes, so that no accept handler that runs later asks for
        // another connection. This task runs on the server's thread, where the sessions and the
        // page table are used.
        state->stopping = true;
        beast::error_code ignored;
        state->acceptor.close(ignored);
        for (auto& page : AdmittedPages(*state)) page->CloseWith(CloseGoingAway);
        state->pending.CloseAll();
    });
    // Waits in steps of 5 ms until the last page session is gone, but no longer than FarewellTime,
    // so a page that does not answer cannot hold up the exit.
    auto until = std::chrono::steady_clock::now() + FarewellTime;
    while (std::chrono::steady_clock::now() < until && state_->pageSessions.load() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Makes run() return even with operations outstanding. The join must follow before `state_` is
    // freed, because the thread and the posted tasks hold plain pointers to it.
    state_->io.stop();
    state_->thread.join();
}

bool HostServer::Start(std::string& error) {
    beast::error_code ec;
    auto address = net::ip::make_address(state_->options.address, ec);
    if (ec) {
        error = "\"" + state_->options.address + "\" is no IP address";
        return false;
    }
    tcp::endpoint endpoint(address, state_->options.port);
    // Each step runs only if the ones before it succeeded, so `ec` still holds the first failure
    // when the message is built.
    state_->acceptor.open(endpoint.protocol(), ec);
    // Has to be set before bind. On Linux it lets a restarted host take its port again while old
    // connections linger in TIME_WAIT.
    if (!ec) state_->acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) state_->acceptor.bind(endpoint, ec);
    if (!ec) state_->acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + state_->options.address + ":" +
                std::to_string(state_->options.port) + ": " + ec.message();
        return false;
    }
    // The first accept is started before the thread, since run() returns at once when the context
    // has no work.
    Accept(*state_);
    state_->thread = std::thread([state = state_.get()] { state->io.run(); });
    return true;
}

uint16_t HostServer::Port() const {
    // The error code form does not throw: when the socket is not open, the endpoint is a default
    // one and the port is 0.
    beast::error_code ec;
    return state_->acceptor.local_endpoint(ec).port();
}

void HostServer::SetWake(std::function<void()> wake) {
    std::lock_guard<std::mutex> lock(state_->inboxMutex);
    state_->wake = std::move(wake);
}

void HostServer::Broadcast(std::shared_ptr<const std::string> message) {
    // `ready` is read on the server's thread when the task runs, not when Broadcast is called. A
    // page without its whole frame is skipped, since a partial update would have nothing to build
    // on.
    net::post(state_->io, [state = state_.get(), message = std::move(message)] {
        for (auto& page : AdmittedPages(*state))
            if (page->ready) page->Send(message);
    });
}

void HostServer::SendWhole(int page, std::shared_ptr<const std::string> message) {
    net::post(state_->io, [state = state_.get(), page, message = std::move(message)] {
        // The page may have left since TakeJoined reported it; then the frame is dropped silently.
        auto found = state->pages.find(page);
        if (found == state->pages.end()) return;
        if (auto session = found->second.lock()) {
            session->ready = true;
            session->Send(message);
        }
    });
}

void HostServer::SetTurn(std::string record) {
    net::post(state_->io, [state = state_.get(), record = std::move(record)] {
        // Kept for pages that join later. Unlike Broadcast, the loop below does not ask for
        // `ready`, because a turn record does not depend on the frame.
        state->turnRecord = record;
        auto message = std::make_shared<const std::string>(record);
        for (auto& page : AdmittedPages(*state)) page->Send(message);
    });
}

std::vector<int> HostServer::TakeJoined() {
    std::lock_guard<std::mutex> lock(state_->inboxMutex);
    std::vector<int> joined;
    // The swap empties the shared list under the lock, so each joined page is reported once.
    joined.swap(state_->joined);
    return joined;
}

void HostServer::TakeEvents(std::vector<PageEvent>& events) {
    std::lock_guard<std::mutex> lock(state_->inboxMutex);
    for (PageEvent& event : state_->events) events.push_back(std::move(event));
    state_->events.clear();
}

uint32_t HostServer::TakenSeats() const { return state_->takenSeats.load(); }

ServerCounts HostServer::Counts() const {
    // Each counter is loaded by itself, so the figures may straddle a change on the server's
    // thread. `refused` is summed from the very values put in `refusedBy`, so those two agree.
    ServerCounts counts;
    counts.pages = state_->pageCount.load();
    counts.watchers = state_->watcherCount.load();
    counts.joined = state_->joinedCount.load();
    for (int kind = 0; kind < RefusedKinds; ++kind) {
        counts.refusedBy[kind] = state_->refused[kind].load();
        counts.refused += counts.refusedBy[kind];
    }
    counts.dropped = state_->dropped.load();
    counts.closedForFaults = state_->faults.load();
    counts.bytesSent = state_->bytesSent.load();
    counts.pending = state_->pendingCount.load();
    return counts;
}

}  // namespace platform::host
