// SPDX-License-Identifier: GPL-2.0-or-later
// A hostile crowd against a running host, beside one good page: for SECONDS
// it opens connections that send random bytes instead of HTTP, requests
// without the token, and pages that send random, oversized, text and
// flooding messages or break the WebSocket framing. No message it sends is
// one the host would take as input, so the game stays where it was. At the
// end the good page must still be connected and show the picture PNG (the
// host's snapshot of that screen).
//   host_fuzz_client PORT TOKEN SECONDS SEED PNG
// Exit code 0 when the good page kept its picture, 1 when not.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include <deque>
#include <memory>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include "platform/host/host_protocol.h"
#include "support/page_client.h"
#include "support/pictures.h"
#include "support/remote_picture.h"

namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

std::string RandomBytes(std::mt19937& random, size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Random bytes that the host must not take as an event: a message that
// happens to be one is changed until it is not.
std::string RandomMessage(std::mt19937& random, size_t size) {
    std::string bytes = RandomBytes(random, size);
    platform::host::PageEvent event;
    while (platform::host::ReadPageEvent(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), event))
        bytes[0] = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Random bytes in place of an HTTP request.
void SendGarbage(uint16_t port, std::mt19937& random) {
    net::io_context io;
    tcp::socket socket(io);
    boost::system::error_code ec;
    socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port), ec);
    if (ec) return;
    std::string bytes = RandomBytes(random, random() % 20000);
    if (random() % 2) bytes = "GET /?join=" + bytes.substr(0, 100) + " HTTP/1.1\r\n" + bytes;
    net::write(socket, net::buffer(bytes), ec);
}

// A page with the token that misbehaves in one of several ways.
void MisbehavingPage(uint16_t port, const std::string& token, std::mt19937& random) {
    testsupport::PageClient page;
    int status;
    if (!page.Join(port, token, status)) return;
    switch (random() % 6) {
        case 0:  // small random messages
            for (int i = 0, n = static_cast<int>(random() % 20) + 1; i < n; ++i)
                if (!page.Send(RandomMessage(random, random() % 100 + 1))) break;
            break;
        case 1:  // an oversized message
            page.Send(RandomMessage(random, 97 + random() % (1 << 20)));
            break;
        case 2:  // text instead of binary
            page.Send(RandomMessage(random, random() % 40 + 1), false);
            break;
        case 3:  // a flood of messages, each one malformed only by its number
            for (int i = 0; i < 400; ++i)
                if (!page.Send(RandomMessage(random, 1 + random() % 8))) break;
            break;
        case 4:  // bytes that break the framing
            page.SendRaw(RandomBytes(random, random() % 5000 + 1));
            break;
        default:  // a frame header that announces far more than comes
            page.SendRaw(std::string("\x82\xff\x7f\xff\xff\xff\xff\xff\xff\xff", 10) + RandomBytes(random, 64));
            break;
    }
    if (random() % 2) page.Drop();
}

// A page of another site opens the socket, with the token or without: the
// host must refuse the upgrade. False when it did not.
bool ForeignPage(uint16_t port, const std::string& token, std::mt19937& random) {
    const std::string origins[] = {"http://127.0.0.1:" + std::to_string(port + 1),
                                   "http://127.0.0.2:" + std::to_string(port), "null", "",
                                   "https://127.0.0.1:" + std::to_string(port) + ".evil.example"};
    testsupport::PageClient page;
    int status;
    if (!page.Open(port, status, origins[random() % 5])) return true;
    page.Send(testsupport::JoinMessage(random() % 2 ? token : std::string(token.size(), '0')));
    return false;
}

// Connections that are held open and send nothing, or a few random bytes,
// up to 250 at a time; the oldest goes when a new one comes.
class IdleCrowd {
public:
    void Grow(uint16_t port, std::mt19937& random) {
        for (int i = 0, n = static_cast<int>(random() % 40) + 1; i < n; ++i) {
            auto socket = std::make_unique<tcp::socket>(io_);
            boost::system::error_code ec;
            socket->connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port), ec);
            if (ec) continue;
            if (random() % 5 == 0) net::write(*socket, net::buffer(RandomBytes(random, random() % 64 + 1)), ec);
            held_.push_back(std::move(socket));
            if (held_.size() > 250) held_.pop_front();
        }
    }
    size_t Size() const { return held_.size(); }

