// SPDX-License-Identifier: GPL-2.0-or-later
// An HTTP connection from its first byte to its end or its upgrade.
#include "platform/host/request_session.h"

#include <boost/beast/websocket.hpp>

#include "platform/host/join_token.h"
#include "platform/host/origin_check.h"
#include "platform/host/page_files.h"
#include "platform/host/page_session.h"

namespace platform::host {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

constexpr size_t LargestRequestHeader = 8192;
// A connection that has shown the token may wait this long for its next request.
constexpr auto KeepAliveTimeout = std::chrono::seconds(30);
// How long a refused request's rest is read before its connection closes.
constexpr auto LingerTime = std::chrono::milliseconds(500);
const char* const SocketPath = "/socket";
const char* const StatusPath = "/status";
const char* const JoinPagePath = "/remote.html";
const char* const TextType = "text/plain; charset=utf-8";

// The value of `name` in a query (a=b&c=d), or empty.
std::string QueryValue(beast::string_view query, beast::string_view name) {
    while (!query.empty()) {
        size_t end = query.find('&');
        beast::string_view part = query.substr(0, end);
        query = end == beast::string_view::npos ? beast::string_view{} : query.substr(end + 1);
        size_t equals = part.find('=');
        if (equals != beast::string_view::npos && part.substr(0, equals) == name)
            return std::string(part.substr(equals + 1));
    }
    return {};
}

// The errors of a request the parser could not read whole and the status
// they get; 0 for the ends of a connection that are no request at all.
http::status StatusOfUnread(beast::error_code ec) {
    if (ec == http::error::header_limit) return http::status::request_header_fields_too_large;
    if (ec == http::error::body_limit || ec == http::error::unexpected_body)
        return http::status::payload_too_large;
    if (ec.category() == http::make_error_code(http::error::end_of_stream).category() &&
        ec != http::error::end_of_stream && ec != http::error::partial_message) {
        return http::status::bad_request;
    }
    return http::status::unknown;
}

}  // namespace

RequestSession::RequestSession(HostServer::State& state, tcp::socket socket)
    : state_(state), stream_(std::move(socket)) {}

RequestSession::~RequestSession() {
    if (pendingId_) state_.RemovePending(pendingId_);
}

void RequestSession::Start() {
    beast::error_code ec;
    address_ = stream_.socket().remote_endpoint(ec).address().to_string();
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(state_.options.admissionTimeoutMs);
    std::weak_ptr<RequestSession> weak = weak_from_this();
    pendingId_ = state_.AddPending(address_, [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (!self->anyRequest_) self->state_.Refuse(RefusedCrowded);
        self->Close();
    });
    Read();
}

void RequestSession::Read() {
    parser_.emplace();
    parser_->header_limit(LargestRequestHeader);
    parser_->body_limit(0);
    if (pendingId_) {
        stream_.expires_at(deadline_);
    } else {
        stream_.expires_after(KeepAliveTimeout);
    }
    http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, size_t) {
        self->OnRead(ec);
    });
}

void RequestSession::OnRead(beast::error_code ec) {
    if (ec) {
        RefuseUnread(ec);
        return;
    }
    anyRequest_ = true;
    Route(parser_->release());
}

void RequestSession::RefuseUnread(beast::error_code ec) {
    http::status status = StatusOfUnread(ec);
    if (status == http::status::unknown) {
        if (ec == beast::error::timeout && pendingId_ && !anyRequest_) state_.Refuse(RefusedIdle);
        Close();
        return;
    }
    state_.Refuse(RefusedBadRequest);
    const char* words = status == http::status::request_header_fields_too_large ? "Headers too large.\n"
                        : status == http::status::payload_too_large        ? "No body, please.\n"
                                                                            : "Not a request.\n";
    Respond(11, status, TextType, words);
}

