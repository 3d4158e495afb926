// Hosting in process: a headless game wrapped by the host, pages played by
// WebSocket clients on loopback. What a page is sent must rebuild the
// presented picture exactly; what it sends must reach the input state; and
// pages that break the rules, or do not read, are closed while the game
// and the other pages go on.
#include <gtest/gtest.h>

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
        {"", false},
        {"Q", false},
        {std::string(200, 'M'), false},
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

    void StartHost(size_t sendQueueLimit) {
        testsupport::ResetGlobals();
        platform::HeadlessOptions headless;
        headless.scriptEndCloses = false;
        std::string error;
        auto inner = platform::MakeHeadlessBackend(headless, error);
        ASSERT_TRUE(inner) << error;
        platform::host::HostOptions options;
        options.port = 0;
        options.frameGapUs = 0;
        options.sendQueueLimit = sendQueueLimit;
        auto host = std::make_unique<HostBackend>(std::move(inner), options);
        ASSERT_TRUE(host->Start(error)) << error;
        host_ = host.get();
        std::string link = host->JoinLink();
        token_ = link.substr(link.find("join=") + 5);
        port_ = static_cast<uint16_t>(std::stoi(link.substr(link.rfind(':') + 1)));
        platform::InstallBackend(std::move(host));
        ASSERT_EQ(platform::OpenGraphics(), 0);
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

    // Joins a page and reads its whole frame.
    void Join(PageClient& page, RemotePicture& picture) {
        int status;
        int before = host_->Counts().pages;
        ASSERT_TRUE(page.Join(port_, "/socket?join=" + token_, status)) << status;
        ASSERT_TRUE(WaitForPages(before + 1));
        host_->SendChanges();
        std::string message;
        ASSERT_TRUE(page.Read(message));
        ASSERT_TRUE(picture.Apply(message));
        ASSERT_TRUE(picture.HasHello());
    }

    // Sends what changed and reads it in `page`.
    void Follow(PageClient& page, RemotePicture& picture) {
        host_->SendChanges();
        std::string message;
        ASSERT_TRUE(page.Read(message));
        ASSERT_TRUE(picture.Apply(message));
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
    platform::SpeakerOff();
    platform::PutPixel(1, 1, 5);
    Follow(early, earlyPicture);
    Follow(late, latePicture);
    EXPECT_EQ(earlyPicture.Render(), Presented());
    EXPECT_EQ(latePicture.Render(), Presented());
    ASSERT_EQ(latePicture.Speaker().size(), 1u);
    EXPECT_EQ(latePicture.Speaker()[0].second, 0u);
}

TEST_F(HostTest, RequestsWithoutTheTokenAreRefusedAndCounted) {
    std::string wrong(token_.size(), '0');
    const std::string cookie = "boomvale-join-" + std::to_string(port_);
    struct Case {
        std::string target, headers;
        int status;
    };
    const Case cases[] = {
        {"/", "", 403},
        {"/?join=", "", 403},
        {"/?join=" + wrong, "", 403},
        {"/?join=" + token_.substr(1), "", 403},
        {"/?join=" + token_ + "0", "", 403},
        {"/remote.js", "", 403},
        {"/remote.js", "Cookie: " + cookie + "=" + wrong + "\r\n", 403},
        {"/remote.js", "Cookie: other=" + token_ + "\r\n", 403},
        {"/socket", "Upgrade: websocket\r\nConnection: Upgrade\r\n", 403},
        {"/?join=" + token_, "", 200},
        {"/remote.js", "Cookie: a=b; " + cookie + "=" + token_ + "\r\n", 200},
        {"/nothing?join=" + token_, "", 404},
    };
    uint64_t refused = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(testsupport::HttpGet(port_, c.target, c.headers), c.status) << c.target << " " << c.headers;
        if (c.status == 403) ++refused;
    }
    EXPECT_EQ(host_->Counts().refused, refused);
    PageClient page;
    int status;
    EXPECT_FALSE(page.Join(port_, "/socket?join=" + wrong, status));
    EXPECT_EQ(status, 403);
    EXPECT_EQ(host_->Counts().pages, 0);
    EXPECT_EQ(host_->Counts().refused, refused + 1);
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

TEST_F(HostTest, NinePagesJoinAndATenthIsRefused) {
    PageClient pages[platform::host::MostPages];
    RemotePicture pictures[platform::host::MostPages];
    for (int i = 0; i < platform::host::MostPages; ++i) Join(pages[i], pictures[i]);
    PageClient tenth;
    int status;
    EXPECT_FALSE(tenth.Join(port_, "/socket?join=" + token_, status));
    EXPECT_EQ(status, 503);
    EXPECT_EQ(host_->Counts().pages, platform::host::MostPages);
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
    ASSERT_TRUE(sleeper.Join(port_, "/socket?join=" + token_, status, 4096));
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
// screen on: a script's opening wait, taken before the program's first
// frame, lasts its time for the pages that are still loading. (Only the
// lower bound is checked: the sleep may run long on a busy machine.)
TEST(PacedHostTest, TheScriptsOpeningWaitTakesItsRealTime) {
    testsupport::ResetGlobals();
    platform::HeadlessOptions headless;
    headless.scriptEndCloses = false;
    headless.script = "wait 300\nkey a\n";
    std::string error;
    auto inner = platform::MakeHeadlessBackend(headless, error);
    ASSERT_TRUE(inner) << error;
    platform::host::HostOptions options;
    options.port = 0;
    options.paceVirtualClock = true;
    auto host = std::make_unique<HostBackend>(std::move(inner), options);
    ASSERT_TRUE(host->Start(error)) << error;
    platform::InstallBackend(std::move(host));
    ASSERT_EQ(platform::OpenGraphics(), 0);
    auto start = std::chrono::steady_clock::now();
    while (!platform::KeyWaiting()) platform::WaitForInput();
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(290));
    platform::ResetDevices();
}

}  // namespace
