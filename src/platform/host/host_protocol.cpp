// SPDX-License-Identifier: GPL-2.0-or-later
// Encoding of the host's records and reading of the pages' events.
#include "platform/host/host_protocol.h"

#include <vector>

#include "platform/presented.h"

namespace platform::host {

namespace {

// Low byte first, the order AppendU16 writes. The caller must have checked that two bytes are
// there.
unsigned ReadU16(const uint8_t* bytes) {
    return static_cast<unsigned>(bytes[0]) | static_cast<unsigned>(bytes[1]) << 8;
}

// Packs one run of a colour. Up to 15 pixels fit in one byte, length - 1 above the colour: 15 of
// colour 3 give 0xE3. A high half of 0xF is thus free to mark a longer run. `length` must be at
// least 1, since 0 would wrap, and `colour` must fit in four bits.
void AppendRun(std::string& out, uint8_t colour, size_t length) {
    if (length <= 15) {
        out += static_cast<char>(((length - 1) << 4) | colour);
        return;
    }
    out += static_cast<char>(0xF0 | colour);
    size_t rest = length - 16;
    // The rest goes out seven bits at a time, lowest first, the top bit set while more follow. A
    // run of 200 in colour 1 leaves 184 and becomes F1 B8 01. A run of exactly 16 leaves 0 and
    // still needs its one zero byte, hence the test at the end.
    do {
        auto seven = static_cast<uint8_t>(rest & 0x7F);
        rest >>= 7;
        out += static_cast<char>(rest ? (seven | 0x80) : seven);
    } while (rest);
}

// Reads a message from its start, never past its end.
struct MessageReader {
    const uint8_t* bytes;
    size_t size;
    size_t at = 0;

