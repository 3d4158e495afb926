// The server's thread runs one io_context; every session lives on it, so
// the sessions' table and their queues need no lock. The game thread reaches
// them only by posting work to the io_context, and the pages reach the game
// only through the inbox (a mutex held for a copy, never across I/O).
#include "platform/host/host_server.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "platform/host/join_token.h"
#include "platform/host/page_files.h"

namespace platform::host {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

constexpr size_t LargestRequestHeader = 8192;
// A connection that has not sent its request by then is closed.
constexpr auto RequestTimeout = std::chrono::seconds(10);
// Connections that are not pages yet; more are closed at once, so that a
// crowd of idle sockets cannot use up the process's files.
constexpr int MostRequestConnections = 32;
const char* const SocketPath = "/socket";
const char* const PagePath = "/remote.html";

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

// The value of cookie `name` in a Cookie header (a=b; c=d), or empty.
std::string CookieValue(beast::string_view header, const std::string& name) {
    while (!header.empty()) {
        size_t end = header.find(';');
        beast::string_view part = header.substr(0, end);
        header = end == beast::string_view::npos ? beast::string_view{} : header.substr(end + 1);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        size_t equals = part.find('=');
        if (equals != beast::string_view::npos && part.substr(0, equals) == name)
            return std::string(part.substr(equals + 1));
    }
    return {};
}

}  // namespace

class PageSession;

struct HostServer::State {
    ServerOptions options;
    std::string cookieName;
    // Server thread only.
    std::map<int, std::weak_ptr<PageSession>> pages;
    int nextPage = 1;
    int requestConnections = 0;
    // Shared with the game thread.
    mutable std::mutex inboxMutex;
    std::vector<int> joined;
    std::vector<PageEvent> events;
    std::function<void()> wake;
    std::atomic<int> pageCount{0};
    std::atomic<uint64_t> joinedCount{0}, refused{0}, dropped{0}, faults{0}, bytesSent{0};
    // Destroyed first: the handlers it still holds refer to the fields above.
    net::io_context io{1};
    tcp::acceptor acceptor{io};
    std::thread thread;

    void Wake() {
        std::function<void()> call;
        {
            std::lock_guard<std::mutex> lock(inboxMutex);
            call = wake;
        }
        if (call) call();
    }
};

// One page's WebSocket: reads its events, writes the host's messages from a
// bounded queue.
class PageSession : public std::enable_shared_from_this<PageSession> {
public:
    PageSession(HostServer::State& state, tcp::socket socket)
        : state_(state), ws_(std::move(socket)) {}

    ~PageSession() {
        if (id_ == 0) return;
        state_.pages.erase(id_);
        state_.pageCount.fetch_sub(1);
        state_.Wake();  // the title counts the pages
    }

    void Accept(http::request<http::empty_body> request) {
        beast::get_lowest_layer(ws_).expires_never();
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
            response.set(http::field::server, "BoomVale");
        }));
        ws_.read_message_max(LargestPageMessage);
        ws_.binary(true);
        ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->Joined();
        });
    }

    // Queues a message; a page that lets too much pile up is dropped.
    void Send(const std::shared_ptr<const std::string>& message) {
        if (closed_) return;
        queuedBytes_ += message->size();
        if (queuedBytes_ > state_.options.sendQueueLimit) {
            state_.dropped.fetch_add(1);
            Shut();
            return;
        }
        queue_.push_back(message);
        if (queue_.size() == 1) Write();
    }

    bool ready = false;  // has its whole frame, takes broadcasts

