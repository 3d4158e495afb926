// SPDX-License-Identifier: GPL-2.0-or-later
// Who gets in: the server alone (no game), with short time limits, against
// pages of other sites, wrong tokens, idle crowds, floods and malformed
// requests. A page with the link must always get in while there is room.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include "platform/host/host_protocol.h"
#include "platform/host/host_server.h"
#include "platform/host/origin_check.h"
#include "platform/host/page_roster.h"
#include "platform/host/pending_pool.h"
#include "support/page_client.h"
#include "support/remote_picture.h"

namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;
using platform::host::HostServer;
using platform::host::ServerCounts;
using testsupport::PageClient;

const std::string Token = "0123456789abcdef0123456789abcdef";

// ---- The pieces ----

TEST(OriginCheckTest, OnlyTheHostsOwnOriginAndTheAcceptedOnesPass) {
    std::vector<platform::host::WebOrigin> accepted(1);
    ASSERT_TRUE(platform::host::ParseWebOrigin("https://Game.Example.org/", accepted[0]));
    struct Case {
        const char* origin;
        const char* host;
        bool allowed;
    };
    const Case cases[] = {
        {"http://127.0.0.1:6464", "127.0.0.1:6464", true},
        {"http://127.0.0.1:6465", "127.0.0.1:6464", false},   // another port of the same address
        {"http://127.0.0.2:6464", "127.0.0.1:6464", false},
        {"http://localhost:6464", "127.0.0.1:6464", false},
        {"http://example.org", "example.org:80", true},        // default ports
        {"https://example.org", "example.org", true},
        {"http://example.org", "example.org:8080", false},
        {"http://[::1]:6464", "[::1]:6464", true},
        {"http://[::1]:6464", "[::2]:6464", false},
        {"https://game.example.org", "127.0.0.1:6464", true},  // the accepted proxy
        {"https://game.example.org:8443", "127.0.0.1:6464", false},
        {"http://game.example.org", "127.0.0.1:6464", false},
        {"null", "127.0.0.1:6464", false},
        {"", "127.0.0.1:6464", false},
        {"ftp://127.0.0.1:6464", "127.0.0.1:6464", false},
        {"http://127.0.0.1:6464/path", "127.0.0.1:6464", false},
        {"http://127.0.0.1:6464", "", false},
        {"http://127.0.0.1:99999", "127.0.0.1:99999", false},
        {"http://127.0.0.1:65535", "127.0.0.1:65535", true},
        {"http://127.0.0.1:0", "127.0.0.1:0", false},
        {"http://127.0.0.1:", "127.0.0.1:", false},
        {"http://", "127.0.0.1:6464", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::host::OriginAllowed(c.origin, c.host, accepted), c.allowed) << c.origin << " at " << c.host;
    // What --host-origin takes.
    platform::host::WebOrigin origin;
    for (const char* bad : {"https://game.example.org:99999", "https://game.example.org:x", "https://", "https://a b",
                            "https://game.example.org/play", "game.example.org"})
        EXPECT_FALSE(platform::host::ParseWebOrigin(bad, origin)) << bad;
}

// A crowd from one address makes room among its own; another address keeps
// its place until the pool as a whole is full. The connection that makes
// room is closed; one that leaves by itself is not.
TEST(PendingPoolTest, ANewConnectionTakesThePlaceOfTheOldestOfItsAddress) {
    platform::host::PendingPool pool(3, 5);
    std::vector<std::string> closed;
    auto closer = [&](const std::string& name) { return [&closed, name] { closed.push_back(name); }; };
    pool.Add("b", closer("b1"));
    uint64_t a1 = pool.Add("a", closer("a1"));
    pool.Remove(a1);
    for (const char* name : {"a2", "a3", "a4", "a5"}) pool.Add("a", closer(name));
    EXPECT_EQ(pool.CountFrom("a"), 3);
    EXPECT_EQ(closed, std::vector<std::string>{"a2"}) << "the fourth from a makes room by the oldest of a";
    uint64_t b2 = pool.Add("b", closer("b2"));
    pool.Add("c", closer("c1"));
    EXPECT_EQ(closed, (std::vector<std::string>{"a2", "b1"})) << "a full pool makes room by its oldest of all";
    pool.Remove(b2);
    EXPECT_EQ(pool.Count(), 4);
    EXPECT_EQ(pool.CountFrom("b"), 0);
    pool.CloseAll();
    EXPECT_EQ(closed, (std::vector<std::string>{"a2", "b1", "a3", "a4", "a5", "c1"}));
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(pool.CountFrom("a"), 0);
}

TEST(PageRosterTest, SeatsGoToOnePageEachAndComeBackOnARejoin) {
    platform::host::PageRoster roster;
    bool watcher;
    ASSERT_TRUE(roster.Join(1, "k1", "Ann", 2, watcher));
    EXPECT_FALSE(watcher);
    ASSERT_TRUE(roster.Join(2, "k2", "Bob", 2, watcher));
    EXPECT_EQ(roster.SeatOf(2), 0) << "seat 2 is Ann's";
    roster.ChangeIdentity(2, 3, "Bob");
    EXPECT_EQ(roster.TakenSeats(), (1u << 2) | (1u << 3));
    roster.Leave(1);
    EXPECT_EQ(roster.TakenSeats(), 1u << 3) << "an away page's seat steers nobody";
    ASSERT_EQ(roster.Entries().size(), 2u) << "Ann is listed away";
    ASSERT_TRUE(roster.Join(3, "k1", "Ann", 0, watcher));
    EXPECT_EQ(roster.SeatOf(3), 2) << "the same tab gets its seat back";
    roster.Leave(3);
    roster.ChangeIdentity(2, 2, "Bob");
    EXPECT_EQ(roster.SeatOf(2), 2) << "a seat of a page that is away may be taken";
    ASSERT_EQ(roster.Entries().size(), 1u) << "the away page lost its seat and is forgotten";
    roster.Leave(2);
    EXPECT_TRUE(roster.Entries().size() == 1 && !roster.Entries()[0].connected);
    // Nine play, 32 watch, the next one is turned away; a watcher takes no seat.
    for (int page = 10; page < 10 + platform::host::MostPages + platform::host::MostWatchers; ++page) {
        ASSERT_TRUE(roster.Join(page, "", "", 1 + page % 10, watcher));
        EXPECT_EQ(watcher, page >= 10 + platform::host::MostPages);
        if (watcher) {
            EXPECT_EQ(roster.SeatOf(page), 0);
        }
    }
    EXPECT_FALSE(roster.Join(99, "", "", 0, watcher));
}

// ---- The server ----

class AdmissionTest : public ::testing::Test {
protected:
    void SetUp() override { Start({}); }

    void Start(std::vector<platform::host::WebOrigin> accepted, int eventsPerSecond = 20) {
        platform::host::ServerOptions options;
        options.token = Token;
        options.acceptedOrigins = std::move(accepted);
        options.admissionTimeoutMs = 400;
        options.eventsPerSecond = eventsPerSecond;
        server_ = std::make_unique<HostServer>(options);
        std::string error;
        ASSERT_TRUE(server_->Start(error)) << error;
        port_ = server_->Port();
    }

    // Reads the host's answer to a join: true when the page was admitted.
    static bool Admitted(PageClient& page, testsupport::RemotePicture* picture = nullptr) {
        std::string message;
        testsupport::RemotePicture own;
        testsupport::RemotePicture& seen = picture ? *picture : own;
        while (seen.Page() == 0) {
            if (!page.Read(message, 5000) || !seen.Apply(message)) return false;
        }
        return true;
    }

    template <typename Condition>
    bool WaitFor(Condition done) {
        for (int i = 0; i < 2500; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    std::unique_ptr<HostServer> server_;
    uint16_t port_ = 0;
};

// A page served from another port or address of the host's machine sends
// its own origin: the upgrade is refused, with the token or without.
TEST_F(AdmissionTest, PagesOfOtherSitesCannotOpenTheSocket) {
    const std::string foreign[] = {"http://127.0.0.1:" + std::to_string(port_ + 1),
                                   "http://127.0.0.2:" + std::to_string(port_), "null", ""};
    for (const std::string& origin : foreign) {
        for (bool withToken : {false, true}) {
            PageClient page;
            int status;
            EXPECT_FALSE(page.Open(port_, status, origin)) << origin;
            EXPECT_EQ(status, 403) << origin;
            if (withToken) page.Send(testsupport::JoinMessage(Token));
        }
    }
    EXPECT_EQ(server_->Counts().refusedBy[platform::host::RefusedOrigin], 8u);
    EXPECT_EQ(server_->Counts().joined, 0u);
    PageClient own;
    int status;
    ASSERT_TRUE(own.Join(port_, Token, status));
    EXPECT_TRUE(Admitted(own));
}

TEST_F(AdmissionTest, AnOriginTheHostWasToldOfMayJoin) {
    std::vector<platform::host::WebOrigin> accepted(1);
    ASSERT_TRUE(platform::host::ParseWebOrigin("https://game.example.org", accepted[0]));
    server_.reset();
    Start(accepted);
    PageClient proxied;
    int status;
    ASSERT_TRUE(proxied.Open(port_, status, "https://game.example.org"));
    ASSERT_TRUE(proxied.Send(testsupport::JoinMessage(Token)));
    EXPECT_TRUE(Admitted(proxied));
}

// A token that differs in one character anywhere, or in its length, is an
// old link: the page hears so and is not admitted.
TEST_F(AdmissionTest, AWrongTokenIsAnOldLink) {
    std::vector<std::string> wrong;
    for (size_t at : {size_t{0}, Token.size() / 2, Token.size() - 1}) {
        std::string token = Token;
        token[at] = token[at] == '0' ? '1' : '0';
        wrong.push_back(token);
    }
    wrong.push_back(Token.substr(1));
    wrong.push_back(Token + "0");
    wrong.push_back("");
    for (const std::string& token : wrong) {
        PageClient page;
        int status;
        ASSERT_TRUE(page.Join(port_, token, status));
        EXPECT_FALSE(Admitted(page)) << token;
        EXPECT_EQ(page.CloseCode(), platform::host::CloseOldLink) << token;
    }
    EXPECT_EQ(server_->Counts().refusedBy[platform::host::RefusedWithoutLink], wrong.size());
    EXPECT_EQ(server_->Counts().joined, 0u);
}

// A message over the size limit closes the page before anything reads it
// (as too big, not as a join the reader refused): here a join whose every
// part is within its own bound.
TEST_F(AdmissionTest, AMessageOverTheSizeLimitIsRefusedUnread) {
    std::string join = testsupport::JoinMessage(std::string(64, 'a'), std::string(48, 'n'), 0, std::string(64, 'k'));
    ASSERT_GT(join.size(), platform::host::LargestPageMessage);
    PageClient page;
    int status;
    ASSERT_TRUE(page.Open(port_, status));
    ASSERT_TRUE(page.Send(join));
    EXPECT_FALSE(Admitted(page));
    EXPECT_EQ(page.CloseCode(), 1009) << "closed as too big";
    EXPECT_TRUE(WaitFor([&] { return server_->Counts().closedForFaults == 1; }));
    EXPECT_EQ(server_->Counts().refusedBy[platform::host::RefusedWithoutLink], 0u);
}

// The first message must be the join: anything else closes the socket as
// breaking the rules, and counts as such.
TEST_F(AdmissionTest, AnythingButAJoinFirstBreaksTheRules) {
    struct Case {
        const char* what;
        std::string bytes;
        bool binary;
    };
    const Case cases[] = {
        {"a key", std::string("K\0\5Enter\5Enter", 14), true},
        {"the join as text", testsupport::JoinMessage(Token), false},
        {"garbage", "zzz", true},
    };
    uint64_t faults = 0;
    for (const Case& c : cases) {
        PageClient page;
        int status;
        ASSERT_TRUE(page.Open(port_, status)) << c.what;
        ASSERT_TRUE(page.Send(c.bytes, c.binary)) << c.what;
        EXPECT_FALSE(Admitted(page)) << c.what;
        EXPECT_EQ(page.CloseCode(), platform::host::CloseBrokeRules) << c.what;
        ++faults;
        EXPECT_TRUE(WaitFor([&] { return server_->Counts().closedForFaults == faults; })) << c.what;
    }
    EXPECT_EQ(server_->Counts().joined, 0u);
}

// A socket that never shows the token, and a connection that never asks for
// anything, are closed after the admission time and counted.
TEST_F(AdmissionTest, ConnectionsThatShowNothingAreClosedInTime) {
    PageClient silentPage;
    int status;
    ASSERT_TRUE(silentPage.Open(port_, status));
    std::string message;
    EXPECT_FALSE(silentPage.Read(message, 5000));
    EXPECT_EQ(silentPage.CloseCode(), platform::host::CloseTooLate);

    net::io_context io;
    tcp::socket silent(io);
    silent.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port_));
    char byte;
    boost::system::error_code ec;
    silent.read_some(net::buffer(&byte, 1), ec);
    EXPECT_EQ(ec, net::error::eof);
    EXPECT_TRUE(WaitFor([&] { return server_->Counts().refusedBy[platform::host::RefusedIdle] == 2; }));
    EXPECT_TRUE(WaitFor([&] { return server_->Counts().pending == 0; }));
}

// 200 idle connections and 50 that sent a few random bytes, held open from
// the page's own address, keep no page with the link out, and hold at most
// the per-address bound of places.
TEST_F(AdmissionTest, AnIdleCrowdCannotKeepAPageWithTheLinkOut) {
    net::io_context io;
    std::deque<tcp::socket> crowd;
    for (int i = 0; i < 250; ++i) {
        crowd.emplace_back(io);
        crowd.back().connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port_));
        if (i >= 200) net::write(crowd.back(), net::buffer(std::string("\x16\x03\x01\xff", 4)));
    }
    ASSERT_TRUE(WaitFor([&] { return server_->Counts().refusedBy[platform::host::RefusedCrowded] >= 180; }));
    EXPECT_LE(server_->Counts().pending, platform::host::MostPendingPerAddress);
    PageClient page;
    int status;
    ASSERT_TRUE(page.Join(port_, Token, status)) << status;
    EXPECT_TRUE(Admitted(page));
    EXPECT_EQ(testsupport::HttpGet(port_, "/remote.js"), 200);
}