    bool Byte(uint8_t& value) {
        if (at >= size) return false;
        value = bytes[at++];
        return true;
    }
    // A string with its length as one byte, at most `longest` bytes.
    bool ShortString(std::string& text, size_t longest) {
        uint8_t length;
        // `at` never passes `size`, so the subtraction cannot wrap. A failure may leave the length
        // byte consumed; the callers then give up the whole message.
        if (!Byte(length) || length > longest || size - at < length) return false;
        text.assign(reinterpret_cast<const char*>(bytes + at), length);
        at += length;
        return true;
    }
    bool Ended() const { return at == size; }
};

// A name is shown to every page: no control characters in it.
bool PlainName(const std::string& name) {
    for (char c : name) {
        // Unsigned, so that the bytes of UTF-8 letters, 0x80 and up, are not taken for negative
        // values below 0x20.
        auto byte = static_cast<uint8_t>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

bool ReadSeatAndName(MessageReader& reader, PageEvent& event) {
    uint8_t seat;
    if (!reader.Byte(seat) || seat > MostSeats) return false;
    event.seat = seat;
    return reader.ShortString(event.name, LongestPageName) && PlainName(event.name);
}

bool ReadJoin(MessageReader& reader, PageEvent& event) {
    uint8_t version, seat;
    // The version comes before everything else, so a page of another version is refused before its
    // fields are read in this layout.
    if (!reader.Byte(version) || version != ProtocolVersion) return false;
    if (!reader.ShortString(event.token, LongestToken) ||
        !reader.ShortString(event.pageKey, LongestToken) ||
        !reader.ShortString(event.name, LongestPageName) || !PlainName(event.name) ||
        !reader.Byte(seat) || seat > MostSeats) {
        return false;
    }
    event.seat = seat;
    return reader.Ended();
}

}  // namespace

// Refuses a message unless its length fits its kind exactly. After false, `event` may be partly
// filled and must not be used. EventLeft has no case here, so a page cannot send it as a message.
bool ReadPageEvent(const uint8_t* bytes, size_t size, PageEvent& event) {
    if (size == 0 || size > LargestPageMessage) return false;
    event = PageEvent{};
    event.kind = static_cast<char>(bytes[0]);
    switch (event.kind) {
        case EventKey: {
            // The kind, the modifiers and two length bytes: the least a key message can have, with
            // both texts empty.
            if (size < 4) return false;
            event.modifiers = bytes[1];
            if (event.modifiers & ~AllModifiers) return false;
            size_t codeLength = bytes[2];
            // Makes sure the second length byte lies inside the message before it is read. With
            // code "KeyA" and key "a" that byte is at 7, and the whole must be 4 + 4 + 1 = 9
            // bytes.
            if (codeLength > LongestKeyText || 3 + codeLength + 1 > size) return false;
            size_t keyLength = bytes[3 + codeLength];
            if (keyLength > LongestKeyText || 4 + codeLength + keyLength != size) return false;
            event.code.assign(reinterpret_cast<const char*>(bytes + 3), codeLength);
            event.key.assign(reinterpret_cast<const char*>(bytes + 4 + codeLength), keyLength);
            return true;
        }
        case EventMouse:
            if (size != 5) return false;
            event.x = static_cast<int>(ReadU16(bytes + 1));
            event.y = static_cast<int>(ReadU16(bytes + 3));
            // Both values were read as unsigned, so only the upper bounds need a check.
            return event.x < ScreenWidth && event.y < ScreenHeight;
        case EventButton:
            if (size != 3 || bytes[1] > 1 || bytes[2] > 1) return false;
            event.button = bytes[1];
            event.down = bytes[2] == 1;
            return true;
        case EventIdentity: {
            // Starts at 1, past the kind byte.
            MessageReader reader{bytes, size, 1};
            return ReadSeatAndName(reader, event) && reader.Ended();
        }
        case EventJoin: {
            MessageReader reader{bytes, size, 1};
            return ReadJoin(reader, event);
        }
        default:
            return false;
    }
}

void AppendU16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void AppendU32(std::string& out, uint32_t value) {
    AppendU16(out, value & 0xFFFF);
    AppendU16(out, value >> 16);
}

// The cursor is drawn by the one function that draws it in every window,
// on a clear picture, and cut out.
void AppendHello(std::string& out) {
    out += RecordHello;
    out += static_cast<char>(ProtocolVersion);
    AppendU16(out, ScreenWidth);
    AppendU16(out, ScreenHeight);
    out += static_cast<char>(CursorWidth);
    out += static_cast<char>(CursorHeight);
    // The cursor drawn at the corner touches only its own rows.
    std::vector<uint32_t> clear(static_cast<size_t>(ScreenWidth) * CursorHeight, 0);
    DrawCursorOverlay(clear.data(), 0, 0);
    for (int row = 0; row < CursorHeight; ++row)
        for (int column = 0; column < CursorWidth; ++column) {
            // The picture is as wide as the screen, so a cursor row starts every ScreenWidth
            // pixels. Each pixel goes out as red, green, blue, alpha; those the drawing left alone
            // stay 0 and so are transparent.
            uint32_t argb = clear[static_cast<size_t>(row * ScreenWidth + column)];
            out += static_cast<char>((argb >> 16) & 0xFF);
            out += static_cast<char>((argb >> 8) & 0xFF);
            out += static_cast<char>(argb & 0xFF);
            out += static_cast<char>(argb >> 24);
        }
}

void AppendPalette(std::string& out, const Screen& screen) {
    out += RecordPalette;
    for (int i = 0; i < ColourCount; ++i) {
        uint32_t argb = PresentedColour(screen, static_cast<uint8_t>(i));
        out += static_cast<char>((argb >> 16) & 0xFF);
        out += static_cast<char>((argb >> 8) & 0xFF);
        out += static_cast<char>(argb & 0xFF);
    }
}

// The rows are packed as one stretch of pixels, so a run may go on from the end of one row into
// the next. The reader has to count pixels against the row count, as no row end is marked. `first`
// + `count` must stay within the picture.
void AppendRows(std::string& out, const uint8_t (*pixels)[ScreenWidth], int first, int count) {
    out += RecordRows;
    AppendU16(out, static_cast<unsigned>(first));
    AppendU16(out, static_cast<unsigned>(count));
    const uint8_t* pixel = pixels[first];
    size_t total = static_cast<size_t>(count) * ScreenWidth;
    size_t i = 0;
    while (i < total) {
        uint8_t colour = pixel[i] & (ColourCount - 1);
        size_t end = i + 1;
        while (end < total && (pixel[end] & (ColourCount - 1)) == colour) ++end;
        AppendRun(out, colour, end - i);
        i = end;
    }
}

void AppendCursor(std::string& out, int x, int y, bool shown) {
    out += RecordCursor;
    AppendU16(out, static_cast<unsigned>(x));
    AppendU16(out, static_cast<unsigned>(y));
    out += static_cast<char>(shown ? 1 : 0);
}

void AppendAdmitted(std::string& out, int page, uint8_t role) {
    out += RecordAdmitted;
    AppendU16(out, static_cast<unsigned>(page) & 0xFFFF);
    out += static_cast<char>(role);
}

void AppendShortString(std::string& out, const std::string& text) {
    // Longer text is cut to the 255 bytes its length byte can tell.
    size_t length = text.size() > 255 ? 255 : text.size();
    out += static_cast<char>(length);
    out.append(text, 0, length);
}

void AppendTurn(std::string& out, int awaited, const std::vector<TurnPlayer>& players) {
    out += RecordTurn;
    // Only the low byte goes out: -1 is sent as 255.
    out += static_cast<char>(awaited & 0xFF);
    size_t count = players.size() > MostSeats ? MostSeats : players.size();
    out += static_cast<char>(count);
    for (size_t i = 0; i < count; ++i) {
        out += static_cast<char>(players[i].human ? 1 : 0);
        AppendShortString(out, players[i].name);
    }
}

void AppendSpeaker(std::string& out, uint32_t milliseconds, unsigned hz) {
    out += RecordSpeaker;
    AppendU32(out, milliseconds);
    // Capped rather than cut to 16 bits: 65536 would otherwise become 0, which SpeakerOff sends
    // for silence.
    AppendU16(out, hz > 0xFFFF ? 0xFFFF : hz);
}

}  // namespace platform::host
