// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/regular_file.h"

namespace {

// mkstemp replaces these six characters of the temporary file's name.
const char* const TemporarySuffix = ".XXXXXX";
constexpr size_t TemporarySuffixLength = 7;
// A temporary file younger than this may belong to another copy of the game
// saving right now; an older one was left by a kill.
constexpr time_t LeftoverAgeSeconds = 60;

bool gameFilesAbsent = false;

}  // namespace

void SetGameFilesAbsent(bool absent) { gameFilesAbsent = absent; }

bool GameFilesAbsent() { return gameFilesAbsent; }

std::string DeviceErrorText(const char* action, const char* name) {
    return std::string("cannot ") + action + " " + name + ": " + std::strerror(errno);
}

GameFileState ReadGameFile(const char* name, std::string& bytes, std::string& notice) {
    if (gameFilesAbsent) return GameFileMissing;
    std::string reason;
    switch (platform::ReadRegularFile(name, platform::LargestReadableFile, bytes, reason)) {
        case platform::ReadDone: return GameFileLoaded;
        case platform::ReadMissing: return GameFileMissing;
        case platform::ReadRefused:
            notice = std::string(name) + " cannot be read (" + reason +
                     "): the defaults are used and the file is left as it is";
            return GameFileUnreadable;
        case platform::ReadFailed: break;
    }
    throw FileDeviceError{std::string("cannot read ") + name + ": " + reason};
}

std::string TakeLine(const std::string& bytes, size_t& pos, size_t limit) {
    size_t start = pos;
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    pos = end;
    if (pos < bytes.size()) {
        bool crlf = bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n';
        pos += crlf ? 2 : 1;
    }
    size_t length = end - start;
    return bytes.substr(start, length < limit ? length : limit);
}

namespace {

// Permissions for the new file: those of the regular file it replaces, or
// what a plain create would give under the current umask. lstat, so that a
// link to a device (mode 0666) lends the new file nothing.
mode_t NewFileMode(const char* name) {
    struct stat info {};
    if (lstat(name, &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 0777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

// A name mkstemp made from `name`: the name, a dot and six letters or digits.
bool IsTemporaryName(const std::string& entry, const std::string& name) {
    if (entry.size() != name.size() + TemporarySuffixLength || entry.compare(0, name.size(), name) != 0 ||
        entry[name.size()] != '.') {
        return false;
    }
    for (size_t i = name.size() + 1; i < entry.size(); ++i) {
        auto c = static_cast<unsigned char>(entry[i]);
        bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letterOrDigit) return false;
    }
    return true;
}

// Creates the temporary file that saving `name` starts with: open, with its
// name in `tempName`, or -1 with errno set.
int CreateTemporaryBeside(const char* name, std::string& tempName) {
    tempName = std::string(name) + TemporarySuffix;
    return mkstemp(tempName.data());
}

}  // namespace

bool CanSaveBeside(const char* name, std::string& reason) {
    std::string tempName;
    int fd = CreateTemporaryBeside(name, tempName);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    close(fd);
    unlink(tempName.c_str());
    return true;
}

void ReplaceFile(const char* name, const std::string& bytes) {
    if (gameFilesAbsent) return;
    // A file that is there but may not be written cannot be created anew.
    if (access(name, F_OK) == 0 && access(name, W_OK) != 0) return;

    std::string tempName;
    int fd = CreateTemporaryBeside(name, tempName);
    if (fd < 0) return;  // a read-only folder: saving is skipped (said at the start)
    fchmod(fd, NewFileMode(name));

    bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    int savedErrno = errno;
    if (close(fd) != 0 && written) {
        written = false;
        savedErrno = errno;
    }
    if (!written) {
        unlink(tempName.c_str());
        errno = savedErrno;
        throw FileDeviceError{DeviceErrorText("write", name)};
    }
    if (rename(tempName.c_str(), name) != 0) {
        // The target cannot be replaced (a folder of that name, say): as
        // with any file that cannot be created, nothing is written.
        unlink(tempName.c_str());
    }
}

void RemoveLeftoverTemporaries(const char* name) {
    if (gameFilesAbsent) return;
    DIR* folder = opendir(".");
    if (!folder) return;
    time_t now = std::time(nullptr);
    while (dirent* entry = readdir(folder)) {
        if (!IsTemporaryName(entry->d_name, name)) continue;
        // Only our own plain files, never a link, a folder or another's file.
        struct stat info {};
        if (lstat(entry->d_name, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid())
            continue;
        if (now - info.st_mtime < LeftoverAgeSeconds) continue;
        unlink(entry->d_name);
    }
    closedir(folder);
}
