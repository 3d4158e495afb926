// SPDX-License-Identifier: GPL-2.0-or-later
// The presented image as a PNG file.
#include "platform/snapshot.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/presented.h"
#include "platform/screen.h"

namespace platform {

namespace {


// Turns ARGB pixels into a PNG file that appears under its final name only when complete.
// WriteSnapshot renders the screen and hands it to WritePng, which packs the pixels into rows,
// opens a temporary file and lets EncodePng drive libpng. A libpng error jumps back into
// EncodePng, with its message left in this struct for WritePng to report.
struct PngFailure {
    char message[256];
};

// libpng requires that an error handler does not return, so this one jumps to the setjmp in
// EncodePng. The message is copied first, cut to 255 characters if longer.
void OnPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// What a plain create gives under the current umask (mkstemp gives 0600).
mode_t NewFileMode() {
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
    // 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Everything libpng touches lives in this function's caller, so the jump back
// on an error skips no destructor.
bool EncodePng(std::FILE* file, png_bytepp rows, int width, int height, int colourType,
               PngFailure& failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError,
                                              OnPngWarning);
    if (!png) {
        std::snprintf(failure.message, sizeof failure.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(failure.message, sizeof failure.message, "out of memory");
        return false;
    }
    // Zero on the first pass; an error in any libpng call below comes back here with a nonzero
    // value. Both structs exist by then, and neither pointer changes in between, so they can be
    // freed here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, const uint32_t* argb, int width, int height,
              std::string& error, PngChannels channels) {
    // Far beyond any screen: refused rather than a buffer of gigabytes.
    constexpr int LargestSide = 8192;
    // At the limit, 8192 x 8192 with alpha, the packed buffer takes 256 MiB.
    if (!argb || width <= 0 || height <= 0 || width > LargestSide || height > LargestSide) {
        error = "cannot write " + path + ": no image to write";
        return false;
    }
    const bool alpha = channels == PngWithAlpha;
    const int bytes = alpha ? 4 : 3;
    size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(bytes);
    std::vector<png_byte> rgb(rowBytes * static_cast<size_t>(height));
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        png_bytep row = &rgb[rowBytes * static_cast<size_t>(y)];
        // These pointers reach into `rgb`, which must not be resized until the encoding is done.
        rows[static_cast<size_t>(y)] = row;
        for (int x = 0; x < width; ++x) {
            uint32_t colour = argb[static_cast<size_t>(y) * static_cast<size_t>(width) +
                                   static_cast<size_t>(x)];
            // PNG wants the bytes as red, green, blue, alpha, and shifts give that order on any
            // host: 0xFF102030 becomes 10 20 30, then FF with alpha.
            row[bytes * x] = static_cast<png_byte>(colour >> 16);
            row[bytes * x + 1] = static_cast<png_byte>(colour >> 8);
            row[bytes * x + 2] = static_cast<png_byte>(colour);
            if (alpha) row[bytes * x + 3] = static_cast<png_byte>(colour >> 24);
        }
    }
    // A new file beside the target, renamed over it when complete: a planted
    // link at the target is replaced, never followed, and the temporary
    // name is created exclusively (mkstemp), so it cannot be a link either.
    struct stat existing {};
    // A path that does not exist yet fails lstat and passes.
    if (lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
        error = "cannot write " + path + ": it exists and is not a regular file";
        return false;
    }
    // Being in the same folder keeps the rename within one file system. mkstemp replaces the six X
    // in place, so `tempPath` then holds the real name.
    std::string tempPath = path + ".XXXXXX";
    int fd = mkstemp(tempPath.data());
    if (fd < 0) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    fchmod(fd, NewFileMode());
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        // Without a stream the descriptor is still ours to close; once fdopen succeeds, fclose
        // does it.
        close(fd);
        unlink(tempPath.c_str());
        return false;
    }
    PngFailure failure{};
    bool encoded = EncodePng(file, rows.data(), width, height,
                             alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, failure);
    int failedErrno = 0;
    // Buffered bytes may meet a full disk only at the flush or the close, so both must succeed as
    // well as the encoding. The first errno is kept, before later calls can change it.
    bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    if (!flushed) failedErrno = errno;
    bool closed = std::fclose(file) == 0;
    if (!closed && failedErrno == 0) failedErrno = errno;
    bool complete = encoded && flushed && closed;
    if (complete && rename(tempPath.c_str(), path.c_str()) != 0) {
        failedErrno = errno;
        complete = false;
    }
    if (!complete) unlink(tempPath.c_str());
    // libpng's own message goes before any errno, which may only be a consequence.
    if (!encoded) {
        error = "cannot write " + path + ": " + failure.message;
        return false;
    }
    if (!complete) {
        error = "cannot write " + path + ": " + std::strerror(failedErrno);
        return false;
    }
    return true;
}

bool WriteSnapshot(const std::string& path, std::string& error) {
    std::vector<uint32_t> argb(static_cast<size_t>(ScreenWidth) * ScreenHeight);
    RenderPresented(argb.data());
    // The default channels leave the alpha out: three bytes a pixel.
    return WritePng(path, argb.data(), ScreenWidth, ScreenHeight, error);
}

}  // namespace platform
