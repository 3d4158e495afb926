// SPDX-License-Identifier: GPL-2.0-or-later
// Hosting in process: a headless game wrapped by the host, pages played by
// WebSocket clients on loopback. What a page is sent must rebuild the
// presented picture exactly; what it sends must reach the input state; and
// pages that break the rules, or do not read, are closed while the game
// and the other pages go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "platform/bios_keys.h"
#include "platform/browser_keys.h"
#include "platform/devices.h"
#include "platform/headless/headless_backend.h"
#include "platform/host/host_backend.h"
#include "platform/host/host_protocol.h"
#include "platform/host/screen_mirror.h"
#include "platform/input_state.h"
#include "platform/presented.h"
#include "platform/screen.h"
#include "support/fixture.h"
#include "support/page_client.h"
#include "support/remote_picture.h"
#include "support/speaker_log.h"

namespace {

using platform::host::HostBackend;
using platform::host::PageEvent;
using testsupport::PageClient;
using testsupport::RemotePicture;

std::vector<uint32_t> Presented() {
    std::vector<uint32_t> argb(static_cast<size_t>(platform::ScreenWidth) * platform::ScreenHeight);
    platform::RenderPresented(argb.data());
    return argb;
}

// A drawn screen with a few colours, so that pictures can differ.
void DrawSomething(int seed) {
    platform::SetColourRegister(1, 63, 0, 0);
    platform::SetColourRegister(2, 0, 40, seed & 63);
    platform::SetFillColour(1);
    platform::FillBar(10 + seed, 20, 200, 90 + seed);
    platform::SetDrawColour(2);
    platform::DrawLine(0, 479, 639, seed % 480);
    platform::DrawText(300, 300, "BoomVale " + std::to_string(seed));
}

std::string KeyMessage(const std::string& code, const std::string& key, uint8_t modifiers = 0) {
    std::string m = "K";
    m += static_cast<char>(modifiers);
    m += static_cast<char>(code.size());
    m += code;
    m += static_cast<char>(key.size());
    m += key;
    return m;
}

std::string MouseMessage(int x, int y) {
    std::string m = "M";
    platform::host::AppendU16(m, static_cast<unsigned>(x));
    platform::host::AppendU16(m, static_cast<unsigned>(y));
    return m;
}

std::string ButtonMessage(int button, int down) {
    return std::string("B") + static_cast<char>(button) + static_cast<char>(down);
}

std::string IdentityMessage(int seat, const std::string& name) {
    std::string m = "I";
    m += static_cast<char>(seat);
    platform::host::AppendShortString(m, name);
    return m;
}

// The page lists a connected page of that name.
bool Listed(const RemotePicture& picture, const std::string& name, int seat = -1) {
    for (const auto& page : picture.Pages())
        if (page.connected && page.name == name && (seat < 0 || page.seat == seat)) return true;
    return false;
}

// Reads the page's messages until `done` holds; false when the page stops hearing.
template <typename Condition>
bool ReadUntil(PageClient& page, RemotePicture& picture, Condition done) {
    std::string message;
    while (!done()) {
        if (!page.Read(message) || !picture.Apply(message)) return false;
    }
    return true;
}

// Installs a host on a free port around a headless backend (the end of its
// script does not close it) and opens the screen; the host, or null after a
// failure of the test.
HostBackend* InstallHost(platform::HeadlessOptions headless, platform::host::HostOptions options) {
    testsupport::ResetGlobals();
    headless.scriptEndCloses = false;
    options.port = 0;
    std::string error;
    auto inner = platform::MakeHeadlessBackend(headless, error);
    EXPECT_TRUE(inner) << error;
    if (!inner) return nullptr;
    auto host = std::make_unique<HostBackend>(std::move(inner), options);
    bool started = host->Start(error);
    EXPECT_TRUE(started) << error;
    if (!started) return nullptr;
    HostBackend* installed = host.get();
    platform::InstallBackend(std::move(host));
    EXPECT_EQ(platform::OpenGraphics(), 0);
    return installed;
}

// ---- Messages ----

TEST(HostProtocolTest, PageMessagesAreReadOrRefused) {
    struct Case {
        std::string bytes;
        bool good;
    };
    const Case cases[] = {
        {KeyMessage("Enter", "Enter"), true},
        {KeyMessage("KeyA", "a", platform::BrowserShift), true},
        {KeyMessage("KeyA", "a", 32), false},                      // unknown modifier
        {KeyMessage(std::string(41, 'x'), "a"), false},             // code too long
        {KeyMessage("KeyA", std::string(41, 'a')), false},          // key text too long
        {KeyMessage("KeyA", "a") + "x", false},                     // trailing byte
        {std::string("K\0\5Ke", 5), false},                         // code cut short
        {MouseMessage(639, 479), true},
        {MouseMessage(640, 0), false},                              // off the screen
        {MouseMessage(0, 480), false},
        {MouseMessage(1, 2) + "z", false},
        {ButtonMessage(0, 1), true},
        {ButtonMessage(1, 0), true},
        {ButtonMessage(2, 1), false},                               // no middle button
        {ButtonMessage(0, 2), false},
        {std::string("K\0\4Code", 7), false},                        // ends right after its code
        {"", false},
        {"Q", false},
        {std::string(200, 'M'), false},
        {testsupport::JoinMessage("0123", "Ann", 3, "key"), true},
        {testsupport::JoinMessage("0123", "Ann", 11), false},       // no such seat
        {testsupport::JoinMessage("0123", "A\nB"), false},         // a control character in the name
        {testsupport::JoinMessage(std::string(65, 'a')), false},    // token too long
        {testsupport::JoinMessage("0123") + "x", false},
        {testsupport::JoinMessage("0123").substr(0, 8), false},     // cut inside the token
        {std::string("J\1\0\0\0\0", 6), false},                  // another protocol version
        {std::string("I\2\3Ann", 6), true},
        {std::string("I\2\4Ann", 6), false},                       // name cut short
        {std::string("I\xff\0", 3), false},
    };
    for (const Case& c : cases) {
        PageEvent event;
        EXPECT_EQ(platform::host::ReadPageEvent(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                                c.bytes.size(), event),
                  c.good)
            << "message of " << c.bytes.size() << " bytes starting " << c.bytes.substr(0, 6);
    }
}

class MirrorTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::StartHeadless(); }
};

