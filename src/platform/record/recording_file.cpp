// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/record/recording_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::record {

namespace {
// Raw entries gathered before a block is compressed and written: a
// minute or so of play, so the game pays for writing rarely.
constexpr size_t BlockBytes = 256 * 1024;
// Both directions pass through a stack buffer of this size in a loop, so it bounds one step and
// not the length of the result.
constexpr size_t OutChunk = 64 * 1024;
}  // namespace

// Only releases what is still held. Finish clears both members, so nothing is released twice after
// it. Without Finish the zlib stream gets no end, and entries added since the last flush are not
// written.
RecordingWriter::~RecordingWriter() {
    if (zlibOpen_) deflateEnd(&zlib_);
    if (file_) std::fclose(file_);
}

bool RecordingWriter::Create(const std::string& path, std::string& error, bool replace) {
    // Made new, never opened over a file that exists, unless asked to.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (replace ? O_TRUNC : O_EXCL), 0666);
    if (fd >= 0) file_ = fdopen(fd, "wb");
    if (!file_) {
        error = errno == EEXIST ? "the file exists already, and nothing is overwritten (--record-over replaces it)"
                                : std::strerror(errno);
        // The descriptor belongs to file_ only once fdopen succeeds, so until then it is closed
        // here, after errno has been read.
        if (fd >= 0) close(fd);
        return false;
    }
    if (deflateInit(&zlib_, Z_DEFAULT_COMPRESSION) != Z_OK) {
        error = "zlib cannot start";
        return false;
    }
    zlibOpen_ = true;
    // The magic line stays outside the zlib stream, so the version can be read without inflating
    // anything.
    if (std::fwrite(FileMagic, 1, FileMagicLength, file_) != FileMagicLength) failed_ = true;
    return true;
}

void RecordingWriter::Add(const Entry& entry) {
    encoder_.Add(entry);
    if (encoder_.Bytes().size() >= BlockBytes) Flush();
}

void RecordingWriter::Compress(int mode) {
    std::string& raw = encoder_.Bytes();
    zlib_.next_in = reinterpret_cast<Bytef*>(raw.data());
    zlib_.avail_in = static_cast<uInt>(raw.size());
    unsigned char out[OutChunk];
    // A full buffer may mean that deflate holds more. 150000 compressed bytes leave as 65536,
    // 65536 and 18928, and the room left in the last ends the loop.
    do {
        zlib_.next_out = out;
        zlib_.avail_out = sizeof out;
        int result = deflate(&zlib_, mode);
        // Z_BUF_ERROR is no failure here: it comes when the output ended exactly at a full buffer
        // and the extra round finds nothing to do.
        if (result == Z_STREAM_ERROR) {
            failed_ = true;
            problem_ = "zlib failed";
            break;
        }
        size_t have = sizeof out - zlib_.avail_out;
        if (!failed_ && have > 0 && std::fwrite(out, 1, have, file_) != have) {
            failed_ = true;
            problem_ = std::strerror(errno);
        }
    } while (zlib_.avail_out == 0);
    // This is the encoder's own buffer. It is emptied after a failure too, so a recorder that
    // cannot write does not gather entries without bound.
    raw.clear();
    // Whole blocks reach the disk: a program that dies keeps what was flushed.
    if (!failed_ && std::fflush(file_) != 0) {
        failed_ = true;
        problem_ = std::strerror(errno);
    }
}

void RecordingWriter::Flush() {
    if (!zlibOpen_) return;
    // A repeat count still held by the encoder must become an entry first, or the emptiness test
    // would miss it.
    encoder_.FlushRepeats();
    if (encoder_.Bytes().empty()) return;
    Compress(Z_SYNC_FLUSH);
}

bool RecordingWriter::Finish(std::string& error) {
    if (!zlibOpen_) return false;
    encoder_.FlushRepeats();
    // Runs even with no entries left, because Z_FINISH writes the end by which a reader knows the
    // stream is whole.
    Compress(Z_FINISH);
    deflateEnd(&zlib_);
    zlibOpen_ = false;
    if (std::fclose(file_) != 0 && !failed_) {
        failed_ = true;
        problem_ = std::strerror(errno);
    }
    file_ = nullptr;
    error = problem_;
    return !failed_;
}

bool InflateRecording(const std::string& fileBytes, std::string& stream, std::string& endProblem) {
    stream.clear();
    endProblem.clear();
    // A file shorter than the magic fails this too, so the subtraction below cannot wrap.
    if (fileBytes.compare(0, FileMagicLength, FileMagic) != 0) return false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        endProblem = "zlib cannot start";
        return true;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(fileBytes.data() + FileMagicLength));
    z.avail_in = static_cast<uInt>(fileBytes.size() - FileMagicLength);
    unsigned char out[OutChunk];
    for (;;) {
        z.next_out = out;
        z.avail_out = sizeof out;
        int result = inflate(&z, Z_NO_FLUSH);
        stream.append(reinterpret_cast<char*>(out), sizeof out - z.avail_out);
        // Tested after each chunk, so the stream passes the limit by at most one chunk before
        // reading stops.
        if (stream.size() > LargestStream) {
            endProblem = "the recording is larger than this program reads";
            break;
        }
        if (result == Z_STREAM_END) {
            if (z.avail_in != 0) endProblem = "the recording has bytes after its end";
            break;
        }
        if (result == Z_OK) continue;
        // With the input used up and no end seen, inflate can make no progress: the file was cut.
        // What was inflated so far stays in the stream.
        if (result == Z_BUF_ERROR && z.avail_in == 0) {
            endProblem = CutShortProblem;
        } else {
            endProblem = std::string("the recording is damaged (") + (z.msg ? z.msg : "zlib") + ")";
        }
        break;
    }
    inflateEnd(&z);
    return true;
}

}  // namespace platform::record
