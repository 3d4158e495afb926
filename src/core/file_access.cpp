

#include "core/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::string DeviceErrorText(const char* action, const char* name) {
    return std::string("cannot ") + action + " " + name + ": " + std::strerror(errno);
}

std::FILE* OpenForReading(const char* name) {
    std::FILE* file = std::fopen(name, "rb");
    if (!file) return nullptr;
    // A folder opens on Linux but is no file; DOS could not open it at all.
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

std::string ReadLine(std::FILE* file, const char* name, size_t limit) {
    std::string line;
    for (;;) {
        int ch = std::getc(file);
        if (ch == EOF) {
            if (std::ferror(file)) throw FileDeviceError{DeviceErrorText("read", name)};
            return line;
        }
        if (ch == '\n') return line;
        if (ch == '\r') {
            int next = std::getc(file);
            if (next != '\n' && next != EOF) std::ungetc(next, file);
            if (next == EOF && std::ferror(file))
                throw FileDeviceError{DeviceErrorText("read", name)};
            return line;
        }
        if (line.size() < limit) line.push_back(static_cast<char>(ch));
    }
}

namespace {

// Permissions for the new file: those of the file it replaces, or what a
// plain create would give under the current umask.
mode_t NewFileMode(const char* name) {
    struct stat info {};
    if (stat(name, &info) == 0) return info.st_mode & 0777;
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

}  // namespace

void ReplaceFile(const char* name, const std::string& bytes) {
    // A file that is there but may not be written cannot be created anew.
    if (access(name, F_OK) == 0 && access(name, W_OK) != 0) return;

    std::string tempName = std::string(name) + ".XXXXXX";
    int fd = mkstemp(tempName.data());
    if (fd < 0) return;  // a read-only folder: saving is skipped silently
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
