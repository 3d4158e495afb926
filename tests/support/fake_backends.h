// SPDX-License-Identifier: GPL-2.0-or-later
// Backends for tests that watch or replace what the devices do.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/input_state.h"

namespace testsupport {

// Passes every call to the backend it wraps; a test overrides the calls it
// wants to watch and calls the base to let them happen.
class ForwardingBackend : public platform::Backend {
public:
    explicit ForwardingBackend(std::unique_ptr<platform::Backend> inner) : inner_(std::move(inner)) {}
    bool Open(std::string& error) override { return inner_->Open(error); }
    void Close() override { inner_->Close(); }
    int64_t Now() override { return inner_->Now(); }
    void Sleep(int64_t us) override { inner_->Sleep(us); }
    void WaitRetrace() override { inner_->WaitRetrace(); }
    void Pump() override { inner_->Pump(); }
    void WaitForInput() override { inner_->WaitForInput(); }
    void SpeakerOn(unsigned hz) override { inner_->SpeakerOn(hz); }
    void SpeakerOff() override { inner_->SpeakerOff(); }

protected:
    std::unique_ptr<platform::Backend> inner_;
};

// Ends a loop that polls without ever letting time pass: after this many
// polls in a row with no sleep, retrace or wait for input, it requests the
// quit, so such a loop throws QuitRequested instead of hanging the test.
class SpinGuardBackend : public ForwardingBackend {
public:
    static constexpr long PollsWithoutWaitLimit = 2000000;
    using ForwardingBackend::ForwardingBackend;
    void Pump() override {
        if (++pollsWithoutWait_ > PollsWithoutWaitLimit) {
            spun = true;
            platform::RequestQuit();
        }
        inner_->Pump();
    }
    void Sleep(int64_t us) override {
        pollsWithoutWait_ = 0;
        inner_->Sleep(us);
    }
    void WaitRetrace() override {
        pollsWithoutWait_ = 0;
        inner_->WaitRetrace();
    }
    void WaitForInput() override {
        pollsWithoutWait_ = 0;
        inner_->WaitForInput();
    }
    bool spun = false;

private:
    long pollsWithoutWait_ = 0;
};

// A backend of nothing but a virtual clock that starts at noon; no input
// ever comes, and waiting for it counts as closing the window.
class ClockOnlyBackend : public platform::Backend {
public:
    bool Open(std::string&) override { return true; }
    void Close() override {}
    int64_t Now() override { return now_ += 10; }
    void Sleep(int64_t microseconds) override { now_ += microseconds; }
    void WaitRetrace() override { now_ += 16667; }
    void Pump() override {}
    void WaitForInput() override { platform::RequestQuit(); }
    void SpeakerOn(unsigned) override {}
    void SpeakerOff() override {}

private:
    int64_t now_ = 12LL * 3600 * 1000000;
};

}  // namespace testsupport
