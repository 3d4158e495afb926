// SPDX-License-Identifier: GPL-2.0-or-later
// One HTTP connection: the page's files for anyone, the join page with the
// token, the socket's upgrade for a page of the host's own origin, and a
// status line for everything else. Until it has shown the token it is
// pending: it must do its business within the admission time and may be
// closed to make room for a newer connection.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "platform/host/server_state.h"

namespace platform::host {

class RequestSession : public std::enable_shared_from_this<RequestSession> {
public:
    RequestSession(HostServer::State& state, boost::asio::ip::tcp::socket socket);
    ~RequestSession();

    // Takes its place among the pending connections and reads the first request.
    void Start();

private:
    using Request = boost::beast::http::request<boost::beast::http::empty_body>;

    void Read();
    void OnRead(boost::beast::error_code ec);
    // The answer to a request that could not be read whole, if any.
    void RefuseUnread(boost::beast::error_code ec);
    void Route(Request request);
    void Upgrade(Request request);
    void Respond(unsigned version, boost::beast::http::status status, const char* type,
                 std::string body, bool keepAlive = false);
    void Linger();
    void DropRest();
    void Close();

    HostServer::State& state_;
    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::empty_body>> parser_;
    std::chrono::steady_clock::time_point deadline_;
    std::string address_;  // the client's, for the bounds of pending connections
    uint64_t pendingId_ = 0;
    char scratch_[4096];
    bool anyRequest_ = false;  // a whole request came (it is not an idle connection)
};

}  // namespace platform::host
