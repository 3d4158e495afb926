// SPDX-License-Identifier: GPL-2.0-or-later
// The X library's compose table (the dead keys and the Compose key's
// sequences) is parsed from a 5,700-line text file each time a window
// program starts in a UTF-8 locale, unless the library may keep it compiled
// in a cache folder: about 7 ms before the window can show. The library uses
// ~/.compose-cache when that folder exists, or the folder XCOMPOSECACHE
// names; the game offers it a folder of its own when neither is there.
#pragma once

#include <string>

namespace platform {

// What the X library would be told: its environment and home as the program
// sees them.
struct ComposeCacheSituation {
    const char* composeCacheSetting;  // XCOMPOSECACHE
    const char* home;                 // HOME
    const char* cacheHome;            // XDG_CACHE_HOME
    bool homeCacheExists;             // ~/.compose-cache is a folder
    bool superuser;                   // the library keeps no cache for root
};

// The folder to offer the X library as its compose cache, or "" when it has
// one already, cannot use one, or there is no home to put it in.
std::string ComposeCacheFolder(const ComposeCacheSituation& situation);

// Makes the folder (and its parent), readable by the player alone, and
// names it in XCOMPOSECACHE; false when it cannot be made.
bool UseComposeCacheFolder(const std::string& folder);

// Offers the X library the game's compose cache folder (making it, readable
// by the player alone) before the display is opened. Does nothing when it
// is not needed or cannot be made: the table is then parsed as before.
void OfferComposeCache();

}  // namespace platform
