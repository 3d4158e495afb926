// SPDX-License-Identifier: GPL-2.0-or-later
// The recording file: the magic line and one zlib stream of entries,
// written in large blocks, read back whole.
#pragma once

#include <cstdio>
#include <string>

#include <zlib.h>

#include "platform/record/entry_codec.h"

namespace platform::record {

class RecordingWriter {
public:
    ~RecordingWriter();
    // Creates the file; false with the reason. An existing file is
    // replaced only when `replace` says so.
    bool Create(const std::string& path, std::string& error, bool replace = false);
    // Adds an entry; a block of them is compressed and written once large.
    void Add(const Entry& entry);
    // Compresses and writes everything added so far, so that a reader gets
    // all of it even if the program then dies.
    void Flush();
    // Ends the stream and closes the file; false with the reason when any
    // write failed.
    bool Finish(std::string& error);
    // Raw bytes gathered and not yet written.
    size_t Pending() const { return encoder_.Bytes().size(); }
    // A count of repeated calls is gathered and not yet written.
    bool RepeatsPending() const { return encoder_.RepeatsPending(); }

private:
    void Compress(int mode);

    EntryEncoder encoder_;
    std::FILE* file_ = nullptr;
    z_stream zlib_{};
    bool zlibOpen_ = false;
    bool failed_ = false;
    std::string problem_;
};

// The end problem of a file that stops in the middle of its stream (its
// writer died, or the copy is incomplete): everything before is sound.
constexpr char CutShortProblem[] = "the recording is cut short";

// The entry stream of a recording file's bytes. False when the bytes are no
// recording at all; otherwise the stream holds every entry that could be
// read, and `endProblem` says why it ends early (cut short, damaged), empty
// when the stream is whole.
bool InflateRecording(const std::string& fileBytes, std::string& stream, std::string& endProblem);

}  // namespace platform::record
