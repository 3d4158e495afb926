// SPDX-License-Identifier: GPL-2.0-or-later
// The browser backend's logic without a browser (the page's calls are the
// fake page of tests/support): frames on the 60 Hz grid with only the
// changed rows, a note for every frame shown, an idle program that waits a
// whole second at a time, and a quick click let go when it falls due.
#include <gtest/gtest.h>

#include <memory>

#include "platform/backend.h"
#include "platform/device_tap.h"
#include "platform/devices.h"
#include "platform/input_state.h"
#include "platform/presented.h"
#include "platform/screen.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_input.h"
#include "support/fake_web_page.h"
#include "support/fixture.h"

namespace {

// Counts the frames the backend says it showed.
class FrameCounter : public platform::DeviceTap {
public:
    int frames = 0;
    int AnswerTerminal(platform::TerminalQuestion, platform::TerminalAsk ask) override { return ask(); }
    platform::ReadOutcome AnswerFileRead(const std::string& name, size_t limit, std::string& bytes,
                                         std::string& reason, platform::FileAsk ask) override {
        return ask(name, limit, bytes, reason);
    }
    bool AnswerEnterFolder(const std::string& folder, std::string& error, platform::FolderAsk ask) override {
        return ask(folder, error);
    }
    void NoteFrameShown() override { ++frames; }
    void NoteSnapshot(const std::string&) override {}
};

class WebBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetGlobals();
        testsupport::ResetFakePage();
        platform::web::ResetWebInput();
        platform::InstallBackend(platform::MakeWebBackend());
        platform::InstallDeviceTap(&counter_);
        ASSERT_EQ(platform::OpenGraphics(), 0);
    }
    void TearDown() override {
        platform::InstallDeviceTap(nullptr);
        platform::ResetDevices();
        platform::web::ResetWebInput();
    }

    // The canvas as ARGB, to compare with the presented picture.
    static std::vector<uint32_t> CanvasArgb() {
        const std::vector<uint8_t>& rgba = testsupport::TheFakePage().canvas;
        std::vector<uint32_t> argb(rgba.size() / 4);
        for (size_t i = 0; i < argb.size(); ++i)
            argb[i] = static_cast<uint32_t>(rgba[4 * i + 3]) << 24 | static_cast<uint32_t>(rgba[4 * i]) << 16 |
                      static_cast<uint32_t>(rgba[4 * i + 1]) << 8 | rgba[4 * i + 2];
        return argb;
    }
    static std::vector<uint32_t> Presented() {
        std::vector<uint32_t> argb(static_cast<size_t>(platform::ScreenWidth) * platform::ScreenHeight);
        platform::RenderPresented(argb.data());
        return argb;
    }

    FrameCounter counter_;
};

TEST_F(WebBackendTest, AFrameSendsOnlyTheChangedRowsAndIsNoted) {
    platform::WaitVerticalRetrace();
    int frames = counter_.frames;
    testsupport::TheFakePage().rowsPut = 0;
    platform::PutPixel(10, 100, 4);
    platform::PutPixel(20, 300, 5);
    platform::WaitVerticalRetrace();
    EXPECT_EQ(testsupport::TheFakePage().rowsPut, 2);
    EXPECT_EQ(counter_.frames, frames + 1);
    EXPECT_EQ(CanvasArgb(), Presented());
    // Nothing changed: no rows, no note.
    platform::WaitVerticalRetrace();
    EXPECT_EQ(testsupport::TheFakePage().rowsPut, 2);
    EXPECT_EQ(counter_.frames, frames + 1);
}

// An idle program with nothing to show waits a whole second in one wait that
// input ends; with a frame to show, only until the next frame.
TEST_F(WebBackendTest, AnIdleProgramWaitsASecondAtATime) {
    platform::WaitVerticalRetrace();
    testsupport::TheFakePage().waits.clear();
    platform::TheBackend().WaitForInput();
    ASSERT_EQ(testsupport::TheFakePage().waits.size(), 1u);
    EXPECT_DOUBLE_EQ(testsupport::TheFakePage().waits[0].first, 1000.0);
    EXPECT_TRUE(testsupport::TheFakePage().waits[0].second);
    // Something drawn: only until the next frame, which shows it.
    platform::PutPixel(1, 1, 3);
    platform::TheBackend().WaitForInput();
    ASSERT_EQ(testsupport::TheFakePage().waits.size(), 2u);
    EXPECT_LE(testsupport::TheFakePage().waits[1].first, 1000.0 / 60 + 0.01);
    EXPECT_EQ(CanvasArgb(), Presented());
    // A key waiting: no wait at all.
    platform::web::TakeKey("KeyA", "a", 0);
    platform::TheBackend().WaitForInput();
    EXPECT_EQ(testsupport::TheFakePage().waits.size(), 2u);
}

// A quick click: the release waits for the shortest click, and an idle wait
// ends when it falls due and lets go of the button.
TEST_F(WebBackendTest, AQuickClicksReleaseEndsTheIdleWaitWhenDue) {
    platform::WaitVerticalRetrace();
    double now = testsupport::TheFakePage().nowMs;
    int64_t nowUs = static_cast<int64_t>(now * 1000.0);
    platform::web::TakeButton(0, true, nowUs);
    platform::web::TakeButton(0, false, nowUs + 1000);
    EXPECT_EQ(platform::Mouse().buttons, 1);
    platform::TheBackend().WaitForInput();  // the press is news: no wait
    testsupport::TheFakePage().waits.clear();
    platform::TheBackend().WaitForInput();
    ASSERT_EQ(testsupport::TheFakePage().waits.size(), 1u);
    EXPECT_NEAR(testsupport::TheFakePage().waits[0].first, platform::ShortestClickUs / 1000.0, 1.0);
    EXPECT_EQ(platform::Mouse().buttons, 0);
}

}  // namespace