private:
    net::io_context io_;
    std::deque<std::unique_ptr<tcp::socket>> held_;
};

// Requests without the token, or with a wrong one.
void RefusedRequest(uint16_t port, const std::string& token, std::mt19937& random) {
    std::string wrong = token;
    wrong[random() % wrong.size()] ^= 1;
    const std::string targets[] = {"/", "/?join=" + wrong, "/socket", "/remote.js", "/socket?join=",
                                   "/" + RandomBytes(random, 8)};
    testsupport::HttpGet(port, targets[random() % 6]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: host_fuzz_client PORT TOKEN SECONDS SEED PNG\n");
        return 2;
    }
    auto port = static_cast<uint16_t>(std::stoi(argv[1]));
    std::string token = argv[2];
    int seconds = std::stoi(argv[3]);
    std::mt19937 random(static_cast<unsigned>(std::stoul(argv[4])));

    // The good page reads on a thread of its own all along.
    testsupport::PageClient good;
    int status;
    if (!good.Join(port, token, status)) {
        std::fprintf(stderr, "host_fuzz_client: the good page cannot join (%d)\n", status);
        return 1;
    }
    testsupport::RemotePicture picture;
    std::mutex pictureMutex;
    std::atomic<bool> goodConnected{true}, stop{false};
    std::thread reader([&] {
        std::string message;
        while (!stop.load()) {
            if (!good.Read(message, 60000)) {
                goodConnected = false;
                return;
            }
            std::lock_guard<std::mutex> lock(pictureMutex);
            picture.Apply(message);
        }
    });

    long attempts[5] = {0, 0, 0, 0, 0};
    IdleCrowd crowd;
    bool foreignRefused = true;
    auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end && goodConnected.load() && foreignRefused) {
        auto kind = static_cast<unsigned>(random() % 5);
        ++attempts[kind];
        if (kind == 0) SendGarbage(port, random);
        if (kind == 1) MisbehavingPage(port, token, random);
        if (kind == 2) RefusedRequest(port, token, random);
        if (kind == 3) foreignRefused = ForeignPage(port, token, random);
        if (kind == 4) crowd.Grow(port, random);
    }
    std::printf("host_fuzz_client: %ld garbage connections, %ld misbehaving pages, %ld refused requests, "
                "%ld foreign pages, %ld crowds of idle connections\n",
                attempts[0], attempts[1], attempts[2], attempts[3], attempts[4]);
    if (!foreignRefused) {
        std::fprintf(stderr, "host_fuzz_client: a page of another site opened the socket\n");
        return 1;
    }

    // With the crowd still held, a page with the link gets in.
    auto lateStart = Clock::now();
    testsupport::PageClient late;
    testsupport::RemotePicture latePicture;
    std::string lateMessage;
    bool lateJoined = late.Join(port, token, status);
    while (lateJoined && !latePicture.HasHello() && late.Read(lateMessage, 10000)) latePicture.Apply(lateMessage);
    double lateMs = std::chrono::duration<double, std::milli>(Clock::now() - lateStart).count();
    std::printf("host_fuzz_client: with %zu idle connections held, a page joined in %.1f ms\n", crowd.Size(),
                lateMs);
    if (!latePicture.HasHello()) {
        std::fprintf(stderr, "host_fuzz_client: a page with the link could not join past the idle crowd\n");
        return 1;
    }

    // The host compares at most once a frame: give the last changes time to come.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int width = 0, height = 0;
    std::vector<uint32_t> expected = testsupport::ReadPng(argv[5], width, height);
    bool same;
    {
        std::lock_guard<std::mutex> lock(pictureMutex);
        same = picture.HasHello() && picture.Render() == expected;
    }
    bool connected = goodConnected.load();
    stop = true;
    good.Shutdown();
    reader.join();
    if (!connected) std::fprintf(stderr, "host_fuzz_client: the good page was disconnected\n");
    if (!same) std::fprintf(stderr, "host_fuzz_client: the good page lost its picture\n");
    return connected && same ? 0 : 1;
}