// Whatever changes, a page that applies the records has the presented picture.
TEST_F(MirrorTest, RecordsRebuildThePresentedPictureStepByStep) {
    platform::host::ScreenMirror mirror;
    RemotePicture page;
    DrawSomething(1);
    ASSERT_TRUE(page.Apply(mirror.Whole(platform::TheScreen(), platform::Mouse())));
    EXPECT_EQ(page.Render(), Presented());
    EXPECT_EQ(mirror.Update(platform::TheScreen(), platform::Mouse()), "") << "nothing changed";

    struct Step {
        const char* what;
        void (*change)();
        int rows;  // rows the update sends
    };
    const Step steps[] = {
        {"one pixel", [] { platform::PutPixel(5, 7, 9); }, 1},
        {"a colour register", [] { platform::SetColourRegister(2, 10, 20, 30); }, 0},
        {"the background", [] { platform::SetBackgroundColour(1); }, 0},
        {"the cursor shown", [] { platform::MouseShow(); }, 0},
        {"the cursor moved", [] { platform::MoveMouseTo(630, 470); }, 0},
        {"the cursor moved across", [] { platform::MoveMouseTo(20, 470); }, 0},
        {"the cursor moved down", [] { platform::MoveMouseTo(20, 30); }, 0},
        {"rows far apart", [] { platform::PutPixel(0, 0, 3); platform::PutPixel(9, 400, 4); }, 2},
        {"the cursor hidden", [] { platform::MouseHide(); }, 0},
        {"everything", [] { platform::ClearDevice(); DrawSomething(40); }, 480},
    };
    for (const Step& step : steps) {
        step.change();
        ASSERT_TRUE(page.Apply(mirror.Update(platform::TheScreen(), platform::Mouse()))) << step.what;
        EXPECT_EQ(page.Render(), Presented()) << step.what;
        if (step.rows < 480) {
            EXPECT_EQ(page.RowsLastChanged(), step.rows) << step.what;
        }
    }
}