private:
    void Joined() {
        if (state_.pageCount.load() >= MostPages) {
            // Lost a race with another page: the count was checked at the
            // request, but both were accepted.
            Shut();
            return;
        }
        id_ = state_.nextPage++;
        state_.pages[id_] = weak_from_this();
        state_.pageCount.fetch_add(1);
        state_.joinedCount.fetch_add(1);
        {
            std::lock_guard<std::mutex> lock(state_.inboxMutex);
            state_.joined.push_back(id_);
        }
        state_.Wake();
        Read();
    }

    void Read() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, size_t) {
            self->OnRead(ec);
        });
    }

    void OnRead(beast::error_code ec) {
        if (ec) {
            // A message over the limit is the page's fault; Beast has sent
            // the close frame for it.
            if (ec == websocket::error::message_too_big) state_.faults.fetch_add(1);
            Shut();
            return;
        }
        auto now = std::chrono::steady_clock::now();
        if (now - windowStart_ >= std::chrono::seconds(1)) {
            windowStart_ = now;
            windowEvents_ = 0;
        }
        PageEvent event;
        auto data = buffer_.cdata();
        bool good = ws_.got_binary() &&
                    ReadPageEvent(static_cast<const uint8_t*>(data.data()), data.size(), event) &&
                    ++windowEvents_ <= state_.options.eventsPerSecond;
        buffer_.consume(buffer_.size());
        if (!good) {
            state_.faults.fetch_add(1);
            Shut();
            return;
        }
        {
            std::lock_guard<std::mutex> lock(state_.inboxMutex);
            state_.events.push_back(std::move(event));
        }
        state_.Wake();
        Read();
    }

    void Write() {
        ws_.async_write(net::buffer(*queue_.front()),
                        [self = shared_from_this()](beast::error_code ec, size_t bytes) {
                            self->OnWrite(ec, bytes);
                        });
    }

    void OnWrite(beast::error_code ec, size_t bytes) {
        if (ec || closed_) {
            Shut();
            // The message just written is no longer in use.
            queue_.clear();
            return;
        }
        state_.bytesSent.fetch_add(bytes);
        queuedBytes_ -= queue_.front()->size();
        queue_.pop_front();
        if (!queue_.empty()) Write();
    }

    // Ends the connection at once: the pending read and write end with an
    // error and drop their hold on the session.
    void Shut() {
        if (closed_) return;
        closed_ = true;
        // The message at the front may be being written: it stays until
        // that write ends (OnWrite), the rest goes now.
        if (queue_.size() > 1) queue_.erase(std::next(queue_.begin()), queue_.end());
        queuedBytes_ = 0;
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }

    HostServer::State& state_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
    std::deque<std::shared_ptr<const std::string>> queue_;
    size_t queuedBytes_ = 0;
    int id_ = 0;
    bool closed_ = false;
    std::chrono::steady_clock::time_point windowStart_{};
    int windowEvents_ = 0;
};

// One HTTP connection: the page's files for a request with the token, the
// WebSocket upgrade for a page, 403 for the rest.
class RequestSession : public std::enable_shared_from_this<RequestSession> {
public:
    RequestSession(HostServer::State& state, tcp::socket socket)
        : state_(state), stream_(std::move(socket)) {
        ++state_.requestConnections;
    }
    ~RequestSession() { --state_.requestConnections; }

    void Read() {
        parser_.emplace();
        parser_->header_limit(LargestRequestHeader);
        parser_->body_limit(0);
        stream_.expires_after(RequestTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, size_t) {
                             self->OnRead(ec);
                         });
    }

private:
    void OnRead(beast::error_code ec) {
        if (ec) {
            beast::error_code ignored;
            stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
            return;
        }
        http::request<http::empty_body> request = parser_->release();
        beast::string_view target = request.target();
        size_t question = target.find('?');
        beast::string_view path = target.substr(0, question);
        beast::string_view query =
            question == beast::string_view::npos ? beast::string_view{} : target.substr(question + 1);
        std::string given = QueryValue(query, "join");
        if (given.empty()) given = CookieValue(request[http::field::cookie], state_.cookieName);
        if (!SameToken(given, state_.options.token)) {
            state_.refused.fetch_add(1);
            Respond(request, http::status::forbidden, "text/plain; charset=utf-8",
                    "This game needs the whole join link.\n");
            return;
        }
        if (request.method() != http::verb::get) {
            Respond(request, http::status::method_not_allowed, "text/plain; charset=utf-8",
                    "Only GET.\n");
            return;
        }
        if (path == SocketPath && websocket::is_upgrade(request)) {
            if (state_.pageCount.load() >= MostPages) {
                Respond(request, http::status::service_unavailable, "text/plain; charset=utf-8",
                        "Nine pages have joined already.\n");
                return;
            }
            stream_.expires_never();
            auto page = std::make_shared<PageSession>(state_, stream_.release_socket());
            page->Accept(std::move(request));
            return;
        }
        const PageFile* file = FindPageFile(path == "/" ? std::string(PagePath) : std::string(path));
        if (!file) {
            Respond(request, http::status::not_found, "text/plain; charset=utf-8", "Not here.\n");
            return;
        }
        Respond(request, http::status::ok, file->type,
                std::string(reinterpret_cast<const char*>(file->bytes), file->size));
    }

    void Respond(const http::request<http::empty_body>& request, http::status status,
                 const char* type, std::string body) {
        auto response = std::make_shared<http::response<http::string_body>>(status, request.version());
        response->set(http::field::server, "BoomVale");
        response->set(http::field::content_type, type);
        response->set(http::field::cache_control, "no-store");
        // The token is in the page's address: it goes to no other site.
        response->set("Referrer-Policy", "no-referrer");
        response->set("X-Content-Type-Options", "nosniff");
        response->set("Content-Security-Policy",
                      "default-src 'self'; connect-src 'self'; img-src 'self' data:; "
                      "frame-ancestors 'none'");
        if (status == http::status::ok) {
            // The page's scripts and its socket are asked for without the
            // token in their addresses: the cookie carries it, to this port only.
            response->set(http::field::set_cookie,
                          state_.cookieName + "=" + state_.options.token +
                              "; Path=/; HttpOnly; SameSite=Strict");
        }
        response->keep_alive(request.keep_alive() && status == http::status::ok);
        response->body() = std::move(body);
        response->prepare_payload();
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response](beast::error_code ec, size_t) {
                              if (!ec && response->keep_alive()) {
                                  self->Read();
                              } else {
                                  beast::error_code ignored;
                                  self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                              }
                          });
    }

    HostServer::State& state_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::empty_body>> parser_;
};

