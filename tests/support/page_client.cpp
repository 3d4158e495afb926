// SPDX-License-Identifier: GPL-2.0-or-later
// The test page's client: asynchronous Beast calls run to their end or to
// the stream's deadline, so a test never hangs on a host that stays silent.
#include "support/page_client.h"

#include <sys/socket.h>

#include <chrono>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "platform/host/host_protocol.h"

namespace testsupport {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// Talks WebSocket and plain HTTP to a host on 127.0.0.1. PageClient keeps one io_context and one
// stream here; Open, Read, Send and Ping each set a deadline, start one asynchronous call and run
// the context until its handler has fired, so to the caller they look synchronous. The handlers
// capture locals by reference, which holds because the run ends before the method returns. Open
// has to succeed before the others are of use. The HTTP functions make a connection of their own
// for each call and share nothing with PageClient.
struct PageClient::State {
    net::io_context io;
    websocket::stream<beast::tcp_stream> ws{io};
};

PageClient::PageClient() : state_(std::make_unique<State>()) {}

PageClient::~PageClient() { Drop(); }

bool PageClient::Open(uint16_t port, int& status, const std::string& origin, int receiveBuffer,
                      const std::string& target) {
    status = 0;
    auto& stream = beast::get_lowest_layer(state_->ws);
    beast::error_code ec;
    tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), port);
    // Opened by hand ahead of the connect, so that the receive buffer can be set first: TCP
    // settles its window scaling while connecting, and a size set later may not hold the sender
    // back as meant.
    stream.socket().open(tcp::v4(), ec);
    if (ec) return false;
    if (receiveBuffer > 0) stream.socket().set_option(net::socket_base::receive_buffer_size(receiveBuffer), ec);
    // The ten seconds count from here and bound the asynchronous handshake below.
    stream.expires_after(std::chrono::seconds(10));
    stream.socket().connect(endpoint, ec);
    if (ec) return false;
    // 64 << 20 is 67,108,864 bytes (64 MiB); a longer message makes Read fail.
    state_->ws.read_message_max(64 << 20);
    std::string sentOrigin = origin == "own" ? "http://127.0.0.1:" + std::to_string(port) : origin;
    // The decorator is kept by the stream and called when the request is built, so it holds its
    // own copy of the origin.
    state_->ws.set_option(websocket::stream_base::decorator([sentOrigin](websocket::request_type& request) {
        if (!sentOrigin.empty()) request.set(http::field::origin, sentOrigin);
    }));
    websocket::response_type response;
    bool done = false;
    state_->ws.async_handshake(response, "127.0.0.1:" + std::to_string(port), target,
                               [&](beast::error_code result) {
                                   ec = result;
                                   done = true;
                               });
    // A context that ran out of work stays stopped. Without the restart, the next run would return
    // at once and the handler would not be called; Read, Send and Ping need it for the same
    // reason.
    state_->io.restart();
    state_->io.run();
    status = static_cast<int>(response.result_int());
    // A deadline stays on the stream until it is changed, and would otherwise cut off a later
    // call.
    stream.expires_never();
    return done && !ec;
}

bool PageClient::Join(uint16_t port, const std::string& token, int& status, int receiveBuffer,
                      const std::string& name, int seat, const std::string& key) {
    // The join is built and sent only when the socket has opened; otherwise `status` is all the
    // caller gets.
    return Open(port, status, "own", receiveBuffer) && Send(JoinMessage(token, name, seat, key));
}

int PageClient::CloseCode() const { return static_cast<int>(state_->ws.reason().code); }

// A deadline that passes closes the socket, so a Read that timed out cannot simply be tried again:
// the connection is gone. `message` is written only on success.
bool PageClient::Read(std::string& message, int timeoutMs) {
    beast::flat_buffer buffer;
    beast::error_code ec;
    bool done = false;
    beast::get_lowest_layer(state_->ws).expires_after(std::chrono::milliseconds(timeoutMs));
    state_->ws.async_read(buffer, [&](beast::error_code result, size_t) {
        ec = result;
        done = true;
    });
    state_->io.restart();
    state_->io.run();
    beast::get_lowest_layer(state_->ws).expires_never();
    if (!done || ec) return false;
    message = beast::buffers_to_string(buffer.data());
    return true;
}

bool PageClient::Send(const std::string& bytes, bool binary) {
    beast::error_code ec;
    bool done = false;
    // Binary or text is a setting of the stream that outlasts one message, so it is set anew for
    // each.
    state_->ws.binary(binary);
    beast::get_lowest_layer(state_->ws).expires_after(std::chrono::seconds(10));
    // net::buffer only points into `bytes`; that is enough because the write has ended before Send
    // returns.
    state_->ws.async_write(net::buffer(bytes), [&](beast::error_code result, size_t) {
        ec = result;
        done = true;
    });
    state_->io.restart();
    state_->io.run();
    beast::get_lowest_layer(state_->ws).expires_never();
    return done && !ec;
}

