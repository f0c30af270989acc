#pragma once
// The XDG base directories: the folder an environment variable such as
// XDG_DATA_HOME names when its value is absolute (relative values are
// ignored, as the base directory rules say), else $HOME followed by the
// usual fallback (".local/share"); empty when HOME is unset or empty too.
#include <filesystem>

namespace stage {

std::filesystem::path baseDirectory(const char* variable, const char* homeFallback);

}  // namespace stage
