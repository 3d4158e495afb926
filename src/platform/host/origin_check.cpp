// SPDX-License-Identifier: GPL-2.0-or-later
// Origins compared as browsers make them: lower-case scheme and host, and
// the default port of the scheme when none is written.
#include "platform/host/origin_check.h"

#include <algorithm>
#include <cctype>

namespace platform::host {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

unsigned DefaultPort(const std::string& scheme) { return scheme == "https" ? 443 : 80; }

// "host[:port]" into host and port; `port` stays 0 when none is written.
bool SplitHostPort(const std::string& text, std::string& host, unsigned& port) {
    port = 0;
    size_t colon = std::string::npos;
    if (!text.empty() && text[0] == '[') {
        size_t close = text.find(']');
        if (close == std::string::npos) return false;
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':') return false;
            colon = close + 1;
        }
    } else {
        colon = text.find(':');
        if (colon != std::string::npos && text.find(':', colon + 1) != std::string::npos) return false;
    }
    host = Lower(text.substr(0, colon));
    if (host.empty() || host.find_first_of("/?#@ \t") != std::string::npos) return false;
    if (colon == std::string::npos) return true;
    std::string digits = text.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    port = static_cast<unsigned>(std::stoul(digits));
    return port > 0 && port <= 65535;
}

bool SameOrigin(const WebOrigin& a, const WebOrigin& b) {
    return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

}  // namespace

bool ParseWebOrigin(const std::string& text, WebOrigin& origin) {
    size_t separator = text.find("://");
    if (separator == std::string::npos) return false;
    origin.scheme = Lower(text.substr(0, separator));
    if (origin.scheme != "http" && origin.scheme != "https") return false;
    std::string rest = text.substr(separator + 3);
    // A browser never adds a slash; a person who writes the option may.
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (!SplitHostPort(rest, origin.host, origin.port)) return false;
    if (origin.port == 0) origin.port = DefaultPort(origin.scheme);
    return true;
}

bool OriginAllowed(const std::string& origin, const std::string& hostHeader,
                   const std::vector<WebOrigin>& accepted) {
    WebOrigin page;
    if (!ParseWebOrigin(origin, page)) return false;
    for (const WebOrigin& other : accepted)
        if (SameOrigin(page, other)) return true;
    WebOrigin own;
    own.scheme = page.scheme;
    if (!SplitHostPort(hostHeader, own.host, own.port)) return false;
    // The Host header leaves out the default port of the scheme the page
    // was loaded with.
    if (own.port == 0) own.port = DefaultPort(page.scheme);
    return SameOrigin(page, own);
}

}  // namespace platform::host
