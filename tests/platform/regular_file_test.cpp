// SPDX-License-Identifier: GPL-2.0-or-later
// Reading small files whole: only regular files, never blocking, never
// beyond the size limit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/regular_file.h"
#include "support/fixture.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The stream is binary and takes the string by its length, so a zero byte inside is written like
// the others. An earlier file of the same name is emptied first.
void Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace

// The file is exactly as long as the limit, so a limit counts as still allowed. The zero byte at
// index 5 would cut the result to five bytes if it passed through a C string.
TEST(RegularFile, ReadsARegularFileOrALinkToOneWhole) {
    std::string folder = testsupport::FreshFolder("regular-file-read");
    std::string bytes(100000, 'x');
    bytes[5] = '\0';
    Write(folder + "/f", bytes);
    // The target is relative and resolves against the link's own folder, not the working
    // directory.
    fs::create_symlink("f", folder + "/link");
    for (const char* name : {"/f", "/link"}) {
        std::string got, reason;
        EXPECT_EQ(ReadRegularFile(folder + name, 100000, got, reason), ReadDone) << reason;
        EXPECT_EQ(got, bytes);
    }
}

TEST(RegularFile, RefusesWhatIsNoSmallRegularFileWithoutBlocking) {
    std::string folder = testsupport::FreshFolder("regular-file-refused");
    // Nobody opens the writing end, so a plain blocking open for reading would hang the test here.
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", folder + "/zero");
    fs::create_symlink("fifo", folder + "/to-fifo");
    fs::create_directory(folder + "/folder");
    Write(folder + "/big", "12345");
    fs::create_symlink("nowhere", folder + "/dangling");
    struct Case {
        const char* name;
        size_t limit;
        ReadOutcome outcome;
        const char* reason;
    } cases[] = {
        {"/fifo", 100, ReadRefused, "not a regular file"},
        {"/to-fifo", 100, ReadRefused, "not a regular file"},
        {"/zero", 100, ReadRefused, "not a regular file"},
        {"/folder", 100, ReadRefused, "folder"},
        {"/big", 4, ReadRefused, "larger than 4 bytes"},
        {"/big", 5, ReadDone, ""},
        {"/missing", 100, ReadMissing, ""},
        {"/dangling", 100, ReadMissing, ""},
    };
    for (const Case& c : cases) {
        // The old content shows that a refused or missing file empties the caller's buffer.
        std::string bytes = "old", reason;
        EXPECT_EQ(ReadRegularFile(folder + c.name, c.limit, bytes, reason), c.outcome) << c.name;
        // An empty expected reason is found at position 0 of whatever string comes back, so the
        // done and missing cases leave the reason unchecked.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
        if (c.outcome != ReadDone) {
            EXPECT_EQ(bytes, "") << c.name;
        }
    }
}

TEST(RegularFile, ASparseFileBeyondTheLimitIsRefusedByItsSize) {
    std::string folder = testsupport::FreshFolder("regular-file-sparse");
    Write(folder + "/huge", "");
    // Growing the file sets its size without writing content; one byte above the limit is the
    // smallest size to refuse.
    fs::resize_file(folder + "/huge", LargestReadableFile + 1);
    std::string bytes, reason;
    EXPECT_EQ(ReadRegularFile(folder + "/huge", LargestReadableFile, bytes, reason), ReadRefused);
    EXPECT_TRUE(bytes.empty());
}
