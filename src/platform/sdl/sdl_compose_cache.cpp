// SPDX-License-Identifier: GPL-2.0-or-later
// A cache folder for the X library's compiled compose table.
#include "platform/sdl/sdl_compose_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {

constexpr mode_t PrivateFolderMode = 0700;

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

// Makes the folder if it is missing; true when it is there afterwards.
bool MakeFolder(const std::string& path) {
    if (mkdir(path.c_str(), PrivateFolderMode) == 0 || errno == EEXIST) return IsFolder(path);
    return false;
}

}  // namespace

std::string ComposeCacheFolder(const ComposeCacheSituation& situation) {
    if (situation.composeCacheSetting && *situation.composeCacheSetting) return "";
    if (situation.superuser || situation.homeCacheExists) return "";
    // The base folder of caches (~/.cache by default); a relative one is
    // not to be used.
    std::string base;
    if (IsAbsolute(situation.cacheHome)) {
        base = situation.cacheHome;
    } else if (IsAbsolute(situation.home)) {
        base = std::string(situation.home) + "/.cache";
    } else {
        return "";
    }
    return base + "/boomvale";
}

bool UseComposeCacheFolder(const std::string& folder) {
    // The base folder too may be missing on a new account.
    std::string base = folder.substr(0, folder.rfind('/'));
    if (base.empty() || !MakeFolder(base) || !MakeFolder(folder)) return false;
    return setenv("XCOMPOSECACHE", folder.c_str(), 0) == 0;
}

void OfferComposeCache() {
    const char* home = std::getenv("HOME");
    ComposeCacheSituation situation{std::getenv("XCOMPOSECACHE"), home, std::getenv("XDG_CACHE_HOME"),
                                    IsAbsolute(home) && IsFolder(std::string(home) + "/.compose-cache"),
                                    geteuid() == 0};
    std::string folder = ComposeCacheFolder(situation);
    if (!folder.empty()) UseComposeCacheFolder(folder);
}

}  // namespace platform
