// SPDX-License-Identifier: GPL-2.0-or-later
// A page's socket from its upgrade to its end.
#include "platform/host/page_session.h"

#include <boost/asio/post.hpp>

#include "platform/host/join_token.h"

namespace platform::host {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;

namespace {
// A page that does not answer a close frame is cut off after this.
constexpr auto CloseGrace = std::chrono::seconds(1);
}  // namespace

// The deadline is only set here. Its wait starts in Accept, because weak_from_this gives nothing
// until a shared_ptr owns the session.
PageSession::PageSession(HostServer::State& state, beast::tcp_stream stream, uint64_t pendingId,
                         std::chrono::steady_clock::time_point deadline)
    : state_(state), ws_(std::move(stream)), timer_(state.io), pendingId_(pendingId) {
    timer_.expires_at(deadline);
    state_.pageSessions.fetch_add(1);
}

// pendingId_ is still set only when the page was never admitted. Leave does nothing if CloseWith
// or Shut has already run it.
PageSession::~PageSession() {
    state_.pageSessions.fetch_sub(1);
    if (pendingId_) state_.RemovePending(pendingId_);
    if (!state_.stopping) Leave();
}

void PageSession::Accept(Request request) {
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
        response.set(beast::http::field::server, "BoomVale");
    }));
    ws_.read_message_max(LargestPageMessage);
    ws_.binary(true);
    // Pings and pongs count against the flood limit like events.
    ws_.control_callback([this](websocket::frame_type, beast::string_view) {
        if (!CountFrame()) {
            // Posted rather than closed here, since Beast runs the control callback in the midst
            // of a read. Several frames over the limit may each post one; closed_ lets only the
            // first count a fault.
            net::post(state_.io, [self = shared_from_this()] {
                if (self->closed_) return;
                self->state_.faults.fetch_add(1);
                self->CloseWith(CloseBrokeRules);
            });
        }
    });
    // Replaces the request's `close`, whose stream has moved into this session. The reference is
    // weak, so the pool's entry does not keep the session alive.
    std::weak_ptr<PageSession> weak = weak_from_this();
    // A socket that has not joined yet may have to make room for a newer
    // connection, as a silent request does.
    state_.pending.SetClose(pendingId_, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->state_.Refuse(RefusedCrowded);
        self->Shut();
    });
    timer_.async_wait([weak](beast::error_code ec) {
        auto self = weak.lock();
        // Admit cancels the timer, but a wait that has already run out can still arrive without an
        // error; id_ then tells that the join came first.
        if (ec || !self || self->id_ != 0 || self->closed_) return;
        self->state_.Refuse(RefusedIdle);
        self->CloseWith(CloseTooLate);
    });
    ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
        if (!ec) self->ReadJoin();
    });
}

// The handler's shared_ptr keeps the session alive, as state_.pages, the pool and the timer hold
// only weak ones. When the last outstanding operation ends, the session goes with it.
void PageSession::ReadJoin() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, size_t) {
        self->OnJoin(ec);
    });
}

void PageSession::OnJoin(beast::error_code ec) {
    if (ec) {
        if (ec == websocket::error::message_too_big) state_.faults.fetch_add(1);
        Shut();
        return;
    }
    PageEvent join;
    auto data = buffer_.cdata();
    bool good = ws_.got_binary() && CountFrame() &&
                ReadPageEvent(static_cast<const uint8_t*>(data.data()), data.size(), join) &&
                join.kind == EventJoin;
    buffer_.consume(buffer_.size());
    if (!good) {
        state_.faults.fetch_add(1);
        CloseWith(CloseBrokeRules);
        return;
    }
    if (!SameToken(join.token, state_.options.token)) {
        state_.Refuse(RefusedWithoutLink);
        CloseWith(CloseOldLink);
        return;
    }
    Admit(join);
}

void PageSession::Admit(const PageEvent& join) {
    // The number is used up only once the roster takes the page: a refused join leaves nextPage as
    // it was.
    int id = state_.nextPage;
    if (!state_.roster.Join(id, join.pageKey, join.name, join.seat, watcher_)) {
        state_.Refuse(RefusedFull);
        CloseWith(CloseFull);
        return;
    }
    ++state_.nextPage;
    id_ = id;
    // From here on a newer connection cannot crowd the page out, and the destructor has no pool
    // entry left to remove.
    state_.RemovePending(pendingId_);
    pendingId_ = 0;
    timer_.cancel();
    state_.pages[id_] = weak_from_this();
    state_.joinedCount.fetch_add(1);
    std::string admitted;
    AppendAdmitted(admitted, id_, watcher_ ? RoleWatcher : RolePlayer);
    Send(std::make_shared<const std::string>(std::move(admitted)));
    if (!state_.turnRecord.empty()) Send(std::make_shared<const std::string>(state_.turnRecord));
    // Into the inbox before the counts change: whoever sees the page
    // counted finds it there too, and its whole frame follows the records above.
    {
        std::lock_guard<std::mutex> lock(state_.inboxMutex);
        state_.joined.push_back(id_);
    }
    state_.RosterChanged();
    Read();
}

void PageSession::Read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, size_t) {
        self->OnRead(ec);
    });
}

