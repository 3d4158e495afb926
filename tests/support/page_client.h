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
    // (e.g. "/socket?join=TOKEN"). `receiveBuffer` above 0 shrinks the
    // socket's receive buffer first (a page that reads slowly fills it
    // soon). False when refused; `status` then holds the HTTP status (0:
    // no answer).
    bool Join(uint16_t port, const std::string& target, int& status, int receiveBuffer = 0);
    // The next message; false when the connection ended or `timeoutMs` passed.
    bool Read(std::string& message, int timeoutMs = 10000);
    // Sends one message, binary or text; false when the connection has ended.
    bool Send(const std::string& bytes, bool binary = true);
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
// value\r\n" each); the status, 0 without an answer. `body` gets the body.
int HttpGet(uint16_t port, const std::string& target, const std::string& headers = "",
            std::string* body = nullptr);

}  // namespace testsupport
