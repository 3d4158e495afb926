// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/record/kept_recordings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/data_folder.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

const char* const RecordingExtension = ".bvr";

}  // namespace

std::string KeptRecordingsFolder() {
    std::string state = StateFolderFromEnvironment("boomvale");
    // An unknown state folder stays empty instead of turning into "/recordings" at the root.
    return state.empty() ? state : state + "/recordings";
}

std::string KeptRecordingName(const std::tm& when, int attempt) {
    char stamp[32];
    // For four-digit years the stamp is 19 characters long, the length by which ListKeptRecordings
    // compares names.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &when);
    std::string name = stamp;
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name + RecordingExtension;
}

// A folder that is missing or cannot be read gives an empty list, not an exception.
std::vector<std::string> ListKeptRecordings(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        // A file named just ".bvr" does not count. A failed type check skips only this file, since
        // increment sets the error code anew.
        if (name.size() > 4 && name.ends_with(RecordingExtension) && it->is_regular_file(error))
            names.push_back(name);
    }
    // A second game of one second ("-2") is newer than the first.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Within one second the longer name is newer, which puts "-10" before "-9"; a plain text
        // comparison would not.
        auto key = [](const std::string& n) { return std::make_pair(n.substr(0, 19), n.size()); };
        return key(a) != key(b) ? key(a) > key(b) : a > b;
    });
    return names;
}

void PruneKeptRecordings(const std::string& folder, size_t files, uintmax_t bytes) {
    uintmax_t total = 0;
    size_t kept = 0;
    bool full = false;  // from the first that does not fit on, all go
    for (const std::string& name : ListKeptRecordings(folder)) {
        std::error_code error;
        fs::path path = fs::path(folder) / name;
        uintmax_t size = fs::file_size(path, error);
        if (error) size = 0;
        // Once full, it stays full: with room for 20 bytes, sizes 12, 10 and 3 from newest to
        // oldest keep only the 12, though the 3 would still fit.
        full = full || kept == files || total + size > bytes;
        if (full) {
            fs::remove(path, error);
            continue;
        }
        ++kept;
        total += size;
    }
}

std::string NewKeptRecordingPath(std::string& error) {
    std::string folder = KeptRecordingsFolder();
    if (!MakeOwnFolder(folder, error)) return "";
    // One file fewer than the bound, to leave a place for the game about to start.
    PruneKeptRecordings(folder, KeptRecordingsMostFiles - 1, KeptRecordingsMostBytes);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The first free name: the writer never overwrites a file.
    for (int attempt = 1;; ++attempt) {
        // The path is only chosen here; the file itself is not created.
        std::string path = folder + "/" + KeptRecordingName(local, attempt);
        std::error_code ignored;
        if (!fs::exists(path, ignored)) return path;
    }
}

}  // namespace platform
