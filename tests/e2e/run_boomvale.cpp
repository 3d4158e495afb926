// SPDX-License-Identifier: GPL-2.0-or-later
#include "run_boomvale.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <gtest/gtest.h>

#include "support/fixture.h"

// Starts the game binary in a child process under a controlled environment and gathers its exit
// code and output for the end-to-end tests. FreshTestFolder has to come first, since the script
// and the captured streams live in the sibling folder it creates, which ends in -output.
// StartBoomvale forks and executes, FinishBoomvale reaps the process and reads the captures, and
// RunBoomvale chains the two. For a run on a pseudo-terminal both halves share the map
// `terminals`, which keeps the open descriptor under the process id until FinishBoomvale drains
// and removes it.
extern char** environ;

namespace e2e {

namespace {

// A run that has not ended by then hangs; it is killed so the test fails.
constexpr unsigned RunTimeLimitSeconds = 60;
// The user and group id of nobody.
constexpr unsigned NobodyId = 65534;

// Copies the test process's own environment, then appends the values asked for. A name listed in
// the options is skipped in the copy, so the inherited value cannot compete with the new one, and
// an empty value is not appended: {"HOME", ""} starts the program without HOME.
std::vector<std::string> ChildEnvironment(const RunOptions& options) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string variable = *entry;
        std::string name = variable.substr(0, variable.find('='));
        if (name.rfind("BOOMVALE_", 0) == 0 || options.environment.count(name)) continue;
        environment.push_back(variable);
    }
    for (const auto& [name, value] : options.environment)
        if (!value.empty()) environment.push_back(name + "=" + value);
    return environment;
}

// The terminal side of each run on a pseudo-terminal, by process id.
std::map<int, int> terminals;

// A pseudo-terminal `columns` wide that changes no byte on its way (no line
// end translation); false when none can be had.
bool OpenTerminal(int columns, int& outer, int& inner) {
    termios raw{};
    cfmakeraw(&raw);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = 25;
    return openpty(&outer, &inner, nullptr, &raw, &size) == 0;
}

// Everything the program wrote to its terminal, until it closed it.
std::string DrainTerminal(int outer) {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(outer, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // EIO once the program's side is closed
        }
    }
    close(outer);
    return bytes;
}

// The pointers refer into `texts`, which must stay alive and unchanged until execve; the null at
// the end tells execve where the list stops.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

// Needs a running test: the folder is named after the suite and the test, and current_test_info is
// null elsewhere.
std::string FreshTestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string folder =
        testsupport::FreshFolder(std::string("e2e-") + info->test_suite_name() + "-" + info->name());
    // What the program writes is captured beside the folder, not in it.
    std::filesystem::create_directories(folder + "-output");
    return folder;
}

RunOptions Headless(const std::string& folder, const std::string& script, const std::string& clock) {
    WriteFile(folder + "-output/script.txt", script);
    RunOptions options;
    options.environment = {{"BOOMVALE_DRIVER", "headless"},
                           {"BOOMVALE_INPUT", folder + "-output/script.txt"},
                           {"BOOMVALE_CLOCK", clock}};
    return options;
}

RunResult RunBoomvale(const std::string& folder, const RunOptions& options) {
    return FinishBoomvale(folder, StartBoomvale(folder, options));
}