void PageSession::OnRead(beast::error_code ec) {
    if (ec) {
        // A message over the limit is the page's fault; Beast has sent
        // the close frame for it.
        if (ec == websocket::error::message_too_big) state_.faults.fetch_add(1);
        Shut();
        return;
    }
    PageEvent event;
    auto data = buffer_.cdata();
    bool good = ws_.got_binary() && CountFrame() &&
                ReadPageEvent(static_cast<const uint8_t*>(data.data()), data.size(), event) &&
                event.kind != EventJoin;
    buffer_.consume(buffer_.size());
    if (!good) {
        state_.faults.fetch_add(1);
        CloseWith(CloseBrokeRules);
        return;
    }
    TakeEvent(std::move(event));
    // The next read starts only after the event is taken and the buffer emptied, so events are
    // handled one by one, in the order sent.
    Read();
}

// A window opens with a frame, not on the clock's full second. With a limit of 3, frames at 0.0,
// 0.2 and 0.4 s pass, one at 0.9 s is the fourth and gives false, and one at 1.0 s would open a
// new window.
bool PageSession::CountFrame() {
    auto now = std::chrono::steady_clock::now();
    if (now - windowStart_ >= std::chrono::seconds(1)) {
        windowStart_ = now;
        windowFrames_ = 0;
    }
    return ++windowFrames_ <= state_.options.eventsPerSecond;
}

void PageSession::TakeEvent(PageEvent event) {
    // Handled before the watcher check, so a watcher can still change its name.
    if (event.kind == EventIdentity) {
        state_.roster.ChangeIdentity(id_, event.seat, event.name);
        state_.RosterChanged();
        return;
    }
    // A watcher's page sends nothing; what it sends anyway goes nowhere.
    if (watcher_) return;
    // Page and seat come from the server's own records, whatever the message held. The seat is
    // looked up for each event because it can change between two.
    event.page = id_;
    event.seat = state_.roster.SeatOf(id_);
    state_.Deliver(std::move(event));
}

// The sum includes the message being written. With a limit of 1000 and 900 bytes queued, 100 more
// still fit, while 101 close the connection and are not queued.
void PageSession::Send(const std::shared_ptr<const std::string>& message) {
    if (closed_) return;
    queuedBytes_ += message->size();
    if (queuedBytes_ > state_.options.sendQueueLimit) {
        state_.dropped.fetch_add(1);
        CloseWith(CloseTooSlow);
        return;
    }
    queue_.push_back(message);
    if (!writing_) Write();
}

void PageSession::Write() {
    writing_ = true;
    // The buffer points into the string at the queue's front, so that entry must stay until
    // OnWrite. Beast allows one message write at a time, which writing_ ensures.
    ws_.async_write(net::buffer(*queue_.front()),
                    [self = shared_from_this()](beast::error_code ec, size_t bytes) {
                        self->OnWrite(ec, bytes);
                    });
}

void PageSession::OnWrite(beast::error_code ec, size_t bytes) {
    writing_ = false;
    if (ec) {
        Shut();
        // The message just written is no longer in use.
        queue_.clear();
        return;
    }
    state_.bytesSent.fetch_add(bytes);
    queuedBytes_ -= queue_.front()->size();
    queue_.pop_front();
    if (closeAfterWrite_) {
        StartClose(closeAfterWrite_);
        closeAfterWrite_ = 0;
        return;
    }
    if (!closed_ && !queue_.empty()) Write();
}

// The first call decides the code. closed_ is set before Leave, so that nothing the roster change
// sets off can queue another message here.
void PageSession::CloseWith(uint16_t code) {
    if (closed_) return;
    closed_ = true;
    Leave();
    DropQueue();
    std::weak_ptr<PageSession> weak = weak_from_this();
    // The new expiry also cancels the wait for the join deadline. It covers both the rest of a
    // running write and the close handshake.
    timer_.expires_after(CloseGrace);
    timer_.async_wait([weak](beast::error_code ec) {
        if (auto self = weak.lock(); self && !ec) self->Shut();
    });
    if (writing_) {
        closeAfterWrite_ = code;
    } else {
        StartClose(code);
    }
}

void PageSession::StartClose(uint16_t code) {
    ws_.async_close(websocket::close_reason(code), [self = shared_from_this()](beast::error_code) {
        self->Shut();
    });
}

// Must not return early on closed_: CloseWith sets it and relies on this method to close the
// socket afterwards.
void PageSession::Shut() {
    closed_ = true;
    Leave();
    DropQueue();
    beast::error_code ignored;
    auto& socket = beast::get_lowest_layer(ws_).socket();
    if (!socket.is_open()) return;
    socket.shutdown(net::ip::tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    timer_.cancel();
}

// The message at the front may be being written: it stays until that write
// ends, the rest goes now.
void PageSession::DropQueue() {
    if (writing_) {
        // A running write implies a front entry, so this never lengthens the queue.
        queue_.resize(1);
    } else {
        queue_.clear();
    }
    queuedBytes_ = 0;
}

void PageSession::Leave() {
    if (id_ == 0) return;
    int id = id_;
    // Cleared first, so that a further call from CloseWith, Shut or the destructor returns at once
    // and the game gets a single EventLeft.
    id_ = 0;
    state_.pages.erase(id);
    state_.roster.Leave(id);
    state_.RosterChanged();
    PageEvent left;
    left.kind = EventLeft;
    left.page = id;
    state_.Deliver(std::move(left));
}

}  // namespace platform::host