// Sockets that opened but have not joined yet are pending too: the oldest
// makes room for a newer one, and is counted as crowded out.
TEST_F(AdmissionTest, SocketsWaitingToJoinMakeRoomForNewerOnes) {
    std::vector<std::unique_ptr<PageClient>> sockets;
    for (int i = 0; i <= platform::host::MostPendingPerAddress; ++i) {
        sockets.push_back(std::make_unique<PageClient>());
        int status;
        ASSERT_TRUE(sockets.back()->Open(port_, status)) << i;
    }
    std::string message;
    EXPECT_FALSE(sockets.front()->Read(message, 5000)) << "the oldest socket stays open";
    EXPECT_TRUE(WaitFor([&] { return server_->Counts().refusedBy[platform::host::RefusedCrowded] == 1; }));
    EXPECT_LE(server_->Counts().pending, platform::host::MostPendingPerAddress);
}

// Every frame counts against the limit, pings included: exactly the limit
// in a second stays, one more is a flood.
TEST_F(AdmissionTest, PingsAndEventsCountAgainstTheFloodLimit) {
    struct Case {
        const char* what;
        int pings, events;
        bool stays;
    };
    // The join is the first frame of the second.
    const Case cases[] = {
        {"the limit in events", 0, 19, true},
        {"one event more", 0, 20, false},
        {"the limit with pings", 10, 9, true},
        {"pings beyond the limit", 25, 0, false},
    };
    for (const Case& c : cases) {
        PageClient page;
        int status;
        ASSERT_TRUE(page.Join(port_, Token, status));
        testsupport::RemotePicture picture;
        ASSERT_TRUE(Admitted(page, &picture)) << c.what;
        for (int i = 0; i < c.pings; ++i) page.Ping();
        std::string mouse = "M";
        platform::host::AppendU16(mouse, 1);
        platform::host::AppendU16(mouse, 2);
        for (int i = 0; i < c.events; ++i) page.Send(mouse);
        // The page's own name change comes back to it only while it stays.
        std::string identity = "I";
        identity += '\0';
        platform::host::AppendShortString(identity, "");
        std::string message;
        bool stayed = true;
        if (c.stays) {
            // The identity message itself would be one frame over the limit:
            // the page waits for the next second before it sends it.
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
            page.Send(identity);
            stayed = page.Read(message, 3000);
        } else {
            while (page.Read(message, 3000)) {
            }
            stayed = false;
            EXPECT_EQ(page.CloseCode(), platform::host::CloseBrokeRules) << c.what;
        }
        EXPECT_EQ(stayed, c.stays) << c.what;
    }
    EXPECT_EQ(server_->Counts().closedForFaults, 2u);
}

