// Reading and replacing the game's small files in the current directory.
#pragma once

#include <cstdio>
#include <string>

// An error of the storage device while an opened file was read or written
// (a full disk, an I/O error). The program ends with this message.
struct FileDeviceError {
    std::string message;
};

// Opens a file for reading; null when it cannot be opened as a file (it is
// missing, unreadable, or a folder).
std::FILE* OpenForReading(const char* name);

// Reads one line, whose end is CR LF, LF or CR, keeping at most `limit`
// characters of it and skipping the rest. At the end of the file the line is
// empty. Throws FileDeviceError on a read error.
std::string ReadLine(std::FILE* file, const char* name, size_t limit);

// Replaces the file `name` with `bytes`: written to a temporary file beside
// it, flushed to the device, then renamed over it, so the file is always
// either the old one or the new one. Does nothing when the file cannot be
// created (a read-only folder or file). Throws FileDeviceError, after
// removing the temporary file, when writing fails.
void ReplaceFile(const char* name, const std::string& bytes);

// The message for a device error on the file `name`, from errno.
std::string DeviceErrorText(const char* action, const char* name);
