// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the boomvale binary the way a player or a script would: in a folder of
// its own as the current directory, with arguments and environment, and
// collects what it wrote and how it ended.
#pragma once

#include <sys/resource.h>

#include <map>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
    int exitCode = -1;   // -1 when it did not end normally (killed, crashed)
    std::string out;     // everything on stdout
    std::string err;     // everything on stderr
};

struct RunOptions {
    std::vector<std::string> arguments;
    // Set in the environment; every other BOOMVALE_ variable is removed. An
    // empty value removes the variable.
    std::map<std::string, std::string> environment;
    rlim_t fileSizeLimit = RLIM_INFINITY;
    // The current directory of the run, when not the test's folder.
    std::string currentFolder;
    // The run's current directory is removed before the program starts, so
    // no file can be opened or created in it (also for the superuser).
    bool removeCurrentFolder = false;
    // Where stdout goes instead of the captured file (for example /dev/full).
    std::string outputPath;
    // Above 0: stdout is a terminal of this many columns (a pseudo-terminal
    // that passes the bytes through unchanged), read into the captured file.
    int terminalColumns = 0;
    // Standard descriptors (0, 1, 2) the program starts without, as after
    // `>&-`; the captured files of the closed ones stay empty.
    std::vector<int> closedDescriptors;
    // Runs as the unprivileged user nobody when started by the superuser,
    // so that permissions hold.
    bool withoutPrivileges = false;
};

// A fresh, empty folder for one test.
std::string FreshTestFolder();

// Headless on the virtual clock at `clock`, with `script` as its input.
RunOptions Headless(const std::string& folder, const std::string& script,
                    const std::string& clock = "12:00:00");

RunResult RunBoomvale(const std::string& folder, const RunOptions& options);
// The same in two halves, for a test that acts on the running program.
int StartBoomvale(const std::string& folder, const RunOptions& options);  // the process id
RunResult FinishBoomvale(const std::string& folder, int pid);
// Waits until the program has its handler for `signal` installed; false if
// it ended or took too long.
bool WaitForSignalHandler(int pid, int signal);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
std::vector<std::string> FolderEntries(const std::string& folder);

// The typewriter strikes a full block before each character and steps back
// over it; what remains for the reader is the text itself.
std::string WithoutTypewriterBlocks(const std::string& out);

}  // namespace e2e
