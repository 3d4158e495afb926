// SPDX-License-Identifier: GPL-2.0-or-later
// The compose cache folder the game offers the X library: only where the
// library has none and would use one, under the player's cache folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl/sdl_compose_cache.h"

namespace {

using platform::ComposeCacheFolder;
using platform::ComposeCacheSituation;

TEST(ComposeCache, OfferedOnlyWhereTheLibraryHasNoneAndWouldUseOne) {
    struct Case {
        const char* name;
        // In order: the folder the player named, the home, the cache home, whether
        // ~/.compose-cache is there, and whether the user is root.
        ComposeCacheSituation situation;
        // Empty when no folder is to be offered. A relative cache home such as "cache" falls back
        // to the home, giving /home/ann/.cache/boomvale, while a relative home such as "ann"
        // leaves nothing to fall back on.
        std::string folder;
    };
    const Case cases[] = {
        {"a new account", {nullptr, "/home/ann", nullptr, false, false}, "/home/ann/.cache/boomvale"},
        {"its own cache home", {nullptr, "/home/ann", "/var/cache/ann", false, false}, "/var/cache/ann/boomvale"},
        {"an empty setting counts as none", {"", "/home/ann", "", false, false}, "/home/ann/.cache/boomvale"},
        {"a relative cache home is not used", {nullptr, "/home/ann", "cache", false, false}, "/home/ann/.cache/boomvale"},
        {"the player named one", {"/tmp/mine", "/home/ann", nullptr, false, false}, ""},
        {"~/.compose-cache is there", {nullptr, "/home/ann", nullptr, true, false}, ""},
        {"root gets no cache from the library", {nullptr, "/root", nullptr, false, true}, ""},
        {"no home", {nullptr, nullptr, nullptr, false, false}, ""},
        {"a relative home", {nullptr, "ann", nullptr, false, false}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ComposeCacheFolder(c.situation), c.folder) << c.name;
}

class ComposeCacheFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An inherited value would fail the last test, which expects the variable unset after a
        // failed call.
        unsetenv("XCOMPOSECACHE");
        char pattern[] = "/tmp/boomvale-compose-XXXXXX";
        // mkdtemp writes the chosen name over the six X's, so pattern has to be a writable array.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override {
        unsetenv("XCOMPOSECACHE");
        std::filesystem::remove_all(root);
    }
    std::string root;
};

TEST_F(ComposeCacheFolderTest, MadeWithItsParentForThePlayerAloneAndNamed) {
    std::string folder = root + "/.cache/boomvale";
    ASSERT_TRUE(platform::UseComposeCacheFolder(folder));
    struct stat info {};
    for (const std::string& path : {root + "/.cache", folder}) {
        ASSERT_EQ(stat(path.c_str(), &info), 0) << path;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << path;
        // The mask drops the file type bits. Both levels are checked, since a parent made with the
        // usual 0755 would let other users look inside.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << path;
    }
    const char* named = std::getenv("XCOMPOSECACHE");
    // Fatal, because building a std::string from a null pointer is undefined.
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(std::string(named), folder);
    // Made already: used as it is.
    unsetenv("XCOMPOSECACHE");
    EXPECT_TRUE(platform::UseComposeCacheFolder(folder));
}

TEST_F(ComposeCacheFolderTest, AFolderThatCannotBeMadeIsNotNamed) {
    // A plain file stands where the parent folder would be.
    std::ofstream(root + "/.cache") << "not a folder";
    // Nothing can be made beneath a plain file, so the call fails and must leave the variable as
    // SetUp cleared it.
    EXPECT_FALSE(platform::UseComposeCacheFolder(root + "/.cache/boomvale"));
    EXPECT_EQ(std::getenv("XCOMPOSECACHE"), nullptr);
}

}  // namespace
