// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer: the recording reader on any bytes: a file (the magic line and a
// zlib stream) or, without the magic, a stream of entries as it is. Reading
// ends, never crashes; what it reads codes back to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/record/entry_codec.h"
#include "platform/record/recording_file.h"

namespace {

// Enough for any seed; a repeat count in the billions is cut off here.
constexpr size_t MostEntries = 20000;

std::vector<platform::record::Entry> DecodeAll(const std::string& stream, std::string& problem) {
    platform::record::EntryDecoder decoder(stream, "");
    std::vector<platform::record::Entry> entries;
    platform::record::Entry e;
    while (entries.size() < MostEntries && decoder.Next(e)) entries.push_back(e);
    problem = decoder.Problem();
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform::record;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string stream = bytes, endProblem;
    if (bytes.rfind(FileMagic, 0) == 0 && !InflateRecording(bytes, stream, endProblem)) std::abort();
    std::string problem;
    std::vector<Entry> entries = DecodeAll(stream, problem);
    for (const Entry& e : entries)
        if (e.kind < EntryStart || e.kind >= EntryKindCount || e.kind == EntryRepeat) std::abort();
    // What was read codes back to the same entries.
    EntryEncoder encoder;
    for (const Entry& e : entries) encoder.Add(e);
    encoder.FlushRepeats();
    std::string again;
    std::vector<Entry> back = DecodeAll(encoder.Bytes(), again);
    if (back.size() != entries.size() || !again.empty()) std::abort();
    for (size_t i = 0; i < back.size(); ++i)
        if (back[i] != entries[i]) std::abort();
    return 0;
}
