// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/record/entry_codec.h"

namespace platform::record {

namespace {

// Seven bits go into each byte, the lowest group first, and the top bit marks that more follow:
// 300 becomes AC 02. Zero still takes one byte, and the largest 64-bit values take ten.
void PutUnsigned(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out += static_cast<char>(static_cast<uint8_t>(v) | 0x80);
        v >>= 7;
    }
    out += static_cast<char>(static_cast<uint8_t>(v));
}

void PutSigned(std::string& out, int64_t v) {
    // Zigzag: small magnitudes of either sign take few bytes.
    auto u = static_cast<uint64_t>(v);
    // The shift works on the unsigned copy, and for a negative value the mask of ones flips every
    // bit, which makes it odd: 0, -1, 1, -2 become 0, 1, 2, 3.
    PutUnsigned(out, (u << 1) ^ (v < 0 ? ~uint64_t{0} : 0));
}

// The length in bytes goes first, so the text may hold any byte, zero included, and needs no
// terminator.
void PutText(std::string& out, const std::string& text) {
    PutUnsigned(out, text.size());
    out += text;
}

// Wrapping differences: any two readings have one, and adding it back
// gives the reading exactly.
int64_t Difference(int64_t value, int64_t base) {
    // Unsigned, because signed overflow is undefined while unsigned arithmetic wraps modulo 2^64.
    return static_cast<int64_t>(static_cast<uint64_t>(value) - static_cast<uint64_t>(base));
}

int64_t Sum(int64_t base, int64_t delta) {
    return static_cast<int64_t>(static_cast<uint64_t>(base) + static_cast<uint64_t>(delta));
}

}  // namespace

// Writes the kind byte, then the fields in exactly the order Decode reads them, so the two
// switches must change together. The bases lastNow_ and lastStamp_ move on even when Add then
// drops the bytes as a repeat; the decoder moves its own by decoding the call again.
void EntryEncoder::Encode(const Entry& e, std::string& o) {
    o += static_cast<char>(e.kind);
    // Input entries and speaker entries share lastStamp_ as their base, so each stamp is relative
    // to whichever of them was encoded last.
    auto stamp = [&] {
        PutSigned(o, Difference(e.stamp, lastStamp_));
        lastStamp_ = e.stamp;
    };
    switch (e.kind) {
        case EntryStart: PutUnsigned(o, static_cast<uint64_t>(e.a)); break;
        case EntryArgument:
        case EntrySnapshot: PutText(o, e.text); break;
        case EntryNow:
            PutSigned(o, Difference(e.a, lastNow_));
            lastNow_ = e.a;
            break;
        case EntrySleep: PutSigned(o, e.a); break;
        case EntrySpeakerOn:
            // The speaker's first number is written only when it goes on; the stamp that follows
            // is common to on and off.
            PutUnsigned(o, static_cast<uint64_t>(e.a));
            [[fallthrough]];
        case EntrySpeakerOff:
            PutSigned(o, Difference(e.b, lastStamp_));
            lastStamp_ = e.b;
            break;
        case EntrySetIcon:
        case EntryMouse:
            PutSigned(o, e.a);
            PutSigned(o, e.b);
            if (e.kind == EntryMouse) stamp();
            break;
        case EntryTerminal:
            PutUnsigned(o, static_cast<uint64_t>(e.a));
            PutSigned(o, e.b);
            break;
        case EntryFileRead:
            PutText(o, e.text);
            PutUnsigned(o, static_cast<uint64_t>(e.a));
            PutUnsigned(o, static_cast<uint64_t>(e.b));
            PutText(o, e.data);
            break;
        case EntryEnterFolder:
            PutText(o, e.text);
            PutUnsigned(o, static_cast<uint64_t>(e.a));
            PutText(o, e.data);
            break;
        case EntryRepeat: PutUnsigned(o, static_cast<uint64_t>(e.a)); break;
        case EntryOpened:
            PutUnsigned(o, static_cast<uint64_t>(e.a));
            PutText(o, e.text);
            break;
        case EntryKey:
            PutUnsigned(o, static_cast<uint64_t>(e.a));
            PutUnsigned(o, static_cast<uint64_t>(e.b));
            stamp();
            break;
        case EntryButtons:
            PutUnsigned(o, static_cast<uint64_t>(e.a));
            stamp();
            break;
        case EntryQuit: stamp(); break;
        default: break;  // no fields
    }
}