// ---- The host with pages ----

class HostTest : public ::testing::Test {
protected:
    void SetUp() override { StartHost(platform::host::LargestSendQueue); }

    void StartHost(size_t sendQueueLimit, int64_t frameGapUs = 0) {
        platform::host::HostOptions options;
        options.frameGapUs = frameGapUs;
        options.sendQueueLimit = sendQueueLimit;
        host_ = InstallHost({}, options);
        ASSERT_TRUE(host_);
        std::string link = host_->JoinLink();
        token_ = link.substr(link.find("join=") + 5);
        port_ = static_cast<uint16_t>(std::stoi(link.substr(link.rfind(':') + 1)));
    }

    void TearDown() override { platform::ResetDevices(); }

    // Waits (in real time, for the server's thread) until `pages` are connected.
    bool WaitForPages(int pages) {
        for (int i = 0; i < 5000; ++i) {
            if (host_->Counts().pages == pages) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Joins a page (with a name and a seat) and reads its whole frame.
    void Join(PageClient& page, RemotePicture& picture, const std::string& name = "", int seat = 0) {
        int status;
        int before = Present();
        ASSERT_TRUE(page.Join(port_, token_, status, 0, name, seat)) << status;
        ASSERT_TRUE(WaitFor([&] { return Present() > before; }));
        host_->SendChanges();
        std::string message;
        while (!picture.HasHello()) {
            ASSERT_TRUE(page.Read(message));
            ASSERT_TRUE(picture.Apply(message));
        }
    }

    // Pages connected now, playing or watching.
    int Present() const {
        platform::host::ServerCounts counts = host_->Counts();
        return counts.pages + counts.watchers;
    }

    // Waits (in real time, for the server's thread) until `done` holds.
    template <typename Condition>
    bool WaitFor(Condition done) {
        for (int i = 0; i < 5000; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Sends what changed and reads it in `page`.
    // (The page may get the list of pages between the pictures: it reads
    // until it got the update.)
    void Follow(PageClient& page, RemotePicture& picture) {
        host_->SendChanges();
        std::string message;
        int before = picture.Updates();
        while (picture.Updates() == before) {
            ASSERT_TRUE(page.Read(message));
            ASSERT_TRUE(picture.Apply(message));
        }
    }

    // Waits until the page's events have reached the host's inbox, and feeds them.
    // Pumps until `expectedKeys` keys wait and the buttons are `expectedButtons`:
    // the server thread may hand the page's messages over in several batches.
    void TakeEvents(int expectedKeys, int expectedButtons = 0) {
        for (int i = 0; i < 5000 && (platform::KeysPending() < expectedKeys ||
                                     platform::Mouse().buttons != expectedButtons);
             ++i) {
            host_->Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    HostBackend* host_ = nullptr;
    std::string token_;
    uint16_t port_ = 0;
};

TEST_F(HostTest, PagesThatJoinEarlyAndLateShowThePresentedPictureAndHearTheSpeaker) {
    DrawSomething(3);
    PageClient early, late;
    RemotePicture earlyPicture, latePicture;
    Join(early, earlyPicture);
    EXPECT_EQ(earlyPicture.Render(), Presented());
    DrawSomething(7);
    platform::MouseShow();
    platform::MoveMouseTo(100, 100);
    platform::SpeakerOn(440);
    Follow(early, earlyPicture);
    EXPECT_EQ(earlyPicture.Render(), Presented());
    ASSERT_EQ(earlyPicture.Speaker().size(), 1u);
    EXPECT_EQ(earlyPicture.Speaker()[0].second, 440u);
    Join(late, latePicture);
    EXPECT_EQ(latePicture.Render(), Presented());
    // The speaker's events carry the host's time: at least the time that
    // passed between them (only this lower bound holds on a busy machine).
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    platform::SpeakerOff();
    platform::PutPixel(1, 1, 5);
    Follow(early, earlyPicture);
    Follow(late, latePicture);
    EXPECT_EQ(earlyPicture.Render(), Presented());
    EXPECT_EQ(latePicture.Render(), Presented());
    ASSERT_EQ(latePicture.Speaker().size(), 1u);
    EXPECT_EQ(latePicture.Speaker()[0].second, 0u);
    ASSERT_EQ(earlyPicture.Speaker().size(), 2u);
    EXPECT_GE(earlyPicture.Speaker()[1].first, earlyPicture.Speaker()[0].first + 30);
}

// The page's files carry no secret and go to anyone; the join page only
// with the whole token. Nothing the host answers sets a cookie.
TEST_F(HostTest, TheJoinPageNeedsTheTokenAndNoAnswerSetsACookie) {
    std::string wrong(token_.size(), '0');
    struct Case {
        std::string target;
        int status;
    };
    const Case cases[] = {
        {"/", 403},
        {"/?join=", 403},
        {"/?join=" + wrong, 403},
        {"/?join=" + token_.substr(1), 403},
        {"/?join=" + token_ + "0", 403},
        {"/?join=" + token_, 200},
        {"/?x=1&join=" + token_, 200},
        {"/remote.js", 200},
        {"/remote.html", 200},
        {"/socket", 400},     // not an upgrade
        {"/nothing", 404},
    };
    uint64_t withoutLink = 0;
    for (const Case& c : cases) {
        std::string headers, body;
        EXPECT_EQ(testsupport::HttpGet(port_, c.target, "", &body, &headers), c.status) << c.target;
        EXPECT_EQ(headers.find("Set-Cookie"), std::string::npos) << c.target << ": " << headers;
        EXPECT_EQ(body.find(token_), std::string::npos) << c.target << " carries the token";
        if (c.status == 403) ++withoutLink;
    }
    platform::host::ServerCounts counts = host_->Counts();
    EXPECT_EQ(counts.refusedBy[platform::host::RefusedWithoutLink], withoutLink);
    EXPECT_EQ(counts.refusedBy[platform::host::RefusedBadRequest], 2u);  // the plain GET of /socket, /nothing
}

TEST_F(HostTest, KeysAndTheMouseOfAPageReachTheInputState) {
    PageClient page;
    RemotePicture picture;
    Join(page, picture);
    ASSERT_TRUE(page.Send(KeyMessage("Enter", "Enter")));
    ASSERT_TRUE(page.Send(KeyMessage("KeyB", "b")));
    ASSERT_TRUE(page.Send(KeyMessage("ArrowLeft", "ArrowLeft")));
    ASSERT_TRUE(page.Send(MouseMessage(123, 234)));
    ASSERT_TRUE(page.Send(ButtonMessage(1, 1)));
    TakeEvents(3, 2);
    ASSERT_EQ(platform::KeysPending(), 3);
    EXPECT_EQ(platform::ReadKey(), 13);
    EXPECT_EQ(platform::ReadKey(), 'b');
    EXPECT_EQ(platform::ReadKey(), 0);
    EXPECT_EQ(platform::ReadKey(), platform::ScanLeft);
    int x, y, buttons;
    platform::MouseGetState(x, y, buttons);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 234);
    EXPECT_EQ(buttons, 2);
}

TEST_F(HostTest, APageThatBreaksTheRulesIsClosedAndTheOthersStay) {
    struct Case {
        const char* what;
        std::string bytes;
        bool binary;
        int repeat;
    };
    const Case cases[] = {
        {"unknown kind", "Zzz", true, 1},
        {"wrong length", MouseMessage(1, 1) + "!", true, 1},
        {"text frame", MouseMessage(1, 1), false, 1},
        {"oversized", std::string(4096, 'M'), true, 1},
        {"flood", MouseMessage(2, 2), true, 250},
    };
    PageClient good;
    RemotePicture goodPicture;
    Join(good, goodPicture);
    uint64_t faults = 0;
    for (const Case& c : cases) {
        PageClient bad;
        RemotePicture badPicture;
        Join(bad, badPicture);
        for (int i = 0; i < c.repeat; ++i)
            if (!bad.Send(c.bytes, c.binary)) break;
        std::string message;
        EXPECT_FALSE(bad.Read(message)) << c.what << ": the page stays connected";
        ASSERT_TRUE(WaitForPages(1)) << c.what;
        EXPECT_EQ(host_->Counts().closedForFaults, ++faults) << c.what;
        host_->Pump();
        DrawSomething(static_cast<int>(faults));
        Follow(good, goodPicture);
        EXPECT_EQ(goodPicture.Render(), Presented()) << c.what;
    }
    EXPECT_FALSE(platform::QuitWasRequested());
}

TEST_F(HostTest, NinePagesPlayThirtyTwoWatchAndTheNextIsTurnedAway) {
    using platform::host::MostPages;
    using platform::host::MostWatchers;
    std::vector<PageClient> pages(MostPages + MostWatchers);
    std::vector<RemotePicture> pictures(pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        Join(pages[i], pictures[i]);
        EXPECT_EQ(pictures[i].Role(), i < MostPages ? platform::host::RolePlayer : platform::host::RoleWatcher) << i;
    }
    EXPECT_EQ(host_->Counts().pages, MostPages);
    EXPECT_EQ(host_->Counts().watchers, MostWatchers);
    PageClient last;
    int status;
    ASSERT_TRUE(last.Join(port_, token_, status));
    std::string message;
    EXPECT_FALSE(last.Read(message));
    EXPECT_EQ(last.CloseCode(), platform::host::CloseFull);
    EXPECT_EQ(host_->Counts().refusedBy[platform::host::RefusedFull], 1u);
    // A watcher's keys go nowhere: once its later message has been taken
    // (its new name is listed), no key waits.
    ASSERT_TRUE(pages.back().Send(KeyMessage("Enter", "Enter")));
    ASSERT_TRUE(pages.back().Send(IdentityMessage(0, "W")));
    ASSERT_TRUE(ReadUntil(pages.front(), pictures.front(), [&] { return Listed(pictures.front(), "W"); }));
    host_->Pump();
    EXPECT_EQ(platform::KeysPending(), 0);
}

TEST_F(HostTest, AClosedPageLeavesAndTheGameGoesOn) {
    PageClient stays, leaves;
    RemotePicture staysPicture, leavesPicture;
    Join(stays, staysPicture);
    Join(leaves, leavesPicture);
    leaves.Drop();
    for (int i = 0; i < 50; ++i) {
        DrawSomething(i);
        host_->SendChanges();
    }
    ASSERT_TRUE(WaitForPages(1));
    DrawSomething(99);
    Follow(stays, staysPicture);
    // The messages sent meanwhile came in order before this one.
    std::string message;
    while (staysPicture.Render() != Presented() && stays.Read(message)) staysPicture.Apply(message);
    EXPECT_EQ(staysPicture.Render(), Presented());
    EXPECT_EQ(host_->Counts().dropped, 0u);
}

// While the game waits for a player whose seat a page holds, only that page
// steers; while it waits for anybody, or for a player nobody sits as, every
// page does. A button pressed by the heard page is not let go by another.
TEST_F(HostTest, EachSeatedPageSteersOnlyItsOwnPlayer) {
    PageClient ann, bob, free;
    RemotePicture annPicture, bobPicture, freePicture;
    Join(ann, annPicture, "Ann", 1);
    Join(bob, bobPicture, "Bob", 2);
    Join(free, freePicture, "Cy");
    ASSERT_TRUE(ReadUntil(ann, annPicture, [&] { return Listed(annPicture, "Bob", 2); }));
    const std::vector<platform::PlayerSeat> players = {{"Ann", true}, {"Bob", true}, {"Cy", true}};
    struct Case {
        int awaited;
        bool annHeard, bobHeard, freeHeard;
    };
    const Case cases[] = {
        {1, true, false, false},
        {2, false, true, false},
        {3, true, true, true},  // nobody sits as player 3
        {0, true, true, true},
    };
    struct Sender {
        PageClient& page;
        int seat;
        std::string letter;
    };
    Sender senders[] = {{ann, 1, "a"}, {bob, 2, "b"}, {free, 0, "c"}};
    for (const Case& c : cases) {
        platform::SetAwaitedPlayer(c.awaited, players);
        // Each page sends a key, then a new name: once every new name is
        // listed, every key has been taken.
        std::string tag = "x" + std::to_string(c.awaited);
        for (Sender& sender : senders) {
            ASSERT_TRUE(sender.page.Send(KeyMessage("Key" + sender.letter, sender.letter)));
            ASSERT_TRUE(sender.page.Send(IdentityMessage(sender.seat, tag + sender.letter)));
        }
        ASSERT_TRUE(ReadUntil(ann, annPicture, [&] {
            return Listed(annPicture, tag + "a") && Listed(annPicture, tag + "b") && Listed(annPicture, tag + "c");
        }));
        host_->Pump();
        std::string keys;
        while (platform::KeyWaiting()) keys += static_cast<char>(platform::ReadKey());
        std::sort(keys.begin(), keys.end());
        std::string expected = std::string(c.annHeard ? "a" : "") + (c.bobHeard ? "b" : "") + (c.freeHeard ? "c" : "");
        EXPECT_EQ(keys, expected) << "waiting for player " << c.awaited;
    }

    // Player 1's turn: Ann presses the left button, Bob's press and release change nothing.
    platform::SetAwaitedPlayer(1, players);
    ASSERT_TRUE(ann.Send(ButtonMessage(0, 1)));
    TakeEvents(0, 1);
    ASSERT_TRUE(bob.Send(ButtonMessage(0, 1)));
    ASSERT_TRUE(bob.Send(ButtonMessage(0, 0)));
    ASSERT_TRUE(bob.Send(IdentityMessage(2, "after")));
    ASSERT_TRUE(ReadUntil(ann, annPicture, [&] { return Listed(annPicture, "after"); }));
    for (int i = 0; i < 3; ++i) host_->Pump();
    EXPECT_EQ(platform::Mouse().buttons, 1) << "another page let go of Ann's button";
    ASSERT_TRUE(ann.Send(ButtonMessage(0, 0)));
    TakeEvents(0, 0);
    EXPECT_EQ(platform::Mouse().buttons, 0);
}

// A press and its release that arrive together still show the program the
// press: the release waits for the next batch.
TEST_F(HostTest, AQuickClickIsSeenPressed) {
    PageClient page;
    RemotePicture picture;
    Join(page, picture, "Ann");
    ASSERT_TRUE(page.Send(ButtonMessage(0, 1)));
    ASSERT_TRUE(page.Send(ButtonMessage(0, 0)));
    ASSERT_TRUE(page.Send(IdentityMessage(0, "sent")));
    ASSERT_TRUE(ReadUntil(page, picture, [&] { return Listed(picture, "sent"); }));
    host_->Pump();
    EXPECT_EQ(platform::Mouse().buttons, 1);
    host_->Pump();
    EXPECT_EQ(platform::Mouse().buttons, 0);
}

// A page that leaves while it holds a button down (the mouse panel's "+")
// lets go of it in the game, whether it closed, dropped or broke the rules.
TEST_F(HostTest, APageThatLeavesLetsGoOfItsButtons) {
    struct Case {
        const char* how;
        void (*leave)(PageClient&);
    };
    const Case cases[] = {
        {"dropped", [](PageClient& page) { page.Drop(); }},
        {"broke the rules", [](PageClient& page) { page.Send("Zzz"); }},
    };
    for (const Case& c : cases) {
        PageClient page;
        RemotePicture picture;
        Join(page, picture);
        ASSERT_TRUE(page.Send(ButtonMessage(0, 1)));
        ASSERT_TRUE(page.Send(ButtonMessage(1, 1)));
        TakeEvents(0, 1);
        TakeEvents(0, 3);
        ASSERT_EQ(platform::Mouse().buttons, 3) << c.how;
        c.leave(page);
        ASSERT_TRUE(WaitFor([&] { return Present() == 0; })) << c.how;
        TakeEvents(0, 0);
        EXPECT_EQ(platform::Mouse().buttons, 0) << c.how;
    }
}

// Every page hears whom the game waits for, with the players' names.
TEST_F(HostTest, PagesHearWhoseTurnItIs) {
    PageClient page;
    RemotePicture picture;
    Join(page, picture);
    platform::SetAwaitedPlayer(2, {{"Ann", true}, {std::string("J\x81rgen"), true}, {"\xfe" "Cyborg", false}});
    host_->SendChanges();
    ASSERT_TRUE(ReadUntil(page, picture, [&] { return picture.Awaited() == 2; }));
    ASSERT_EQ(picture.Players().size(), 3u);
    EXPECT_EQ(picture.Players()[1], std::make_pair(std::string("J\xc3\xbcrgen"), true));
    EXPECT_EQ(picture.Players()[2], std::make_pair(std::string("\xe2\x96\xa0" "Cyborg"), false));
    // New names alone (the names page of the next match) reach the pages too.
    platform::SetAwaitedPlayer(2, {{"Ann", true}, {"Bea", true}});
    host_->SendChanges();
    ASSERT_TRUE(ReadUntil(page, picture, [&] { return picture.Players().size() == 2; }));
    EXPECT_EQ(picture.Players()[1].first, "Bea");
    // A page that joins later hears it at once.
    PageClient late;
    RemotePicture latePicture;
    Join(late, latePicture);
    EXPECT_EQ(latePicture.Awaited(), 2);
}

// A page that loses its connection gets its seat back when it rejoins with
// its tab's key; until then the list shows it away.
TEST_F(HostTest, ARejoiningPageGetsItsSeatBack) {
    PageClient watcher;
    RemotePicture watcherPicture;
    Join(watcher, watcherPicture, "Wat");
    {
        PageClient first;
        int status;
        ASSERT_TRUE(first.Join(port_, token_, status, 0, "Ann", 4, "tab-1"));
        ASSERT_TRUE(ReadUntil(watcher, watcherPicture, [&] { return Listed(watcherPicture, "Ann", 4); }));
        first.Drop();
    }
    ASSERT_TRUE(ReadUntil(watcher, watcherPicture, [&] { return !Listed(watcherPicture, "Ann"); }));
    ASSERT_EQ(watcherPicture.Pages().size(), 2u);
    EXPECT_EQ(watcherPicture.Pages()[1].name, "Ann");
    EXPECT_EQ(watcherPicture.Pages()[1].seat, 4);
    EXPECT_FALSE(watcherPicture.Pages()[1].connected) << "the seat's page is listed as away";
    PageClient again;
    int status;
    ASSERT_TRUE(again.Join(port_, token_, status, 0, "Ann", 0, "tab-1"));
    EXPECT_TRUE(ReadUntil(watcher, watcherPicture, [&] { return Listed(watcherPicture, "Ann", 4); }));
}

// When the host ends, every page hears that the game is over (and does not
// try to rejoin).
TEST_F(HostTest, PagesHearThatTheHostEnded) {
    PageClient page;
    RemotePicture picture;
    Join(page, picture);
    platform::ResetDevices();
    std::string message;
    while (page.Read(message)) {
    }
    EXPECT_EQ(page.CloseCode(), platform::host::CloseGoingAway);
}

// Comparisons come at most once a frame, but a page that joins gets its
// whole frame at the next present point, and what the program drew goes
// out when it starts to idle.
TEST_F(HostTest, APageThatJoinsBetweenComparisonsGetsItsFrameAtOnce) {
    platform::ResetDevices();
    // No comparison comes by the clock during this test.
    StartHost(platform::host::LargestSendQueue, 3600LL * 1000000);
    PageClient page;
    int status;
    ASSERT_TRUE(page.Join(port_, token_, status));
    ASSERT_TRUE(WaitFor([&] { return Present() == 1; }));
    host_->Pump();  // a present point, well within the gap
    RemotePicture picture;
    ASSERT_TRUE(ReadUntil(page, picture, [&] { return picture.HasHello(); }));
    EXPECT_EQ(picture.Render(), Presented());
    // What the program drew before it idles goes out before the wait, not
    // at the next comparison a frame later.
    DrawSomething(11);
    host_->WaitForInput();
    ASSERT_TRUE(ReadUntil(page, picture, [&] { return picture.Render() == Presented(); }));
}

class SlowPageHostTest : public HostTest {
protected:
    void SetUp() override { StartHost(1 << 20); }
};

// A page that never reads fills its socket and then its queue: it is
// dropped, and the game thread, which never waits for it, goes on.
TEST_F(SlowPageHostTest, APageThatDoesNotReadIsDroppedWhileTheGameGoesOn) {
    PageClient reader, sleeper;
    RemotePicture readerPicture;
    Join(reader, readerPicture);
    int status;
    ASSERT_TRUE(sleeper.Join(port_, token_, status, 4096));
    ASSERT_TRUE(WaitForPages(2));
    std::mt19937 random(7);
    int frames = 0;
    for (; frames < 3000 && host_->Counts().dropped == 0; ++frames) {
        // Noise: every row changes, every run is one pixel.
        for (int y = 0; y < platform::ScreenHeight; ++y)
            for (int x = 0; x < platform::ScreenWidth; ++x)
                platform::TheScreen().pixels[y][x] = static_cast<uint8_t>(random() & 15);
        host_->SendChanges();
        // The reader keeps up, so that only the sleeper falls behind.
        std::string message;
        ASSERT_TRUE(reader.Read(message));
        ASSERT_TRUE(readerPicture.Apply(message));
    }
    EXPECT_EQ(host_->Counts().dropped, 1u) << "after " << frames << " frames";
    ASSERT_TRUE(WaitForPages(1));
    EXPECT_EQ(readerPicture.Render(), Presented());
}

// A headless host holds its virtual clock to the real one from the first
// screen on, however the program lets time pass: a script's opening wait
// (taken before the program's first frame, for the pages still loading),
// retraces and sleeps. (Only the lower bound is checked: a busy machine
// may make the real time longer.)
TEST(PacedHostTest, VirtualTimeTakesItsRealTime) {
    struct Case {
        const char* what;
        void (*pass)();
    };
    const Case cases[] = {
        {"the script's opening wait", [] { while (!platform::KeyWaiting()) platform::WaitForInput(); }},
        {"retraces", [] { for (int i = 0; i < 18; ++i) platform::WaitVerticalRetrace(); }},
        {"a sleep", [] { platform::SleepMilliseconds(300); }},
    };
    for (const Case& c : cases) {
        platform::HeadlessOptions headless;
        headless.script = "wait 300\nkey a\n";
        platform::host::HostOptions options;
        options.paceVirtualClock = true;
        ASSERT_TRUE(InstallHost(headless, options)) << c.what;
        auto start = std::chrono::steady_clock::now();
        c.pass();
        auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(waited, std::chrono::milliseconds(280)) << c.what;
        platform::ResetDevices();
    }
}

// The wrapped backend's own input (the window's keys, a script's) comes in
// through the host as before.
TEST(HostInputTest, TheWrappedBackendsOwnInputComesThrough) {
    platform::HeadlessOptions headless;
    headless.script = "key a\n";
    HostBackend* backend = InstallHost(headless, {});
    ASSERT_TRUE(backend);
    for (int i = 0; i < 10 && platform::KeysPending() == 0; ++i) backend->Pump();
    EXPECT_EQ(platform::KeysPending(), 1);
    platform::ResetDevices();
}

// The host passes the speaker on to the backend it wraps: the window (or
// the headless log) sounds what the pages hear.
TEST(HostSpeakerTest, TheWrappedBackendSoundsTheSpeakerToo) {
    std::string log = testsupport::FreshFolder("host-speaker") + "/speaker.log";
    platform::HeadlessOptions headless;
    headless.speakerLogPath = log;
    ASSERT_TRUE(InstallHost(headless, {}));
    platform::SpeakerOn(440);
    platform::SleepMilliseconds(10);
    platform::SpeakerOff();
    platform::ResetDevices();
    EXPECT_EQ(testsupport::SpeakerTones(log), (std::vector<int>{440, 0}));
}

}  // namespace
