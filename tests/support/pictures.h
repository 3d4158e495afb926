// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures in tests: a hash of what the screen shows, so a picture test
// fails when any pixel or colour of its picture changes, and reading PNG
// files back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// FNV-1a over the screen's colour indices and the presented image (the
// palette applied, the mouse cursor drawn when shown).
uint64_t ScreenPictureHash();

// FNV-1a over the pixels of a PNG file read back as 0xFFRRGGBB values; 0
// when the file cannot be read.
uint64_t PngPictureHash(const std::string& path);

// A hash as "0x" and sixteen hex digits, as the tests write it.
std::string HashText(uint64_t hash);

// Fails the test when a picture's hash is not `expected`, naming the picture
// and its new hash.
void ExpectPictureHash(const std::string& name, uint64_t actual, uint64_t expected);

// Fails the test when the screen's picture hash is not `expected`, naming the
// picture and writing it to test-files/changed-pictures/NAME.png for a look.
void ExpectScreenPicture(const std::string& name, uint64_t expected);

// The same for a picture already written as a PNG file, named by its file name.
void ExpectPngPicture(const std::string& path, uint64_t expected);

// Reads a PNG back as 0xFFRRGGBB values; empty when it cannot.
std::vector<uint32_t> ReadPng(const std::string& path, int& width, int& height);
// Reads a PNG back as 0xAARRGGBB values, its alpha kept; empty when it cannot.
std::vector<uint32_t> ReadPngWithAlpha(const std::string& path, int& width, int& height);

}  // namespace testsupport