int StartBoomvale(const std::string& folder, const RunOptions& options) {
    std::string outPath = folder + "-output/stdout", errPath = folder + "-output/stderr";
    std::vector<std::string> argv = {BOOMVALE_BINARY};
    argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
    std::vector<std::string> envp = ChildEnvironment(options);
    std::vector<char*> argvPointers = Pointers(argv), envPointers = Pointers(envp);
    std::string current = options.currentFolder.empty() ? folder : options.currentFolder;
    if (!options.outputPath.empty()) WriteFile(outPath, "");  // nothing of an earlier run
    int outer = -1, inner = -1;
    if (options.terminalColumns > 0 && !OpenTerminal(options.terminalColumns, outer, inner)) {
        ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
        return -1;
    }

    pid_t child = fork();
    if (child == 0) {
        const std::string& outTarget = options.outputPath.empty() ? outPath : options.outputPath;
        // A terminal takes precedence over outputPath. The files are opened before chdir, so a
        // relative path still starts from the test's own directory, and before the change of user,
        // so nobody needs no right to create them.
        int out = inner >= 0 ? inner : open(outTarget.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit skips the exit handlers and unflushed buffers inherited from the test process; a
        // failed setup shows up as exit code 127.
        if (out < 0 || err < 0 || chdir(current.c_str()) != 0) _exit(127);
        if (options.removeCurrentFolder && rmdir(current.c_str()) != 0) _exit(127);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        if (out > STDERR_FILENO) close(out);
        if (err > STDERR_FILENO) close(err);
        // Has to follow the dup2 calls, which would open 1 and 2 again.
        for (int fd : options.closedDescriptors) close(fd);
        if (options.fileSizeLimit != RLIM_INFINITY) {
            // An ignored signal stays ignored across execve; by default this one would kill the
            // program.
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails like a full disk
            rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // The group changes first, because after setuid the process no longer has the right to
        // change it.
        if (options.withoutPrivileges && geteuid() == 0 && (setgid(NobodyId) != 0 || setuid(NobodyId) != 0))
            _exit(127);
        // A pending alarm survives execve. When it kills the program, FinishBoomvale leaves
        // exitCode at -1.
        alarm(RunTimeLimitSeconds);
        if (outer >= 0) close(outer);
        execve(argvPointers[0], argvPointers.data(), envPointers.data());
        _exit(127);
    }
    // While the parent held this side open, DrainTerminal would never see the end of the output.
    if (inner >= 0) close(inner);
    if (outer >= 0) terminals[child] = outer;
    return child;
}

RunResult FinishBoomvale(const std::string& folder, int child) {
    std::string outPath = folder + "-output/stdout", errPath = folder + "-output/stderr";
    RunResult result;
    if (auto terminal = terminals.find(child); terminal != terminals.end()) {
        // Drained before waitpid: a terminal buffers a limited amount, and a program blocked on a
        // full one would never exit.
        WriteFile(outPath, DrainTerminal(terminal->second));
        terminals.erase(terminal);
    }
    int status = 0;
    // A failed start hands over -1, which waitpid would take to mean any child process.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    return result;
}

bool WaitForSignalHandler(int pid, int signal) {
    // The mask of caught signals in /proc; polled, as the program gives no
    // other sign that it is ready.
    constexpr int Polls = 1000;
    // 1000 polls of 10 ms make about ten seconds of waiting.
    constexpr useconds_t PollMicroseconds = 10000;
    for (int poll = 0; poll < Polls; ++poll) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("SigCgt:", 0) != 0) continue;
            // Signal n is bit n - 1 of the hexadecimal mask, so SIGTERM, 15, is 0x4000. stoull
            // skips the tab after the colon.
            unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            if (mask & (1ULL << (signal - 1))) return true;
        }
        if (!status.is_open()) return false;
        usleep(PollMicroseconds);
    }
    return false;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order; sorting lets tests compare the list directly.
    std::sort(names.begin(), names.end());
    return names;
}

std::string WithoutTypewriterBlocks(const std::string& out) {
    const std::string block = "\xe2\x96\x88\b";  // U+2588 in UTF-8, then a backspace
    std::string text;
    for (size_t i = 0; i < out.size();) {
        // Only the whole four-byte sequence is dropped: block, backspace, A, block, backspace, B
        // becomes AB, while a block without its backspace stays.
        if (out.compare(i, block.size(), block) == 0) {
            i += block.size();
        } else {
            text.push_back(out[i++]);
        }
    }
    return text;
}

}  // namespace e2e
