// SPDX-License-Identifier: GPL-2.0-or-later
// The hosting decorator. Everything here runs on the game thread except
// Wake, which the server's thread calls when a page joined or sent input.
// The game thread never waits for the network: it hands the server finished
// messages and takes the pages' events from its inbox.
#include "platform/host/host_backend.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "platform/host/join_token.h"
#include "platform/host/screen_mirror.h"
#include "platform/browser_keys.h"
#include "platform/codepage.h"
#include "platform/devices.h"
#include "platform/input_state.h"
#include "platform/screen.h"

namespace platform::host {

namespace {

constexpr int64_t FrameUs = 16667;
// A paced virtual clock that falls this far behind the real one (a slow
// machine, a sanitizer build) starts again from now rather than hurrying.
constexpr int64_t PaceSlackUs = 100000;
const char* const WindowTitle = "BoomVale";
// A paced wait looks this often whether a quit was asked for.
constexpr int64_t QuitLookUs = 20000;

int64_t SteadyUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool ParsePort(const std::string& text, uint16_t& port) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    unsigned long value = std::stoul(text);
    if (value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

}  // namespace

bool ParseHostAddress(const std::string& text, HostOptions& options, std::string& error) {
    std::string address = text, port;
    if (!text.empty() && text[0] == '[') {
        size_t close = text.find(']');
        if (close == std::string::npos) {
            error = "\"" + text + "\" lacks the ] of its IPv6 address";
            return false;
        }
        address = text.substr(1, close - 1);
        std::string rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') {
                error = "\"" + text + "\" is not ADDRESS:PORT";
                return false;
            }
            port = rest.substr(1);
            if (port.empty()) port = "-";
        }
    } else if (size_t colon = text.rfind(':'); colon != std::string::npos) {
        if (text.find(':') != colon) {
            error = "an IPv6 address goes in brackets: [" + text + "]:PORT";
            return false;
        }
        address = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (port.empty()) port = "-";
    }
    if (!port.empty() && !ParsePort(port, options.port)) {
        error = "\"" + text + "\" has no port number 0..65535";
        return false;
    }
    if (!address.empty()) options.address = address;
    return true;
}

bool AddAcceptedOrigin(const std::string& text, HostOptions& options, std::string& error) {
    WebOrigin origin;
    if (!ParseWebOrigin(text, origin)) {
        error = "\"" + text + "\" is no origin like https://game.example.org";
        return false;
    }
    options.acceptedOrigins.push_back(origin);
    return true;
}

struct HostBackend::Impl {
    std::unique_ptr<Backend> inner;
    HostOptions options;
    std::string token;
    std::unique_ptr<HostServer> server;
    ScreenMirror mirror;
    std::vector<PageEvent> incoming;
    std::deque<PageEvent> pending;  // taken from the server, not yet fed
    std::string speaker;            // speaker records since the last message
    int64_t startUs = SteadyUs();
    int64_t lastCompareUs = 0;
    bool comparedOnce = false;
    bool open = false;
    int titlePages = -1;            // the counts the title shows
    int titleWatchers = -1;
    std::map<int, int> heldButtons; // page -> the button bits it holds down in the game
    int lastAwaited = -1;           // what the pages were last told of the turn
    std::vector<PlayerSeat> lastPlayers;
    // The pacing of a virtual clock.
    std::mutex wakeMutex;
    std::condition_variable wakeSignal;
    bool woken = false;
    bool paceStarted = false;
    int64_t realBase = 0, virtualBase = 0;

    // The points where the inner backend presents: compares at most once a
    // frame, except that a page that joined gets its whole frame at once.
    void PresentPoint() {
        std::vector<int> joined = server->TakeJoined();
        int64_t now = SteadyUs();
        if (joined.empty() && comparedOnce && options.frameGapUs > 0 &&
            now - lastCompareUs < options.frameGapUs) {
            return;
        }
        Compare(joined, now);
    }

    void Compare(const std::vector<int>& joined, int64_t now) {
        lastCompareUs = now;
        comparedOnce = true;
        ServerCounts counts = server->Counts();
        NoteTurn();
        if (counts.pages + counts.watchers > 0 || !joined.empty()) {
            std::string update = mirror.Update(TheScreen(), Mouse());
            update += speaker;
            if (!update.empty()) server->Broadcast(std::make_shared<const std::string>(std::move(update)));
            if (!joined.empty()) {
                auto whole = std::make_shared<const std::string>(mirror.Whole(TheScreen(), Mouse()));
                for (int page : joined) server->SendWhole(page, whole);
            }
        }
        speaker.clear();
        if (open && (counts.pages != titlePages || counts.watchers != titleWatchers)) {
            titlePages = counts.pages;
            titleWatchers = counts.watchers;
            std::string title = std::string(WindowTitle) + " - hosting, " + std::to_string(titlePages) + " joined";
            if (titleWatchers > 0) title += ", " + std::to_string(titleWatchers) + " watching";
            inner->SetTitle(title);
        }
    }

