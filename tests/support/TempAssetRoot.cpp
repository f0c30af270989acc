/*
 * Points the engine at a temporary directory of assets and empties its caches around that time, so
 * that names are looked up anew.
 */
#include "support/TempAssetRoot.h"

#include <stb/stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/PictureCache.h"

namespace zavro::test {

namespace {
void forgetEngineAssets() {
    stage::PictureCache::getInstance().purge();
    stage::ArmatureDataManager::getInstance().purge();
}
}  // namespace

// The TempDir base is already built here, so root() names an existing directory.
TempAssetRoot::TempAssetRoot() {
    forgetEngineAssets();
    stage::FileUtils::setAssetRoot(root());
}

// Runs before the base removes the directory, so the engine lets go of the root first.
TempAssetRoot::~TempAssetRoot() {
    stage::FileUtils::setAssetRoot("");
    forgetEngineAssets();
}

void TempAssetRoot::writePng(const std::string& name, int width, int height) const {
    std::filesystem::path file = path() / name;
    std::filesystem::create_directories(file.parent_path());
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        // Coordinates wrap at 256: x = 300 is stored as 44.
        for (int x = 0; x < width; ++x) rgba.insert(rgba.end(), {std::uint8_t(x), std::uint8_t(y), 7, 255});
    }
    stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4);
}

}  // namespace zavro::test
