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

}  // namespace

std::string DataFolderPath(const char* dataHome, const char* home, const std::string& name) {
    if (IsAbsolute(dataHome)) return std::string(dataHome) + "/" + name;
    if (home && home[0] != '\0') return std::string(home) + DefaultDataHome + "/" + name;
    return "";
}

std::string DataFolderFromEnvironment(const std::string& name) {
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0') {
        const passwd* user = getpwuid(geteuid());
        home = user ? user->pw_dir : nullptr;
    }
    return DataFolderPath(std::getenv("XDG_DATA_HOME"), home, name);
}

namespace {

bool EnterFromDisk(const std::string& folder, std::string& error) {
    if (!IsAbsolute(folder.c_str())) {
        error = "no home folder is known (neither XDG_DATA_HOME nor HOME is set)";
        return false;
    }
    bool made = false;
    if (!MakeFolders(folder, made, error)) return false;
    // What was opened is checked and entered, so nothing can be swapped in
    // between; a link is followed only to a folder of this user's own.
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + folder + ": " + std::strerror(errno);
        return false;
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
    } else if (fchdir(fd) != 0) {
        error = "cannot enter " + folder + ": " + std::strerror(errno);
        ok = false;
    }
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

}  // namespace platform