namespace {

void Accept(HostServer::State& state) {
    state.acceptor.async_accept([&state](beast::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted) return;
        if (!ec) {
            if (state.requestConnections >= MostRequestConnections) {
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                std::make_shared<RequestSession>(state, std::move(socket))->Read();
            }
        }
        Accept(state);
    });
}

}  // namespace

HostServer::HostServer(ServerOptions options) : state_(std::make_unique<State>()) {
    state_->options = std::move(options);
}

HostServer::~HostServer() {
    if (state_->thread.joinable()) {
        state_->io.stop();
        state_->thread.join();
    }
}

bool HostServer::Start(std::string& error) {
    beast::error_code ec;
    auto address = net::ip::make_address(state_->options.address, ec);
    if (ec) {
        error = "\"" + state_->options.address + "\" is no IP address";
        return false;
    }
    tcp::endpoint endpoint(address, state_->options.port);
    state_->acceptor.open(endpoint.protocol(), ec);
    if (!ec) state_->acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) state_->acceptor.bind(endpoint, ec);
    if (!ec) state_->acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + state_->options.address + ":" +
                std::to_string(state_->options.port) + ": " + ec.message();
        return false;
    }
    state_->cookieName = "boomvale-join-" + std::to_string(Port());
    Accept(*state_);
    state_->thread = std::thread([state = state_.get()] { state->io.run(); });
    return true;
}

uint16_t HostServer::Port() const {
    beast::error_code ec;
    return state_->acceptor.local_endpoint(ec).port();
}

void HostServer::SetWake(std::function<void()> wake) {
    std::lock_guard<std::mutex> lock(state_->inboxMutex);
    state_->wake = std::move(wake);
}

void HostServer::Broadcast(std::shared_ptr<const std::string> message) {
    net::post(state_->io, [state = state_.get(), message = std::move(message)] {
        // Copied first: a dropped page leaves the table while we go through it.
        std::vector<std::shared_ptr<PageSession>> pages;
        for (auto& [id, weak] : state->pages)
            if (auto page = weak.lock(); page && page->ready) pages.push_back(page);
        for (auto& page : pages) page->Send(message);
    });
}

void HostServer::SendWhole(int page, std::shared_ptr<const std::string> message) {
    net::post(state_->io, [state = state_.get(), page, message = std::move(message)] {
        auto found = state->pages.find(page);
        if (found == state->pages.end()) return;
        if (auto session = found->second.lock()) {
            session->ready = true;
            session->Send(message);
        }
    });
}

std::vector<int> HostServer::TakeJoined() {
    std::lock_guard<std::mutex> lock(state_->inboxMutex);
    std::vector<int> joined;
    joined.swap(state_->joined);
    return joined;
}

void HostServer::TakeEvents(std::vector<PageEvent>& events) {
    std::lock_guard<std::mutex> lock(state_->inboxMutex);
    for (PageEvent& event : state_->events) events.push_back(std::move(event));
    state_->events.clear();
}

ServerCounts HostServer::Counts() const {
    ServerCounts counts;
    counts.pages = state_->pageCount.load();
    counts.joined = state_->joinedCount.load();
    counts.refused = state_->refused.load();
    counts.dropped = state_->dropped.load();
    counts.closedForFaults = state_->faults.load();
    counts.bytesSent = state_->bytesSent.load();
    return counts;
}

}  // namespace platform::host
