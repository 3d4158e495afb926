// SPDX-License-Identifier: GPL-2.0-or-later
// Loads a running host for tools/measure-host, with Beast clients instead of
// browsers:
//   host_load_client PORT TOKEN pages N SECONDS
//     N pages join (the first nine seated as players 1..9, the rest
//     watching) and read everything for SECONDS; prints the bytes each page
//     received per second (mean, least, most).
//   host_load_client PORT TOKEN crowd SECONDS
//     holds 200 idle connections and 50 that sent a few random bytes,
//     opening new ones as the host closes old ones, for SECONDS; a page with
//     the link joins in the middle: prints the time it took to be admitted
//     and to get its whole frame.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include "support/page_client.h"
#include "support/remote_picture.h"

namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

int RunPages(uint16_t port, const std::string& token, int count, int seconds) {
    std::vector<std::unique_ptr<testsupport::PageClient>> pages;
    for (int i = 0; i < count; ++i) {
        pages.push_back(std::make_unique<testsupport::PageClient>());
        int status;
        int seat = i < 9 ? i + 1 : 0;
        if (!pages.back()->Join(port, token, status, 0, "page " + std::to_string(i + 1), seat)) {
            std::fprintf(stderr, "host_load_client: page %d could not join (%d)\n", i + 1, status);
            return 1;
        }
    }
    std::vector<std::atomic<uint64_t>> bytes(static_cast<size_t>(count));
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < count; ++i) {
        readers.emplace_back([&, i] {
            std::string message;
            while (!stop.load() && pages[static_cast<size_t>(i)]->Read(message, 2000))
                bytes[static_cast<size_t>(i)] += message.size();
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (auto& page : pages) page->Shutdown();
    for (auto& reader : readers) reader.join();
    std::vector<double> rates;
    for (auto& b : bytes) rates.push_back(static_cast<double>(b.load()) / seconds);
    double mean = 0;
    for (double rate : rates) mean += rate / static_cast<double>(rates.size());
    std::printf("%d pages, %d s: bytes per page per second: mean %.1f KB/s, least %.1f KB/s, most %.1f KB/s\n",
                count, seconds, mean / 1000, *std::min_element(rates.begin(), rates.end()) / 1000,
                *std::max_element(rates.begin(), rates.end()) / 1000);
    return 0;
}

int RunCrowd(uint16_t port, const std::string& token, int seconds) {
    net::io_context io;
    std::deque<std::unique_ptr<tcp::socket>> crowd;
    auto refill = [&] {
        // Sockets the host closed are opened again, so that 250 stay held.
        crowd.erase(std::remove_if(crowd.begin(), crowd.end(),
                                   [](const std::unique_ptr<tcp::socket>& s) {
                                       char byte;
                                       boost::system::error_code ec;
                                       s->non_blocking(true);
                                       s->read_some(net::buffer(&byte, 1), ec);
                                       return ec != net::error::would_block;
                                   }),
                    crowd.end());
        while (crowd.size() < 250) {
            auto socket = std::make_unique<tcp::socket>(io);
            boost::system::error_code ec;
            socket->connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port), ec);
            if (ec) break;
            if (crowd.size() % 5 == 0) net::write(*socket, net::buffer(std::string("\x16\x03\x01\x02\x00", 5)), ec);
            crowd.push_back(std::move(socket));
        }
    };
    auto end = Clock::now() + std::chrono::seconds(seconds);
    auto joinAt = Clock::now() + std::chrono::seconds(seconds / 2);
    bool joined = false;
    while (Clock::now() < end) {
        refill();
        if (!joined && Clock::now() >= joinAt) {
            joined = true;
            auto start = Clock::now();
            testsupport::PageClient page;
            testsupport::RemotePicture picture;
            int status;
            std::string message;
            bool in = page.Join(port, token, status);
            double admittedMs = -1;
            while (in && !picture.HasHello() && page.Read(message, 10000)) {
                picture.Apply(message);
                if (picture.Page() && admittedMs < 0)
                    admittedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
            double wholeMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::printf("crowd of %zu connections held: a page with the link was admitted in %.1f ms and had its "
                        "whole frame in %.1f ms%s\n",
                        crowd.size(), admittedMs, wholeMs, picture.HasHello() ? "" : " (it did NOT get in)");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: host_load_client PORT TOKEN pages N SECONDS | crowd SECONDS\n");
        return 2;
    }
    auto port = static_cast<uint16_t>(std::stoi(argv[1]));
    std::string token = argv[2], mode = argv[3];
    if (mode == "pages" && argc == 6) return RunPages(port, token, std::stoi(argv[4]), std::stoi(argv[5]));
    if (mode == "crowd") return RunCrowd(port, token, std::stoi(argv[4]));
    std::fprintf(stderr, "host_load_client: unknown mode %s\n", mode.c_str());
    return 2;
}
