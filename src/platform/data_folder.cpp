// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/data_folder.h"

#include "platform/device_tap.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// The data folder and the parents made for it are private to the user.
constexpr mode_t PrivateFolderMode = 0700;
const char* const DefaultDataHome = "/.local/share";
const char* const DefaultStateHome = "/.local/state";

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

// mkdir for `folder` and each missing parent, outermost first.
bool MakeFolders(const std::string& folder, bool& madeLast, std::string& error) {
    madeLast = false;
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        std::string part = folder.substr(0, end);
        bool last = end == std::string::npos;
        if (!part.empty() && part.back() != '/') {
            if (mkdir(part.c_str(), PrivateFolderMode) == 0) {
                madeLast = last;
            } else if (errno != EEXIST) {
                error = "cannot create " + part + ": " + std::strerror(errno);
                return false;
            }
        }
        if (last) return true;
    }
}

// `name` under the XDG folder `xdgHome` when it is absolute, else under
// `home` + `fallback`.
std::string XdgFolderPath(const char* xdgHome, const char* home, const char* fallback,
                          const std::string& name) {
    if (IsAbsolute(xdgHome)) return std::string(xdgHome) + "/" + name;
    if (home && home[0] != '\0') return std::string(home) + fallback + "/" + name;
    return "";
}

// HOME, or the user database's home when HOME is not set.
const char* HomeFolder() {
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0') {
        const passwd* user = getpwuid(geteuid());
        home = user ? user->pw_dir : nullptr;
    }
    return home;
}

}  // namespace

std::string DataFolderPath(const char* dataHome, const char* home, const std::string& name) {
    return XdgFolderPath(dataHome, home, DefaultDataHome, name);
}

std::string DataFolderFromEnvironment(const std::string& name) {
    return DataFolderPath(std::getenv("XDG_DATA_HOME"), HomeFolder(), name);
}

std::string StateFolderFromEnvironment(const std::string& name) {
    return XdgFolderPath(std::getenv("XDG_STATE_HOME"), HomeFolder(), DefaultStateHome, name);
}

namespace {

// Makes `folder` and opens it, checked to be this user's own; -1 with the
// reason otherwise. What was opened is what is checked (and entered), so
// nothing can be swapped in between; a link is followed only to a folder of
// this user's own.
int OpenOwnFolder(const std::string& folder, const char* xdgVariable, std::string& error) {
    if (!IsAbsolute(folder.c_str())) {
        error = std::string("no home folder is known (neither ") + xdgVariable + " nor HOME is set)";
        return -1;
    }
    bool made = false;
    if (!MakeFolders(folder, made, error)) return -1;
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + folder + ": " + std::strerror(errno);
        return -1;
    }
    struct stat info {};
    bool ok = fstat(fd, &info) == 0;
    if (!ok) {
        error = "cannot examine " + folder + ": " + std::strerror(errno);
    } else if (info.st_uid != geteuid()) {
        error = folder + " belongs to another user";
        ok = false;
    } else if (made && fchmod(fd, PrivateFolderMode) != 0) {
        // The umask may have taken bits the owner needs.
        error = "cannot make " + folder + " private: " + std::strerror(errno);
        ok = false;
    }
    if (ok) return fd;
    close(fd);
    return -1;
}

bool EnterFromDisk(const std::string& folder, std::string& error) {
    int fd = OpenOwnFolder(folder, "XDG_DATA_HOME", error);
    if (fd < 0) return false;
    bool ok = fchdir(fd) == 0;
    if (!ok) error = "cannot enter " + folder + ": " + std::strerror(errno);
    close(fd);
    return ok;
}

}  // namespace

// Through the device tap: a replay answers as the recorded game was
// answered, and stays in its own folder.
bool EnterDataFolder(const std::string& folder, std::string& error) {
    if (DeviceTap* tap = InstalledDeviceTap()) return tap->AnswerEnterFolder(folder, error, EnterFromDisk);
    return EnterFromDisk(folder, error);
}

bool MakeOwnFolder(const std::string& folder, std::string& error) {
    int fd = OpenOwnFolder(folder, "XDG_STATE_HOME", error);
    if (fd < 0) return false;
    close(fd);
    return true;
}

}  // namespace platform
