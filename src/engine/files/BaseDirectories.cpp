/*
 * Takes the path in the variable only if it is absolute, else joins HOME and homeFallback; nothing
 * is looked up or created on disk.
 */
#include "engine/files/BaseDirectories.h"

#include <cstdlib>

namespace stage {

std::filesystem::path baseDirectory(const char* variable, const char* homeFallback) {
    const char* value = std::getenv(variable);
    std::filesystem::path named = value ? value : "";
    if (named.is_absolute()) return named;
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    return std::filesystem::path(home) / homeFallback;
}

}  // namespace stage
