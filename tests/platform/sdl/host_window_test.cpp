// SPDX-License-Identifier: GPL-2.0-or-later
// Hosting from the real window: its title counts the pages that joined, and
// a page gets the window's picture.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <regex>
#include <thread>

#include "e2e/run_boomvale.h"
#include "support/page_client.h"
#include "support/remote_picture.h"
#include "virtual_display.h"

namespace {

using desktoptest::VirtualDisplay;

// The window title is the check on the host's count: 0 before the page joins, 1 while it is
// connected, 0 again after it drops.
TEST(HostedWindowTest, TheTitleCountsThePagesAndAPageGetsThePicture) {
    SKIP_WITHOUT_VIRTUAL_DISPLAY(false);
    VirtualDisplay display(1280, 1024);
    ASSERT_TRUE(display.Running());
    std::string folder = e2e::FreshTestFolder();
    e2e::RunOptions options;
    // Port 0 lets the system pick a free port, so the real one is known only from the link the
    // game prints.
    options.arguments = {"--host", "127.0.0.1:0"};
    options.environment = desktoptest::WindowEnvironment(display);
    int pid = e2e::StartBoomvale(folder, options);
    ASSERT_FALSE(desktoptest::FindWindow(display, "BoomVale - hosting, 0 joined").empty());
    std::smatch link;
    // Read once, without polling, so the wait for the title above has to come first.
    std::string out = e2e::ReadFile(folder + "-output/stdout");
    // Group 1 is the port, group 2 the 32 hex digits that the page joins with.
    ASSERT_TRUE(std::regex_search(out, link, std::regex("http://127\\.0\\.0\\.1:([0-9]+)/\\?join=([0-9a-f]{32})")))
        << out;

    testsupport::PageClient page;
    int status;
    ASSERT_TRUE(page.Join(static_cast<uint16_t>(std::stoi(link[1])), link[2].str(), status));
    std::string message;
    testsupport::RemotePicture picture;
    while (!picture.HasHello() && page.Read(message)) ASSERT_TRUE(picture.Apply(message));
    // The loop also ends when a read fails, so the hello still has to be checked.
    EXPECT_TRUE(picture.HasHello());
    EXPECT_FALSE(desktoptest::FindWindow(display, "BoomVale - hosting, 1 joined").empty());
    page.Drop();
    EXPECT_FALSE(desktoptest::FindWindow(display, "BoomVale - hosting, 0 joined").empty());

    // Without a handler in place, SIGINT would kill the process and it could not exit with 0.
    EXPECT_TRUE(e2e::WaitForSignalHandler(pid, SIGINT));
    kill(pid, SIGINT);
    e2e::RunResult run = e2e::FinishBoomvale(folder, pid);
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
