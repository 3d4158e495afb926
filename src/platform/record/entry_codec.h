// SPDX-License-Identifier: GPL-2.0-or-later
// Entries to bytes and back (the format is in recording_format.h): the
// encoder keeps the deltas and the repeat counts, the decoder undoes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/record/recording_format.h"

namespace platform::record {

class EntryEncoder {
public:
    // Appends an entry (never EntryRepeat: repeats are found here).
    void Add(const Entry& entry);
    // Writes out a repeat count still being gathered.
    void FlushRepeats();
    // A repeat count is being gathered.
    bool RepeatsPending() const { return repeats_ > 0; }
    // The bytes encoded so far.
    std::string& Bytes() { return out_; }
    const std::string& Bytes() const { return out_; }

private:
    void Encode(const Entry& entry, std::string& into);

    std::string out_;
    std::string lastCall_;
    uint64_t repeats_ = 0;
    int64_t lastNow_ = 0;
    int64_t lastStamp_ = 0;
};

class EntryDecoder {
public:
    // Decodes `stream`; `endProblem` says why it ends where it ends when
    // the file was cut short or damaged (empty: it ended whole).
    EntryDecoder(std::string stream, std::string endProblem);
    // The next entry; false at the end of the stream or at bytes that are
    // no entry, with the reason in Problem().
    bool Next(Entry& entry);
    // Why Next returned false: empty at a clean end.
    const std::string& Problem() const { return problem_; }
    // Why the stream itself ends early (cut short): empty for a whole one.
    const std::string& EndProblem() const { return endProblem_; }

private:
    bool Decode(size_t& pos, Entry& entry);
    bool ReadUnsigned(size_t& pos, uint64_t& value);
    bool ReadSigned(size_t& pos, int64_t& value);
    bool ReadText(size_t& pos, std::string& text);
    bool Fail(const std::string& why);

    std::string stream_;
    std::string endProblem_;
    std::string problem_;
    size_t pos_ = 0;
    size_t lastCallAt_ = SIZE_MAX;  // where the last call entry starts
    uint64_t repeatsLeft_ = 0;
    int64_t lastNow_ = 0;
    int64_t lastStamp_ = 0;
};

}  // namespace platform::record
