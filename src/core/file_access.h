// SPDX-License-Identifier: GPL-2.0-or-later
// Reading and replacing the game's small files in the current directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// An error of the storage device while an opened file was read or written
// (a full disk, an I/O error). The program ends with this message.
struct FileDeviceError {
    std::string message;
};

enum GameFileState : uint8_t {
    GameFileLoaded,      // the bytes are the whole file
    GameFileMissing,     // there is none: the defaults stay
    GameFileUnreadable,  // it exists but cannot be read: the defaults stay
};

// Reads the file `name` whole when it is a regular file of a sensible size.
// A file that exists but cannot be read (no permission, a FIFO, a device, a
// folder, far too large) gives GameFileUnreadable and a one-line `notice`
// for the player. Throws FileDeviceError when the device fails.
GameFileState ReadGameFile(const char* name, std::string& bytes, std::string& notice);

// The next line of `bytes` from `pos`, whose end is CR LF, LF or CR, keeping
// at most `limit` characters of it; `pos` moves past the line end. At the
// end of the text the line is empty.
std::string TakeLine(const std::string& bytes, size_t& pos, size_t limit);

// Replaces the file `name` with `bytes`: written to a temporary file beside
// it, flushed to the device, then renamed over it, so the file is always
// either the old one or the new one. Does nothing when the file cannot be
// created (a read-only folder or file). Throws FileDeviceError, after
// removing the temporary file, when writing fails.
void ReplaceFile(const char* name, const std::string& bytes);

// Whether ReplaceFile could save `name` in the current folder: the temporary
// file it starts with is made and removed at once. False with the reason
// (a read-only folder or disk, another's folder) when it cannot.
bool CanSaveBeside(const char* name, std::string& reason);

// Removes the temporary files that ReplaceFile left beside `name` when the
// program was killed between writing and renaming.
void RemoveLeftoverTemporaries(const char* name);

// Without a folder for its files (the data folder could not be made) the
// game plays on its defaults and saves nothing: every file reads as missing,
// nothing is written or removed.
void SetGameFilesAbsent(bool absent);
// Whether the game plays without a folder for its files.
bool GameFilesAbsent();

// The message for a device error on the file `name`, from errno.
std::string DeviceErrorText(const char* action, const char* name);