bool PageClient::Ping() {
    beast::error_code ec;
    bool done = false;
    beast::get_lowest_layer(state_->ws).expires_after(std::chrono::seconds(10));
    state_->ws.async_ping({}, [&](beast::error_code result) {
        ec = result;
        done = true;
    });
    state_->io.restart();
    state_->io.run();
    beast::get_lowest_layer(state_->ws).expires_never();
    return done && !ec;
}

bool PageClient::SendRaw(const std::string& bytes) {
    beast::error_code ec;
    // Goes to the TCP socket below the WebSocket layer, so a test can send broken or partial
    // frames. The stream knows nothing of these bytes.
    net::write(beast::get_lowest_layer(state_->ws).socket(), net::buffer(bytes), ec);
    return !ec;
}

void PageClient::Drop() {
    // The overload with an error code does not throw, which matters because the destructor comes
    // through here, perhaps after an earlier Drop.
    beast::error_code ignored;
    beast::get_lowest_layer(state_->ws).socket().close(ignored);
}

// Shuts down without closing: the descriptor stays valid for the thread that is reading, whose
// pending read then completes with an error or the end of the stream.
void PageClient::Shutdown() {
    ::shutdown(beast::get_lowest_layer(state_->ws).socket().native_handle(), SHUT_RDWR);
}

// The key goes out before the name, although the parameters come the other way round. The seat is
// cut to a single byte, so only 0 to 255 survive.
std::string JoinMessage(const std::string& token, const std::string& name, int seat, const std::string& key) {
    std::string message = "J";
    message += static_cast<char>(platform::host::ProtocolVersion);
    platform::host::AppendShortString(message, token);
    platform::host::AppendShortString(message, key);
    platform::host::AppendShortString(message, name);
    message += static_cast<char>(seat);
    return message;
}

namespace {

// Sends `request` on a new connection and reads one response; its status,
// 0 without an answer.
int Exchange(uint16_t port, const std::string& request, http::response<http::string_body>& response) {
    net::io_context io;
    tcp::socket socket(io);
    beast::error_code ec;
    socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port), ec);
    if (ec) return 0;
    net::write(socket, net::buffer(request), ec);
    if (ec) return 0;
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    // 1 << 20 is 1,048,576 bytes; a longer body fails the read, and the exchange then counts as
    // unanswered.
    parser.body_limit(1 << 20);
    http::read(socket, buffer, parser, ec);
    if (ec) return 0;
    response = parser.release();
    return static_cast<int>(response.result_int());
}

// `headers` is put in as it stands, so each of its lines must bring its own line end, or the
// Connection line would run into it.
std::string GetRequest(uint16_t port, const std::string& target, const std::string& headers) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" + headers +
           "Connection: close\r\n\r\n";
}

}  // namespace

bool HttpClosesAfter(uint16_t port, const std::string& request, int& status, int waitMs) {
    status = 0;
    net::io_context io;
    beast::tcp_stream stream(io);
    beast::error_code ec;
    stream.socket().connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port), ec);
    if (ec) return false;
    net::write(stream.socket(), net::buffer(request), ec);
    if (ec) return false;
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream.socket(), buffer, response, ec);
    if (ec) return false;
    status = static_cast<int>(response.result_int());
    // The end of the stream, not the deadline, must end this read.
    char byte;
    // Set only by an end of stream or a reset; a further byte from the host or the passed deadline
    // leaves it false.
    bool ended = false;
    stream.expires_after(std::chrono::milliseconds(waitMs));
    stream.async_read_some(net::buffer(&byte, 1), [&](beast::error_code result, size_t) {
        ended = result == net::error::eof || result == net::error::connection_reset;
    });
    io.run();
    return ended;
}

// The response's header lines, "Name: value\r\n" each.
std::string HeaderLines(const http::response<http::string_body>& response) {
    std::string lines;
    for (const auto& field : response) lines += std::string(field.name_string()) + ": " + std::string(field.value()) + "\r\n";
    return lines;
}

int HttpRaw(uint16_t port, const std::string& request, std::string* responseHeaders) {
    http::response<http::string_body> response;
    int status = Exchange(port, request, response);
    // Without an answer the response is still empty, so the caller's string is cleared and keeps
    // nothing from an earlier request.
    if (responseHeaders) *responseHeaders = HeaderLines(response);
    return status;
}

int HttpGet(uint16_t port, const std::string& target, const std::string& headers, std::string* body,
            std::string* responseHeaders) {
    http::response<http::string_body> response;
    int status = Exchange(port, GetRequest(port, target, headers), response);
    if (body) *body = response.body();
    if (responseHeaders) *responseHeaders = HeaderLines(response);
    return status;
}

}  // namespace testsupport
