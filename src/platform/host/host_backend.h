// SPDX-License-Identifier: GPL-2.0-or-later
// Hosting: a backend that wraps the one that runs (the window, or headless)
// and mirrors the game to remote browser pages. At each point where the
// inner backend may present a frame (at most once per 60 Hz frame) it
// compares the screen, its colours and the cursor with what the pages last
// got and sends them what changed, with the speaker's events; the pages'
// keys and mouse go into the same input state as the window's own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/host/host_server.h"

namespace platform::host {

constexpr uint16_t DefaultPort = 6464;  // when --host names no port

struct HostOptions {
    std::string address = "127.0.0.1";
    uint16_t port = DefaultPort;
    // The inner backend's clock is virtual (headless): held to the real
    // clock while hosting, so that pages see the game at its speed.
    bool paceVirtualClock = false;
    // Compares at most once per this many microseconds; 0 at every point.
    int64_t frameGapUs = 16667;
    size_t sendQueueLimit = LargestSendQueue;
    // Pages of these origins may join beside the host's own (a TLS proxy's).
    std::vector<WebOrigin> acceptedOrigins;
};

// "ADDRESS:PORT", "ADDRESS" or ":PORT" (an IPv6 address in brackets) into
// `options`; false with the reason when it is neither.
bool ParseHostAddress(const std::string& text, HostOptions& options, std::string& error);
// Adds an origin (https://game.example.org) whose pages may join; false
// with the reason when it is no http or https origin.
bool AddAcceptedOrigin(const std::string& text, HostOptions& options, std::string& error);

class HostBackend : public Backend {
public:
    // Wraps `inner`; call Start before use.
    HostBackend(std::unique_ptr<Backend> inner, const HostOptions& options);
    // The server ends first: it may still wake the inner backend.
    ~HostBackend() override;

    // Makes the token and starts the server; false with the reason.
    bool Start(std::string& error);
    // The address a browser opens to join.
    std::string JoinLink() const;
    // The server's counts.
    ServerCounts Counts() const;

    bool Open(std::string& error) override;
    void Close() override;
    int64_t Now() override;
    void Sleep(int64_t microseconds) override;
    void WaitRetrace() override;
    void Pump() override;
    void WaitForInput() override;
    void SpeakerOn(unsigned hz) override;
    void SpeakerOff() override;
    int64_t LogClockUs() override;
    int64_t LastSpeakerStampMs() override;
    void SetIcon(const uint32_t* argb, int width, int height) override;
    void SetTitle(const std::string& title) override;
    void Wake() override;

    // Sends the pages what changed now, whatever the time since the last
    // comparison (the present points call it through a frame gap).
    void SendChanges();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::host
