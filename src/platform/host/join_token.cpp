// SPDX-License-Identifier: GPL-2.0-or-later
// Tokens come from getrandom(2), which waits only until the kernel's pool is
// first seeded; compares look at every byte so that timing tells nothing.
#include "platform/host/join_token.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform::host {

namespace {
constexpr size_t TokenBytes = 16;  // 128 bits
}

bool MakeJoinToken(std::string& token, std::string& error) {
    uint8_t bytes[TokenBytes];
    size_t got = 0;
    while (got < TokenBytes) {
        ssize_t n = getrandom(bytes + got, TokenBytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::string("the system's random source failed: ") + std::strerror(errno);
            return false;
        }
        got += static_cast<size_t>(n);
    }
    static const char digits[] = "0123456789abcdef";
    token.clear();
    for (uint8_t b : bytes) {
        token += digits[b >> 4];
        token += digits[b & 15];
    }
    return true;
}

bool SameToken(const std::string& given, const std::string& token) {
    if (given.size() != token.size() || token.empty()) return false;
    unsigned difference = 0;
    for (size_t i = 0; i < token.size(); ++i)
        difference |= static_cast<unsigned>(static_cast<uint8_t>(given[i]) ^ static_cast<uint8_t>(token[i]));
    return difference == 0;
}

}  // namespace platform::host
