// SPDX-License-Identifier: GPL-2.0-or-later
// Decodes the host's records the way web/remote.js does.
#include "support/remote_picture.h"

#include "platform/host/host_protocol.h"
#include "platform/screen.h"

namespace testsupport {

namespace {

using platform::ScreenHeight;
using platform::ScreenWidth;

// Reads from a message, failing (not throwing) past its end.
struct Reader {
    // A reference, not a copy: the message must outlive the reader.
    const std::string& bytes;
    size_t at = 0;
    // Once false it stays false, so a caller can read a group of fields and check a single time
    // afterwards.
    bool good = true;
    unsigned U8() {
        if (at >= bytes.size()) {
            good = false;
            return 0;
        }
        return static_cast<uint8_t>(bytes[at++]);
    }
    unsigned U16() { return U8() | U8() << 8; }
    uint32_t U32() { return U16() | static_cast<uint32_t>(U16()) << 16; }
    std::string ShortString() {
        size_t length = U8();
        // Compared with what is left instead of adding to `at`; the subtraction cannot wrap, since
        // `at` never passes the size.
        if (!good || bytes.size() - at < length) {
            good = false;
            return {};
        }
        at += length;
        return bytes.substr(at - length, length);
    }
};

}  // namespace

RemotePicture::RemotePicture() : indices_(static_cast<size_t>(ScreenWidth) * ScreenHeight, 0) {}

// Takes the message record by record. Records carry no overall length, so each branch must consume
// exactly its own fields for the next kind byte to be found. An unknown kind, a short record or a
// value out of range gives false, but whatever was stored up to then stays.
bool RemotePicture::Apply(const std::string& message) {
    Reader in{message};
    rowsChanged_ = 0;
    bool update = false;
    while (in.at < message.size()) {
        char kind = static_cast<char>(in.U8());
        // Other kinds are decoded as well but do not count as an update; a message counts once,
        // however many records it holds.
        update = update || std::string("HPRCS").find(kind) != std::string::npos;
        if (kind == platform::host::RecordHello) {
            // Version and screen size are checked before anything of the hello is stored.
            if (in.U8() != platform::host::ProtocolVersion) return false;
            if (in.U16() != ScreenWidth || in.U16() != ScreenHeight) return false;
            cursorWidth_ = static_cast<int>(in.U8());
            cursorHeight_ = static_cast<int>(in.U8());
            cursor_.assign(static_cast<size_t>(cursorWidth_ * cursorHeight_), 0);
            for (uint32_t& dot : cursor_) {
                // Declarators are evaluated in order, so the bytes are taken as red, green, blue,
                // alpha: 10, 20, 30, FF becomes 0xFF102030.
                uint32_t r = in.U8(), g = in.U8(), b = in.U8(), a = in.U8();
                dot = a << 24 | r << 16 | g << 8 | b;
            }
            hello_ = true;
        } else if (kind == platform::host::RecordPalette) {
            for (uint32_t& colour : colours_) {
                uint32_t r = in.U8(), g = in.U8(), b = in.U8();
                colour = 0xFF000000u | r << 16 | g << 8 | b;
            }
        } else if (kind == platform::host::RecordRows) {
            unsigned first = in.U16(), count = in.U16();
            // Keeps the writes below inside indices_. At a height of 480, first 470 with count 10
            // passes and count 11 is refused.
            if (first + count > static_cast<unsigned>(ScreenHeight)) return false;
            size_t at = static_cast<size_t>(first) * ScreenWidth;
            size_t end = at + static_cast<size_t>(count) * ScreenWidth;
            while (at < end && in.good) {
                unsigned byte = in.U8();
                // The high four bits hold the length less one, the low four the colour: 0x27 is
                // three dots of colour 7.
                size_t length = (byte >> 4) + 1;
                if ((byte >> 4) == 15) {
                    size_t rest = 0;
                    // A high half of 15 means 16 dots or more, with the rest in groups of seven
                    // bits, lowest first. F3, 85, 01 gives 5 + 128 = 133, so 149 dots of colour 3.
                    for (int shift = 0;; shift += 7) {
                        unsigned part = in.U8();
                        // Shifts 0 to 28 allow five bytes; a sixth is refused.
                        if (!in.good || shift > 28) return false;
                        rest |= static_cast<size_t>(part & 0x7F) << shift;
                        if (!(part & 0x80)) break;
                    }
                    length = 16 + rest;
                }
                // A run may cross from one row into the next, but not leave the rows announced.
                if (at + length > end) return false;
                for (size_t i = 0; i < length; ++i) indices_[at + i] = static_cast<uint8_t>(byte & 15);
                at += length;
            }
            rowsChanged_ += static_cast<int>(count);
        } else if (kind == platform::host::RecordCursor) {
            cursorX_ = static_cast<int>(in.U16());
            cursorY_ = static_cast<int>(in.U16());
            cursorShown_ = in.U8() != 0;
        } else if (kind == platform::host::RecordSpeaker) {
            uint32_t ms = in.U32();
            unsigned hz = in.U16();
            speaker_.emplace_back(ms, hz);
        } else if (kind == platform::host::RecordAdmitted) {
            page_ = static_cast<int>(in.U16());
            role_ = static_cast<int>(in.U8());
        } else if (kind == platform::host::RecordPages) {
            // The list is replaced whole, so pages missing from the new record disappear.
            pages_.assign(in.U8(), ListedPage{});
            for (ListedPage& listed : pages_) {
                listed.page = static_cast<int>(in.U16());
                listed.seat = static_cast<int>(in.U8());
                unsigned flags = in.U8();
                listed.connected = (flags & platform::host::PageConnected) != 0;
                listed.watcher = (flags & platform::host::PageWatcher) != 0;
                listed.name = in.ShortString();
            }
        } else if (kind == platform::host::RecordTurn) {
            awaited_ = static_cast<int>(in.U8());
            players_.assign(in.U8(), {});
            for (auto& [name, human] : players_) {
                human = in.U8() != 0;
                name = in.ShortString();
            }
        } else {
            return false;
        }
        if (!in.good) return false;
    }
    // Reached only when the whole message was decoded.
    if (update) ++updates_;
    return true;
}

std::vector<uint32_t> RemotePicture::Render() const {
    std::vector<uint32_t> argb(indices_.size());
    for (size_t i = 0; i < indices_.size(); ++i) argb[i] = colours_[indices_[i]];
    if (!cursorShown_) return argb;
    for (int row = 0; row < cursorHeight_; ++row)
        for (int column = 0; column < cursorWidth_; ++column) {
            uint32_t dot = cursor_[static_cast<size_t>(row * cursorWidth_ + column)];
            int x = cursorX_ + column, y = cursorY_ + row;
            // Dots with alpha 0 let the screen through, others replace it without blending. The
            // position is never negative, so only the right and lower edges need the check.
            if ((dot >> 24) == 0 || x >= ScreenWidth || y >= ScreenHeight) continue;
            argb[static_cast<size_t>(y * ScreenWidth + x)] = dot;
        }
    return argb;
}

}  // namespace testsupport