// Compares encoded bytes, not entries, so clock readings at a steady pace count as equal calls:
// 10, 20, 30 from a base of 0 all encode as a difference of 10 and become one entry and a repeat
// count of 2.
void EntryEncoder::Add(const Entry& entry) {
    std::string bytes;
    Encode(entry, bytes);
    if (IsCall(entry.kind)) {
        // Input between two equal calls needs no break in the count: the
        // entries a call took always follow it, and a repeat is a call.
        if (bytes == lastCall_) {
            ++repeats_;
            return;
        }
        // The count belongs to the call in lastCall_, so it must be written before another call
        // takes that place.
        FlushRepeats();
        out_ += bytes;
        lastCall_ = std::move(bytes);
        return;
    }
    // Repeats made before this entry must also stand before it in the stream. lastCall_ stays, so
    // call, call, key, call is written as the call, a repeat of 1, the key and, at the next flush,
    // another repeat of 1.
    FlushRepeats();
    out_ += bytes;
}

// Until this runs, the gathered repeats are missing from Bytes(), so it has to be called before
// the bytes are taken as complete. With no count pending it writes nothing.
void EntryEncoder::FlushRepeats() {
    if (repeats_ == 0) return;
    out_ += static_cast<char>(EntryRepeat);
    PutUnsigned(out_, repeats_);
    repeats_ = 0;
}

EntryDecoder::EntryDecoder(std::string stream, std::string endProblem)
    : stream_(std::move(stream)), endProblem_(std::move(endProblem)) {}

// Keeps the first reason and moves to the end with no repeats left, so every later Next returns
// false too. It returns false itself so that callers can return its result directly.
bool EntryDecoder::Fail(const std::string& why) {
    if (problem_.empty()) problem_ = why;
    pos_ = stream_.size();
    repeatsLeft_ = 0;
    return false;
}

// Fails when the stream ends inside the number or when a tenth byte still announces another; pos
// has then moved past the bytes read.
bool EntryDecoder::ReadUnsigned(size_t& pos, uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (pos >= stream_.size()) return false;
        auto byte = static_cast<uint8_t>(stream_[pos++]);
        value |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80)) return true;
    }
    return false;  // longer than any 64-bit number
}

bool EntryDecoder::ReadSigned(size_t& pos, int64_t& value) {
    uint64_t u;
    if (!ReadUnsigned(pos, u)) return false;
    // Undoes the zigzag: the bracket is 0 for an even u and all ones for an odd one, so 3 gives 1
    // with every bit flipped, which is -2.
    value = static_cast<int64_t>((u >> 1) ^ (~(u & 1) + 1));
    return true;
}

bool EntryDecoder::ReadText(size_t& pos, std::string& text) {
    uint64_t length;
    // The length is checked against what remains; adding it to pos could wrap around for a huge
    // damaged length and pass.
    if (!ReadUnsigned(pos, length) || length > stream_.size() - pos) return false;
    text.assign(stream_, pos, static_cast<size_t>(length));
    pos += static_cast<size_t>(length);
    return true;
}