// Requests the host cannot take get their own status, and a refused request
// closes its connection.
TEST_F(AdmissionTest, RequestsThatCannotBeTakenGetTheirStatusAndTheirEnd) {
    const std::string host = "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n";
    struct Case {
        std::string request;
        int status;
    };
    const Case cases[] = {
        {"GET / HTTP/1.1\r\n" + host + "\r\n", 403},
        {"GET /?join=" + Token + "x HTTP/1.1\r\n" + host + "\r\n", 403},
        {"GET /nothing HTTP/1.1\r\n" + host + "\r\n", 404},
        {"POST /remote.js HTTP/1.1\r\n" + host + "Content-Length: 0\r\n\r\n", 405},
        {"GET /remote.js HTTP/1.1\r\n" + host + "X-Big: " + std::string(9000, 'a') + "\r\n\r\n", 431},
        {"GET /remote.js HTTP/1.1\r\n" + host + "Content-Length: 5\r\n\r\nhello", 413},
        {"BREW /pot HTCPCP/1.0\r\n\r\n", 400},
    };
    for (const Case& c : cases) {
        int status;
        EXPECT_TRUE(testsupport::HttpClosesAfter(port_, c.request, status)) << c.request.substr(0, 40);
        EXPECT_EQ(status, c.status) << c.request.substr(0, 40);
    }
    std::string headers;
    EXPECT_EQ(testsupport::HttpRaw(port_, "DELETE /remote.js HTTP/1.1\r\n" + host + "\r\n", &headers), 405);
    EXPECT_NE(headers.find("Allow: GET\r\n"), std::string::npos) << headers;
    int status;
    EXPECT_FALSE(testsupport::HttpClosesAfter(port_, "GET /?join=" + Token + " HTTP/1.1\r\n" + host + "\r\n", status,
                                              1000))
        << "the join page, served, keeps its connection for the page's files";
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(WaitFor([&] { return server_->Counts().pending == 0; })) << "a connection stays counted as pending";
}

