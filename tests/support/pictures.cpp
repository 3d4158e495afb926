// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/pictures.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/screen.h"
#include "platform/snapshot.h"
#include "support/fixture.h"

namespace testsupport {

namespace {

// Boils pictures down to 64-bit hashes and compares them with the values the tests hold. Both
// picture hashes start from the offset and take their bytes through HashBytes. They are not
// interchangeable: the screen's covers the colour indices and then the presented pixels, a PNG's
// the pixels alone. A mismatch is a failure that lets the test go on, so one run can report
// several pictures.
constexpr uint64_t FnvOffset = 0xcbf29ce484222325ULL;
constexpr uint64_t FnvPrime = 0x100000001b3ULL;

// The hash is carried in and out, so successive calls continue one hash and their order counts.
// The product wraps modulo 2^64, as unsigned arithmetic defines.
void HashBytes(uint64_t& hash, const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        hash ^= bytes[i];
        hash *= FnvPrime;
    }
}

// Values go in byte by byte, lowest first, so the hash does not depend on
// the machine's byte order.
void HashPixels(uint64_t& hash, const std::vector<uint32_t>& argb) {
    for (uint32_t value : argb) {
        // For example, 0xFF102030 goes in as 30, 20, 10, FF.
        uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        HashBytes(hash, bytes, sizeof bytes);
    }
}

std::string ChangedPicturePath(const std::string& name) {
    std::filesystem::path folder = std::filesystem::path(TestFolderRoot()) / "changed-pictures";
    std::filesystem::create_directories(folder);
    return (folder / (name + ".png")).string();
}

}  // namespace

uint64_t ScreenPictureHash() {
    const platform::Screen& screen = platform::TheScreen();
    uint64_t hash = FnvOffset;
    // With the indices hashed too, a changed index shows even where two palette entries have the
    // same colour.
    HashBytes(hash, &screen.pixels[0][0], sizeof screen.pixels);
    std::vector<uint32_t> presented(static_cast<size_t>(platform::ScreenWidth) * platform::ScreenHeight);
    platform::RenderPresented(presented.data());
    HashPixels(hash, presented);
    return hash;
}

uint64_t PngPictureHash(const std::string& path) {
    int width = 0, height = 0;
    std::vector<uint32_t> argb = ReadPng(path, width, height);
    if (argb.empty()) return 0;
    uint64_t hash = FnvOffset;
    HashPixels(hash, argb);
    return hash;
}

std::string HashText(uint64_t hash) {
    // Two characters for "0x", sixteen digits and the closing zero make 19.
    char text[19];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void ExpectPictureHash(const std::string& name, uint64_t actual, uint64_t expected) {
    if (actual == expected) return;
    ADD_FAILURE() << "picture " << name << " changed: hash " << HashText(actual) << ", expected "
                  << HashText(expected);
}

void ExpectScreenPicture(const std::string& name, uint64_t expected) {
    uint64_t actual = ScreenPictureHash();
    ExpectPictureHash(name, actual, expected);
    if (actual == expected) return;
    std::string path = ChangedPicturePath(name);
    std::string error;
    // A picture that cannot be written is passed over, as the test has already failed by now.
    if (platform::WriteSnapshot(path, error)) std::printf("changed picture written to %s\n", path.c_str());
}

void ExpectPngPicture(const std::string& path, uint64_t expected) {
    ExpectPictureHash(std::filesystem::path(path).stem().string(), PngPictureHash(path), expected);
}

std::vector<uint32_t> ReadPng(const std::string& path, int& width, int& height) {
    png_image image;
    // libpng wants the struct zeroed and its version set before reading begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // Set between the two read calls: libpng converts any PNG to this format, and PNG_IMAGE_SIZE
    // below depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    // The size is handed out only after a full read; on failure the caller's values stay as they
    // were.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<uint32_t> argb(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = 0xFF000000u | uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
    return argb;
}

std::vector<uint32_t> ReadPngWithAlpha(const std::string& path, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // This format puts alpha first in memory on every machine, so the bytes 80, 10, 20, 30 become
    // 0x80102030 below.
    image.format = PNG_FORMAT_ARGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<uint32_t> argb(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = uint32_t{bytes[4 * i]} << 24 | uint32_t{bytes[4 * i + 1]} << 16 |
                  uint32_t{bytes[4 * i + 2]} << 8 | bytes[4 * i + 3];
    return argb;
}

}  // namespace testsupport
