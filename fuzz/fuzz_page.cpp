// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer: a remote page's messages. Any bytes are read without reading
// past their end; an event that is read stays within its limits, and its
// key maps to BIOS keys without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/browser_keys.h"
#include "platform/host/host_protocol.h"
#include "platform/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact copy, so that a read past the end is seen.
    std::vector<uint8_t> bytes(data, data + size);
    platform::host::PageEvent event;
    if (!platform::host::ReadPageEvent(bytes.data(), bytes.size(), event)) return 0;
    if (size > platform::host::LargestPageMessage) std::abort();
    if (event.x < 0 || event.x >= platform::ScreenWidth || event.y < 0 || event.y >= platform::ScreenHeight)
        std::abort();
    if (event.button < 0 || event.button > 1) std::abort();
    if (event.code.size() > platform::host::LongestKeyText || event.key.size() > platform::host::LongestKeyText)
        std::abort();
    (void)platform::BiosKeysForBrowserKey({event.code, event.key, event.modifiers});
    return 0;
}
