// Placeholder until the SDL backend lands.
#include "platform/sdl/sdl_backend.h"

namespace platform {
std::unique_ptr<Backend> MakeSdlBackend() { return nullptr; }
}  // namespace platform
