// A page's key event (KeyboardEvent.code and .key) as the BIOS key it stands for.
#pragma once

#include "platform/bios_keys.h"
#include "platform/host/host_protocol.h"

namespace platform::host {

// The BIOS key of a page's key event; false for a key the PC keyboard did
// not deliver (a lone Shift, a character code page 437 lacks).
bool BiosKeyOfPageKey(const PageEvent& event, BiosKey& key);

}  // namespace platform::host
