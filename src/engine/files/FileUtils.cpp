#include "engine/files/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/files/InstalledAssets.h"

namespace fs = std::filesystem;

namespace stage {
namespace {

std::string& rootOverride() {
    static std::string root;
    return root;
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

// Reads the whole file into a container of bytes; empty on any failure.
template <class Bytes>
Bytes readAll(const std::string& name) {
    std::string path = FileUtils::fullPathForFilename(name);
    if (!isRegularFile(path)) return {};
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) return {};
    Bytes bytes(static_cast<std::size_t>(size), 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (in.gcount() != size) return {};
    return bytes;
}

}  // namespace

std::string FileUtils::assetRoot() {
    if (!rootOverride().empty()) return rootOverride();
    const char* fromEnvironment = std::getenv("ZAVRO_ASSETS");
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    if (!installedAssetFolder().empty()) return installedAssetFolder().string();
    return ZAVRO_ASSET_DIR;
}

void FileUtils::setAssetRoot(const std::string& dir) { rootOverride() = dir; }

std::string FileUtils::fullPathForFilename(const std::string& name) {
    if (name.empty()) return {};
    // Joining keeps an absolute name as it is. A relative root is made
    // absolute, so that a full path handed back in resolves to itself.
    std::error_code error;
    fs::path root = fs::absolute(assetRoot(), error);
    if (error) root = assetRoot();
    return (root / name).string();
}

bool FileUtils::isFileExist(const std::string& name) {
    return isRegularFile(fullPathForFilename(name));
}

std::vector<unsigned char> FileUtils::getData(const std::string& name) {
    return readAll<std::vector<unsigned char>>(name);
}

std::string FileUtils::getString(const std::string& name) { return readAll<std::string>(name); }

}  // namespace stage
