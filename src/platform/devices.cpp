// Placeholder until the device layer lands.
#include "platform/devices.h"

#include "platform/backend.h"

namespace platform {
void SetCommandLine(int, char**) {}
void InstallBackend(std::unique_ptr<Backend>) {}
}  // namespace platform
