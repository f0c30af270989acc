/*
 * Derives the asset folder from the program's own path and keeps the answer for the whole run.
 */
#include "engine/files/InstalledAssets.h"

#include <system_error>

namespace fs = std::filesystem;

namespace stage {

fs::path assetsBesideProgram(const fs::path& program) {
    if (!program.has_parent_path()) return {};
    // Drops the file name, then its folder: /opt/bin/zavro gives /opt/share/zavro.
    fs::path folder = program.parent_path().parent_path() / "share" / "zavro";
    std::error_code error;
    // With the error code, a failed lookup gives false instead of throwing.
    return fs::is_directory(folder, error) ? folder : fs::path();
}

const fs::path& installedAssetFolder() {
    static const fs::path folder = [] {
        std::error_code error;
        fs::path program = fs::read_symlink("/proc/self/exe", error);
        return error ? fs::path() : assetsBesideProgram(program);
    }();
    return folder;
}

}  // namespace stage