// Needs pos to be inside the stream, as the kind byte is read unchecked. The position is a
// parameter so that Next can decode an earlier call again without moving pos_. The entry is reset
// first, so no field keeps a value from the one before.
bool EntryDecoder::Decode(size_t& pos, Entry& e) {
    e = Entry{};
    auto kind = static_cast<uint8_t>(stream_[pos++]);
    if (kind < EntryStart || kind >= EntryKindCount) return false;
    e.kind = static_cast<EntryKind>(kind);
    uint64_t u = 0, v = 0;
    int64_t s = 0, t = 0;
    auto stamp = [&] {
        if (!ReadSigned(pos, s)) return false;
        e.stamp = lastStamp_ = Sum(lastStamp_, s);
        return true;
    };
    switch (e.kind) {
        case EntryStart:
        case EntryRepeat:
            if (!ReadUnsigned(pos, u)) return false;
            e.a = static_cast<int64_t>(u);
            return true;
        case EntryArgument:
        case EntrySnapshot: return ReadText(pos, e.text);
        case EntryNow:
            if (!ReadSigned(pos, s)) return false;
            e.a = lastNow_ = Sum(lastNow_, s);
            return true;
        case EntrySleep: return ReadSigned(pos, e.a);
        case EntrySpeakerOn:
            if (!ReadUnsigned(pos, u)) return false;
            e.a = static_cast<int64_t>(u);
            [[fallthrough]];
        case EntrySpeakerOff:
            if (!ReadSigned(pos, s)) return false;
            e.b = lastStamp_ = Sum(lastStamp_, s);
            return true;
        case EntrySetIcon:
        case EntryMouse:
            if (!ReadSigned(pos, s) || !ReadSigned(pos, t)) return false;
            e.a = s;
            e.b = t;
            // The stamp is read for the mouse only; an icon entry ends after its two numbers.
            return e.kind == EntrySetIcon || stamp();
        case EntryTerminal:
            if (!ReadUnsigned(pos, u) || !ReadSigned(pos, t)) return false;
            e.a = static_cast<int64_t>(u);
            e.b = t;
            return true;
        case EntryFileRead:
            if (!ReadText(pos, e.text) || !ReadUnsigned(pos, u) || !ReadUnsigned(pos, v) ||
                !ReadText(pos, e.data))
                return false;
            e.a = static_cast<int64_t>(u);
            e.b = static_cast<int64_t>(v);
            return true;
        case EntryEnterFolder:
            if (!ReadText(pos, e.text) || !ReadUnsigned(pos, u) || !ReadText(pos, e.data)) return false;
            e.a = static_cast<int64_t>(u);
            return true;
        case EntryOpened:
            if (!ReadUnsigned(pos, u) || !ReadText(pos, e.text)) return false;
            e.a = static_cast<int64_t>(u);
            return true;
        case EntryKey:
            if (!ReadUnsigned(pos, u) || !ReadUnsigned(pos, v)) return false;
            e.a = static_cast<int64_t>(u);
            e.b = static_cast<int64_t>(v);
            return stamp();
        case EntryButtons:
            if (!ReadUnsigned(pos, u)) return false;
            e.a = static_cast<int64_t>(u);
            return stamp();
        case EntryQuit: return stamp();
        default: return true;
    }
}

// Serves outstanding repeats first, then checks for the end, and only then decodes new bytes. A
// repeat entry is expanded here and never handed to the caller.
bool EntryDecoder::Next(Entry& entry) {
    if (repeatsLeft_ > 0) {
        --repeatsLeft_;
        // A copy of the position, so pos_ stays behind the repeat entry. Decoding again adds the
        // difference again: a clock call with a difference of 5 and a repeat of 2 yields 5, 10,
        // 15.
        size_t at = lastCallAt_;
        if (!Decode(at, entry)) return Fail("the recording is damaged");
        return true;
    }
    if (pos_ >= stream_.size()) {
        if (problem_.empty()) problem_ = endProblem_;
        return false;
    }
    size_t start = pos_;
    if (!Decode(pos_, entry)) {
        // A stream cut short ends in the middle of an entry.
        if (!endProblem_.empty()) return Fail(endProblem_);
        return Fail("the recording is damaged at byte " + std::to_string(start) + " of its entries");
    }
    if (entry.kind == EntryRepeat) {
        // A repeat needs an earlier call and a count of at least 1; a count too large for int64_t
        // turns negative and is refused as well.
        if (lastCallAt_ == SIZE_MAX || entry.a <= 0)
            return Fail("the recording is damaged at byte " + std::to_string(start) + " of its entries");
        repeatsLeft_ = static_cast<uint64_t>(entry.a);
        // Goes one level deep only, because repeatsLeft_ is now above 0 and the first branch
        // answers.
        return Next(entry);
    }
    // Only calls are remembered, matching the encoder's lastCall_; input in between does not
    // change what a repeat refers to.
    if (IsCall(entry.kind)) lastCallAt_ = start;
    return true;
}

}  // namespace platform::record
