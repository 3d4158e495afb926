// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/regular_file.h"

#include "platform/device_tap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr size_t ReadChunk = 64 * 1024;

// Closes the descriptor when the reading is over, however it ends.
struct Descriptor {
    // Owned by this object; negative after a failed open, when there is nothing to close.
    int fd;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};

std::string SizeText(size_t bytes) { return std::to_string(bytes) + " bytes"; }

// The file system's own answer.
ReadOutcome ReadFromDisk(const std::string& name, size_t limit, std::string& bytes,
                         std::string& reason) {
    bytes.clear();
    // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes.
    Descriptor file{open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        // A missing file is told apart from a refused one and leaves `reason` untouched.
        if (errno == ENOENT) return ReadMissing;
        reason = std::strerror(errno);
        return ReadRefused;
    }
    struct stat info {};
    // Asks about the open descriptor, not the name, so the file checked is the file read even if
    // the name is replaced in between.
    if (fstat(file.fd, &info) != 0) {
        reason = std::strerror(errno);
        return ReadFailed;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
        return ReadRefused;
    }
    // The sign is tested first because the cast would turn a negative size into a huge one. A file
    // of exactly `limit` bytes passes.
    if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > limit) {
        reason = "it is larger than " + SizeText(limit);
        return ReadRefused;
    }
    // The size can change under us (and some files report none): read in
    // chunks and stop one byte past the limit.
    for (;;) {
        // At least 1, because the loop goes on only while no more than `limit` bytes are held;
        // asking for 0 bytes would look like the end of the file. With a limit of 10 and 10 bytes
        // read, one more is asked for: none means done, one means too large.
        size_t room = limit + 1 - bytes.size();
        size_t want = room < ReadChunk ? room : ReadChunk;
        size_t old = bytes.size();
        bytes.resize(old + want);
        ssize_t got = read(file.fd, bytes.data() + old, want);
        if (got < 0) {
            // Takes back the room added for this read, so a retry after a signal continues at the
            // same place.
            bytes.resize(old);
            if (errno == EINTR) continue;
            reason = std::strerror(errno);
            bytes.clear();
            return ReadFailed;
        }
        // A read may bring less than asked for, so the buffer is trimmed to what came; only a read
        // of 0 ends the file.
        bytes.resize(old + static_cast<size_t>(got));
        if (got == 0) return ReadDone;
        if (bytes.size() > limit) {
            bytes.clear();
            reason = "it is larger than " + SizeText(limit);
            return ReadRefused;
        }
    }
}

}  // namespace

ReadOutcome ReadRegularFile(const std::string& name, size_t limit, std::string& bytes,
                            std::string& reason) {
    // An installed tap answers in place of the disk and is given ReadFromDisk as its way to the
    // real file.
    if (DeviceTap* tap = InstalledDeviceTap())
        return tap->AnswerFileRead(name, limit, bytes, reason, ReadFromDisk);
    return ReadFromDisk(name, limit, bytes, reason);
}

std::string EscapedText(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters; as unsigned they go through unchanged, which keeps UTF-8 text readable.
        auto byte = static_cast<unsigned char>(c);
        switch (byte) {
            // `continue` moves on to the next character of the text, past the hex escape below.
            case '\t': out += "\\t"; continue;
            case '\r': out += "\\r"; continue;
            case '\n': out += "\\n"; continue;
            default: break;
        }
        if (byte < 32 || byte == 127) {
            char hex[8];
            // Byte 27 becomes \x1b: four characters and the closing zero, well within the buffer.
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace platform