    // Tells the pages whom the game waits for when that changed.
    void NoteTurn() {
        int awaited = AwaitedPlayer();
        const std::vector<PlayerSeat>& players = MatchPlayers();
        if (awaited == lastAwaited && players == lastPlayers) return;
        lastAwaited = awaited;
        lastPlayers = players;
        std::vector<TurnPlayer> named;
        for (const PlayerSeat& player : players) named.push_back({Utf8FromCp437(player.name), player.human});
        std::string record;
        AppendTurn(record, awaited, named);
        server->SetTurn(std::move(record));
    }

    // While the game waits for a player whose seat a page holds, only that
    // page steers; otherwise every page does, as at one shared keyboard.
    bool Heard(const PageEvent& event) const {
        int awaited = AwaitedPlayer();
        if (awaited <= 0 || awaited > MostSeats) return true;
        if ((server->TakenSeats() & (1u << awaited)) == 0) return true;
        return event.seat == awaited;
    }

    // Lets go of what a page holds down; true when it held anything.
    bool ReleaseButtons(int page, int bits) {
        int& held = heldButtons[page];
        int released = held & bits;
        for (int bit = 0; bit < 2; ++bit)
            if (released & (1 << bit)) SetMouseButton(bit, false);
        held &= ~released;
        if (held == 0) heldButtons.erase(page);
        return released != 0;
    }

    // A page's button: a press when the page is heard, a release only of
    // what the page itself holds down. True when the game's button changed.
    bool FeedButton(const PageEvent& event) {
        int bit = 1 << event.button;
        if (!event.down) return ReleaseButtons(event.page, bit);
        if (!Heard(event)) return false;
        heldButtons[event.page] |= bit;
        SetMouseButton(event.button, true);
        return true;
    }

    // Moves the server's events to `pending`; true when there were any.
    bool TakeIncoming() {
        incoming.clear();
        server->TakeEvents(incoming);
        for (PageEvent& event : incoming) pending.push_back(std::move(event));
        return !incoming.empty();
    }

    // Feeds the pages' events into the input state; true when it fed any.
    // A button's change ends the batch, so that the program sees every
    // change at least once, as with the window's own mouse.
    bool FeedRemoteInput() {
        TakeIncoming();
        bool fed = false;
        while (!pending.empty()) {
            PageEvent event = std::move(pending.front());
            pending.pop_front();
            if (event.kind == EventLeft) {
                // A page that closed, dropped or broke the rules holds nothing any more.
                if (ReleaseButtons(event.page, 3)) {
                    fed = true;
                    break;
                }
            } else if (event.kind == EventButton) {
                if (FeedButton(event)) {
                    fed = true;
                    break;
                }
            } else if (Heard(event)) {
                fed = true;
                if (event.kind == EventKey) {
                    BrowserKeyPress press{event.code, event.key, event.modifiers};
                    if (!IsBrowserFullScreenToggle(press))
                        for (const BiosKey& key : BiosKeysForBrowserKey(press)) PushKey(key.character, key.scan);
                } else if (event.kind == EventMouse) {
                    MoveMouseTo(event.x, event.y);
                }
            }
        }
        return fed;
    }

    // The inner (virtual) clock's microseconds since it started; reading it
    // lets no time pass.
    int64_t VirtualUs() { return inner->LogClockUs(); }

    // Sends the pages what changed now, and a page that joined its frame.
    void CompareNow() { Compare(server->TakeJoined(), SteadyUs()); }

    // A speaker event for the pages, stamped with the host's time.
    void NoteSpeaker(unsigned hz) {
        ServerCounts counts = server->Counts();
        if (counts.pages + counts.watchers > 0)
            AppendSpeaker(speaker, static_cast<uint32_t>((SteadyUs() - startUs) / 1000), hz);
    }

    // The virtual and the real clock are held together from here on.
    void StartPace(int64_t virtualNow, int64_t real) {
        paceStarted = true;
        realBase = real;
        virtualBase = virtualNow;
    }

    // Holds a virtual clock to the real one: sleeps until the real clock has
    // caught up. A page that joins gets its frame meanwhile; the pages'
    // input waits, as a script's events wait for the end of its `wait`, so
    // a hosted run takes the same course as the same run without pages
    // until the pages type. Only a script's wait makes such a sleep longer
    // than a frame.
    void Pace() {
        // A quit (Ctrl+C, SIGTERM) is taken at once, not after the wait.
        if (!options.paceVirtualClock || input::QuitSignalled()) return;
        int64_t virtualNow = VirtualUs();
        int64_t real = SteadyUs();
        if (!paceStarted || real - (realBase + virtualNow - virtualBase) > PaceSlackUs) {
            StartPace(virtualNow, real);
            return;
        }
        int64_t due = realBase + (virtualNow - virtualBase);
        while (real < due && !input::QuitSignalled()) {
            {
                std::unique_lock<std::mutex> lock(wakeMutex);
                // A signal cannot wake the wait: it is looked for between short waits.
                int64_t slice = std::min(due, real + QuitLookUs);
                auto until = std::chrono::steady_clock::time_point(std::chrono::microseconds(slice));
                wakeSignal.wait_until(lock, until, [this] { return woken; });
                woken = false;
            }
            real = SteadyUs();
            PresentPoint();
        }
    }
};

