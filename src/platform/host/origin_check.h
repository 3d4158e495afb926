// SPDX-License-Identifier: GPL-2.0-or-later
// Which web pages may open the game's socket. A browser names the page that
// opens a WebSocket in its Origin header and sends the cookies of the host
// whatever page asks, so a page served from another port of the same
// address would otherwise reach the game. Only the page's own origin (the
// one the request was made to) and the origins the host was told to accept
// (a TLS proxy's address) are let in.
#pragma once

#include <string>
#include <vector>

namespace platform::host {

// A web origin: scheme, host and port, lower case, the port always given.
struct WebOrigin {
    std::string scheme;  // "http" or "https"
    std::string host;    // a name, an IPv4 address or an IPv6 address in brackets
    unsigned port = 0;
};

// Reads "scheme://host[:port]" (no path); false when it is no http or https
// origin.
bool ParseWebOrigin(const std::string& text, WebOrigin& origin);
// The `Origin` header of a WebSocket request is its own site (host and port
// equal to the request's `Host` header, a missing port being the scheme's
// default) or one of `accepted`. A missing or "null" origin is refused.
bool OriginAllowed(const std::string& origin, const std::string& hostHeader,
                   const std::vector<WebOrigin>& accepted);

}  // namespace platform::host
