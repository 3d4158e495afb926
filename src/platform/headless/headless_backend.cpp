// Placeholder until the headless backend lands.
#include "platform/headless/headless_backend.h"

namespace platform {
std::unique_ptr<Backend> MakeHeadlessBackendFromEnvironment(std::string& error) {
    error = "headless backend not built yet";
    return nullptr;
}
std::unique_ptr<Backend> MakeHeadlessBackend(const HeadlessOptions&, std::string& error) {
    error = "headless backend not built yet";
    return nullptr;
}
}  // namespace platform
