// SPDX-License-Identifier: GPL-2.0-or-later
// A remote page without a browser: a WebSocket client of the host (Boost.Beast)
// whose every wait has a deadline, and a plain HTTP request.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace testsupport {

class PageClient {
public:
    PageClient();
    ~PageClient();
    // Connects to 127.0.0.1:port and opens the page's socket at `target`
    // as a page of `origin` (empty: no Origin header; "own": the host's own,
    // http://127.0.0.1:port). `receiveBuffer` above 0 shrinks the socket's
    // receive buffer first (a page that reads slowly fills it soon). False
    // when refused; `status` then holds the HTTP status (0: no answer).
    bool Open(uint16_t port, int& status, const std::string& origin = "own", int receiveBuffer = 0,
              const std::string& target = "/socket");
    // Opens the socket as the host's own page and sends the join with
    // `token`, `name` and `seat` (the tab's key is `key`). True when the
    // socket opened and the join went out; the host's answer (its first
    // message, or the close) is for Read.
    bool Join(uint16_t port, const std::string& token, int& status, int receiveBuffer = 0,
              const std::string& name = "", int seat = 0, const std::string& key = "");
    // The close code the host sent, after a Read that failed (0: none).
    int CloseCode() const;
    // The next message; false when the connection ended or `timeoutMs` passed.
    bool Read(std::string& message, int timeoutMs = 10000);
    // Sends one message, binary or text; false when the connection has ended.
    bool Send(const std::string& bytes, bool binary = true);
    // Sends a ping frame; false when the connection has ended.
    bool Ping();
    // Sends raw bytes on the socket, under the WebSocket framing.
    bool SendRaw(const std::string& bytes);
    // Ends the connection without a closing handshake, as a closed tab may.
    void Drop();
    // Shuts the socket down from another thread: a Read running there ends.
    void Shutdown();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// One GET of `target` on 127.0.0.1:port with extra header lines ("Name:
// value\r\n" each); the status, 0 without an answer. `body` gets the body,
// `responseHeaders` the response's header lines.
int HttpGet(uint16_t port, const std::string& target, const std::string& headers = "",
            std::string* body = nullptr, std::string* responseHeaders = nullptr);
// Sends `request` (which keeps the connection open) and reads the response;
// true when the host then closes the connection by itself within `waitMs`.
bool HttpClosesAfter(uint16_t port, const std::string& request, int& status, int waitMs = 5000);
// Sends `request` as it stands on a new connection and reads one response:
// its status, 0 without an answer; `responseHeaders` gets its header lines.
int HttpRaw(uint16_t port, const std::string& request, std::string* responseHeaders = nullptr);
// The join message a page sends first.
std::string JoinMessage(const std::string& token, const std::string& name = "", int seat = 0,
                        const std::string& key = "");

}  // namespace testsupport