void RequestSession::Route(Request request) {
    unsigned version = request.version();
    if (request.method() != http::verb::get) {
        state_.Refuse(RefusedBadRequest);
        Respond(version, http::status::method_not_allowed, TextType, "Only GET.\n");
        return;
    }
    beast::string_view target = request.target();
    size_t question = target.find('?');
    beast::string_view path = target.substr(0, question);
    beast::string_view query =
        question == beast::string_view::npos ? beast::string_view{} : target.substr(question + 1);
    if (path == SocketPath) {
        Upgrade(std::move(request));
        return;
    }
    if (path == StatusPath) {
        // A page whose socket was refused asks why: its origin is not let in,
        // or the game is running (and the socket failed for another reason).
        bool allowed = OriginAllowed(std::string(request["X-Page-Origin"]), std::string(request[http::field::host]),
                                     state_.options.acceptedOrigins);
        Respond(version, http::status::ok, TextType, allowed ? "running\n" : "origin refused\n", true);
        return;
    }
    std::string file = std::string(path);
    if (path == "/") {
        std::string given = QueryValue(query, "join");
        if (!SameToken(given, state_.options.token)) {
            state_.Refuse(RefusedWithoutLink);
            Respond(version, http::status::forbidden, TextType,
                    given.size() == state_.options.token.size()
                        ? "This link is for an earlier game: the host has started a new one since. "
                          "Ask the host for the new link.\n"
                        : "This game needs the whole join link. Ask the host for it.\n");
            return;
        }
        // It showed the token: no longer a stranger that may be crowded out.
        state_.RemovePending(pendingId_);
        pendingId_ = 0;
        file = JoinPagePath;
    }
    const PageFile* found = FindPageFile(file);
    if (!found) {
        state_.Refuse(RefusedBadRequest);
        Respond(version, http::status::not_found, TextType, "Not here.\n");
        return;
    }
    Respond(version, http::status::ok, found->type,
            std::string(reinterpret_cast<const char*>(found->bytes), found->size), request.keep_alive());
}

void RequestSession::Upgrade(Request request) {
    if (!beast::websocket::is_upgrade(request)) {
        state_.Refuse(RefusedBadRequest);
        Respond(request.version(), http::status::bad_request, TextType, "Only a WebSocket here.\n");
        return;
    }
    if (!OriginAllowed(std::string(request[http::field::origin]), std::string(request[http::field::host]),
                       state_.options.acceptedOrigins)) {
        state_.Refuse(RefusedOrigin);
        Respond(request.version(), http::status::forbidden, TextType,
                "Only the game's own page may join it.\n");
        return;
    }
    // A connection that showed the token for the join page before is a
    // stranger again as a socket: it must show the token anew, in time.
    if (!pendingId_) {
        deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(state_.options.admissionTimeoutMs);
        pendingId_ = state_.AddPending(address_, [] {});
    }
    stream_.expires_never();
    auto page = std::make_shared<PageSession>(state_, std::move(stream_), pendingId_, deadline_);
    // The pool's entry goes with the socket to the page.
    pendingId_ = 0;
    page->Accept(std::move(request));
}

void RequestSession::Respond(unsigned version, http::status status, const char* type, std::string body,
                             bool keepAlive) {
    auto response = std::make_shared<http::response<http::string_body>>(status, version);
    response->set(http::field::server, "BoomVale");
    response->set(http::field::content_type, type);
    response->set(http::field::cache_control, "no-store");
    // The join page's address holds the token until the page takes it out.
    response->set("Referrer-Policy", "no-referrer");
    response->set("X-Content-Type-Options", "nosniff");
    response->set("Content-Security-Policy",
                  "default-src 'self'; connect-src 'self'; img-src 'self' data:; "
                  "frame-ancestors 'none'");
    if (status == http::status::method_not_allowed) response->set(http::field::allow, "GET");
    response->keep_alive(keepAlive && status == http::status::ok);
    response->body() = std::move(body);
    response->prepare_payload();
    http::async_write(stream_, *response, [self = shared_from_this(), response](beast::error_code ec, size_t) {
        if (!ec && response->keep_alive()) {
            self->Read();
        } else if (!ec) {
            self->Linger();
        } else {
            self->Close();
        }
    });
}

// Closing a socket with unread bytes in it resets the connection, and the
// client may lose the answer: the rest of its request is read and dropped
// for a moment first.
void RequestSession::Linger() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(LingerTime);
    DropRest();
}

void RequestSession::DropRest() {
    stream_.async_read_some(net::buffer(scratch_), [self = shared_from_this()](beast::error_code ec, size_t) {
        if (ec) {
            self->Close();
        } else {
            self->DropRest();
        }
    });
}

void RequestSession::Close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.socket().close(ignored);
}

}  // namespace platform::host