// Two pages that join at the same moment for the last playing place: one
// plays, the other watches.
TEST_F(AdmissionTest, TwoPagesForTheLastPlaceOnePlays) {
    std::vector<std::unique_ptr<PageClient>> pages;
    for (int i = 0; i < platform::host::MostPages - 1; ++i) {
        pages.push_back(std::make_unique<PageClient>());
        int status;
        ASSERT_TRUE(pages.back()->Join(port_, Token, status));
        ASSERT_TRUE(Admitted(*pages.back()));
    }
    PageClient first, second;
    testsupport::RemotePicture firstPicture, secondPicture;
    std::atomic<bool> firstIn{false}, secondIn{false};
    std::thread one([&] {
        int status;
        firstIn = first.Join(port_, Token, status) && Admitted(first, &firstPicture);
    });
    std::thread two([&] {
        int status;
        secondIn = second.Join(port_, Token, status) && Admitted(second, &secondPicture);
    });
    one.join();
    two.join();
    ASSERT_TRUE(firstIn && secondIn);
    EXPECT_EQ(firstPicture.Role() + secondPicture.Role(), platform::host::RolePlayer + platform::host::RoleWatcher);
    EXPECT_TRUE(WaitFor([&] {
        ServerCounts counts = server_->Counts();
        return counts.pages == platform::host::MostPages && counts.watchers == 1;
    }));
}

// The status a page asks for when its socket was refused: its origin, or
// the game still running.
TEST_F(AdmissionTest, APageLearnsWhyItsSocketWasRefused) {
    std::string body;
    EXPECT_EQ(testsupport::HttpGet(port_, "/status", "X-Page-Origin: http://127.0.0.1:" + std::to_string(port_) + "\r\n", &body), 200);
    EXPECT_EQ(body, "running\n");
    EXPECT_EQ(testsupport::HttpGet(port_, "/status", "X-Page-Origin: https://elsewhere.example\r\n", &body), 200);
    EXPECT_EQ(body, "origin refused\n");
}

}  // namespace
