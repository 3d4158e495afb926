// SPDX-License-Identifier: GPL-2.0-or-later
// One page's WebSocket. Until its join (the first message, with the token)
// it is pending and may be closed to make room; once admitted it reads the
// page's events and writes the host's messages from a bounded queue.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "platform/host/server_state.h"

namespace platform::host {

class PageSession : public std::enable_shared_from_this<PageSession> {
public:
    using Request = boost::beast::http::request<boost::beast::http::empty_body>;

    // `pendingId` is the connection's place in the pool of pending ones;
    // `deadline` the moment by which its join must have come.
    PageSession(HostServer::State& state, boost::beast::tcp_stream stream, uint64_t pendingId,
                std::chrono::steady_clock::time_point deadline);
    ~PageSession();

    // Answers the upgrade and waits for the join.
    void Accept(Request request);
    // Queues a message; a page that lets too much pile up is dropped.
    void Send(const std::shared_ptr<const std::string>& message);
    // Ends the connection with a close frame carrying `code` (after the
    // message being written, if any), or at once when that cannot be sent.
    void CloseWith(uint16_t code);
    // Ends the connection at once: the pending read and write end with an
    // error and drop their hold on the session.
    void Shut();

    bool ready = false;  // has its whole frame, takes broadcasts

private:
    void ReadJoin();
    void OnJoin(boost::beast::error_code ec);
    void Admit(const PageEvent& join);
    void Read();
    void OnRead(boost::beast::error_code ec);
    // Counts one frame, data or control, against the flood limit; false
    // when the page sent too many this second.
    bool CountFrame();
    // Takes one event of an admitted page.
    void TakeEvent(PageEvent event);
    void Write();
    void OnWrite(boost::beast::error_code ec, size_t bytes);
    void StartClose(uint16_t code);
    // Drops the queued messages but the one being written.
    void DropQueue();
    // The page's part in the game ends: the roster and the game hear of it.
    void Leave();

    HostServer::State& state_;
    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
    boost::asio::steady_timer timer_;
    boost::beast::flat_buffer buffer_;
    std::deque<std::shared_ptr<const std::string>> queue_;
    size_t queuedBytes_ = 0;
    uint64_t pendingId_;
    int id_ = 0;
    bool watcher_ = false;
    bool closed_ = false;
    bool writing_ = false;
    uint16_t closeAfterWrite_ = 0;
    std::chrono::steady_clock::time_point windowStart_{};
    int windowFrames_ = 0;
};

}  // namespace platform::host