HostBackend::HostBackend(std::unique_ptr<Backend> inner, const HostOptions& options)
    : impl_(std::make_unique<Impl>()) {
    impl_->inner = std::move(inner);
    impl_->options = options;
}

HostBackend::~HostBackend() {
    if (!impl_->server) return;
    ServerCounts counts = impl_->server->Counts();
    impl_->server.reset();
    // Someone tried the address without the link, or crowded it: the host's
    // player hears of it.
    if (counts.refused > 0)
        std::fprintf(stderr, "boomvale: the host refused %llu connection(s): %s\n",
                     static_cast<unsigned long long>(counts.refused), DescribeRefused(counts).c_str());
}

bool HostBackend::Start(std::string& error) {
    if (!MakeJoinToken(impl_->token, error)) return false;
    ServerOptions server;
    server.address = impl_->options.address;
    server.port = impl_->options.port;
    server.token = impl_->token;
    server.sendQueueLimit = impl_->options.sendQueueLimit;
    server.acceptedOrigins = impl_->options.acceptedOrigins;
    impl_->server = std::make_unique<HostServer>(server);
    impl_->server->SetWake([this] { Wake(); });
    return impl_->server->Start(error);
}

std::string HostBackend::JoinLink() const {
    std::string address = impl_->options.address;
    // A host listening on every address is reached here through loopback;
    // friends put in its address on their network.
    if (address == "0.0.0.0") address = "127.0.0.1";
    if (address == "::") address = "::1";
    if (address.find(':') != std::string::npos) address = "[" + address + "]";
    return "http://" + address + ":" + std::to_string(impl_->server->Port()) + "/?join=" + impl_->token;
}

ServerCounts HostBackend::Counts() const { return impl_->server->Counts(); }

bool HostBackend::Open(std::string& error) {
    if (!impl_->inner->Open(error)) return false;
    impl_->open = true;
    impl_->titlePages = -1;
    // The pace starts with the screen, so that a wait before the program's
    // first frame (a script's opening wait on the first screen) is held to
    // the real clock too, not taken as lost time.
    if (impl_->options.paceVirtualClock) impl_->StartPace(impl_->VirtualUs(), SteadyUs());
    impl_->CompareNow();
    return true;
}

void HostBackend::Close() {
    impl_->inner->Close();
    impl_->open = false;
}

int64_t HostBackend::Now() { return impl_->inner->Now(); }


// A long sleep is taken a frame at a time, so that the pages see what the
// window shows meanwhile.
void HostBackend::Sleep(int64_t microseconds) {
    while (microseconds > 0) {
        int64_t step = microseconds > FrameUs ? FrameUs : microseconds;
        impl_->inner->Sleep(step);
        microseconds -= step;
        impl_->PresentPoint();
        impl_->Pace();
    }
}

void HostBackend::WaitRetrace() {
    impl_->inner->WaitRetrace();
    impl_->PresentPoint();
    impl_->Pace();
}

void HostBackend::Pump() {
    impl_->FeedRemoteInput();
    impl_->inner->Pump();
    impl_->PresentPoint();
}

void HostBackend::WaitForInput() {
    // The program is about to idle: what it drew last goes out now, not
    // after the wait.
    impl_->CompareNow();
    if (impl_->FeedRemoteInput()) return;
    impl_->inner->WaitForInput();
    impl_->Pace();
    impl_->FeedRemoteInput();
    impl_->PresentPoint();
}

void HostBackend::SpeakerOn(unsigned hz) {
    impl_->inner->SpeakerOn(hz);
    impl_->NoteSpeaker(hz);
}

void HostBackend::SpeakerOff() {
    impl_->inner->SpeakerOff();
    impl_->NoteSpeaker(0);
}

// The inner backend's log clock: a recording around the host stamps with it.
int64_t HostBackend::LogClockUs() { return impl_->inner->LogClockUs(); }

int64_t HostBackend::LastSpeakerStampMs() { return impl_->inner->LastSpeakerStampMs(); }

void HostBackend::SetIcon(const uint32_t* argb, int width, int height) {
    impl_->inner->SetIcon(argb, width, height);
}

void HostBackend::SetTitle(const std::string& title) { impl_->inner->SetTitle(title); }

void HostBackend::Wake() {
    {
        std::lock_guard<std::mutex> lock(impl_->wakeMutex);
        impl_->woken = true;
    }
    impl_->wakeSignal.notify_all();
    impl_->inner->Wake();
}

void HostBackend::SendChanges() { impl_->CompareNow(); }

}  // namespace platform::host
