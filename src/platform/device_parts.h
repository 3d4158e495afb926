// Internal to the device layer: the start states of its pieces, for
// ResetDevices.
#pragma once

namespace platform::detail {

void ResetConsole();
void ResetRandom();

}  // namespace platform::detail
