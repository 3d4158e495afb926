// SPDX-License-Identifier: GPL-2.0-or-later
// The program as a host: `--host` prints the join link and nothing of it
// reaches the game's own command line; a headless host serves its screen to
// a page, takes the page's keys, stays open after its script and ends the
// normal way on a termination signal.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include "run_boomvale.h"
#include "support/page_client.h"
#include "support/pictures.h"
#include "support/remote_picture.h"

namespace {

// Polls (real time, for a program running beside the test) until `ready`
// or about 60 seconds have passed.
template <typename Ready>
bool WaitUntil(Ready ready) {
    for (int i = 0; i < 6000; ++i) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string KeyMessage(const std::string& code, const std::string& key) {
    return std::string("K") + '\0' + static_cast<char>(code.size()) + code + static_cast<char>(key.size()) + key;
}

TEST(HostRunTest, AHeadlessHostServesItsScreenTakesKeysOutlivesItsScriptAndEndsOnTermination) {
    std::string folder = e2e::FreshTestFolder();
    e2e::RunOptions options = e2e::Headless(folder, "wait 300\nsnap setup\n");
    options.arguments = {"--host", "127.0.0.1:0"};
    options.environment["BOOMVALE_SNAPSHOTS"] = folder;
    int pid = e2e::StartBoomvale(folder, options);
    ASSERT_GT(pid, 0);
    std::string out;
    ASSERT_TRUE(WaitUntil([&] {
        out = e2e::ReadFile(folder + "-output/stdout");
        return out.find('\n') != std::string::npos && std::filesystem::exists(folder + "/setup.png");
    }));
    std::smatch link;
    ASSERT_TRUE(std::regex_match(out, link, std::regex("http://127\\.0\\.0\\.1:([0-9]+)/\\?join=([0-9a-f]{32})\n")))
        << out;
    auto port = static_cast<uint16_t>(std::stoi(link[1]));
    std::string token = link[2];

    // The script is used up; the game waits on its setup screen for the pages.
    testsupport::PageClient page;
    int status;
    ASSERT_TRUE(page.Join(port, token, status)) << status;
    testsupport::RemotePicture picture;
    std::string message;
    int width, height;
    std::vector<uint32_t> setup = testsupport::ReadPng(folder + "/setup.png", width, height);
    while (picture.Render() != setup && page.Read(message)) ASSERT_TRUE(picture.Apply(message));
    EXPECT_EQ(picture.Render(), setup);

    // A request without the token is refused, and the host says so at its end.
    EXPECT_EQ(testsupport::HttpGet(port, "/"), 403);

    // Enter from the page starts the match: the names page comes back.
    ASSERT_TRUE(page.Send(KeyMessage("Enter", "Enter")));
    while (picture.Render() == setup && page.Read(message)) ASSERT_TRUE(picture.Apply(message));
    EXPECT_NE(picture.Render(), setup);
    EXPECT_EQ(kill(pid, 0), 0) << "the host ended";

    kill(pid, SIGTERM);
    e2e::RunResult run = e2e::FinishBoomvale(folder, pid);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("the host refused 1 connection(s): 1 without the join link"), std::string::npos)
        << run.err;
    EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.sco").size(), 200u) << "the lucky shots are saved";
}

// A termination signal during a long wait of the script ends the host at
// once, the normal way: it does not sit out the wait (here ten minutes, far
// beyond the test's own time limit).
TEST(HostRunTest, ATerminationSignalEndsAHeadlessHostInTheMiddleOfAWait) {
    std::string folder = e2e::FreshTestFolder();
    e2e::RunOptions options = e2e::Headless(folder, "wait 200\nsnap setup\nwait 600000\n");
    options.arguments = {"--host", "127.0.0.1:0"};
    options.environment["BOOMVALE_SNAPSHOTS"] = folder;
    int pid = e2e::StartBoomvale(folder, options);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(folder + "/setup.png"); }));
    ASSERT_TRUE(e2e::WaitForSignalHandler(pid, SIGTERM));
    kill(pid, SIGTERM);
    bool ended = WaitUntil([&] { return kill(pid, 0) != 0 || e2e::ReadFile(folder + "/Boomvale.sco").size() == 200; });
    if (!ended) kill(pid, SIGKILL);
    e2e::RunResult run = e2e::FinishBoomvale(folder, pid);
    ASSERT_TRUE(ended) << "the host sat out the script's wait";
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("refused"), std::string::npos) << "nobody was refused: " << run.err;
    EXPECT_EQ(e2e::ReadFile(folder + "/Boomvale.sco").size(), 200u) << "the lucky shots are saved";
}

TEST(HostRunTest, TheHostSwitchNeverReachesTheGameAndABadAddressStopsTheStart) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string errorPart;
    };
    const Case cases[] = {
        {{"--host", "1.2.3.4:99999"}, 2, "no port number"},
        {{"--host=[::1"}, 2, "lacks the ]"},
        {{"--host=::1:80"}, 2, "in brackets"},
        {{"--host", "example.org:80"}, 1, "is no IP address"},
        {{"--host", "192.0.2.1:80"}, 1, "cannot listen"},
        // The address alone, after a space, is the host's too.
        {{"--host", "192.0.2.1"}, 1, "cannot listen on 192.0.2.1:6464"},
        {{"--host", "--host-origin", "ftp://example.org"}, 2, "is no origin"},
        {{"--host-origin=https://example.org"}, 2, "only with --host"},
    };
    for (const Case& c : cases) {
        std::string folder = e2e::FreshTestFolder();
        e2e::RunOptions options = e2e::Headless(folder, "");
        options.arguments = c.arguments;
        e2e::RunResult run = e2e::RunBoomvale(folder, options);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.back() << ": " << run.err;
        EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // `?` after --host is the game's own switch: the usage text, and the end.
    std::string folder = e2e::FreshTestFolder();
    e2e::RunOptions options = e2e::Headless(folder, "");
    options.arguments = {"--host", "?"};
    e2e::RunResult run = e2e::RunBoomvale(folder, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("?......................Syntax"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("--host"), std::string::npos);
}

}  // namespace
