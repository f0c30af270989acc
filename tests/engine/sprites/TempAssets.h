#pragma once
// A fresh asset root under the system temp dir, set as FileUtils' root for
// the fixture's life and removed with everything in it; writes text files
// and real PNG pictures into it. Also forgets the engine's picture cache and
// armature registry on both ends, so no test sees another's.
#include <stb/stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/PictureCache.h"

namespace stage {

class TempAssets {
public:
    TempAssets() {
        std::random_device device;
        root_ = std::filesystem::temp_directory_path() /
                ("stage assets " + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(root_);
        forgetEngineState();
        FileUtils::setAssetRoot(root_.string());
    }
    ~TempAssets() {
        FileUtils::setAssetRoot("");
        forgetEngineState();
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    std::string root() const { return root_.string(); }

    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::path path = root_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // A picture of the given size whose pixel (x, y) is (x, y, 7, 255).
    void writePng(const std::string& name, int width, int height) const {
        std::filesystem::path path = root_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) rgba.insert(rgba.end(), {std::uint8_t(x), std::uint8_t(y), 7, 255});
        }
        stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4);
    }

private:
    static void forgetEngineState() {
        PictureCache::getInstance().purge();
        ArmatureDataManager::getInstance().purge();
    }

    std::filesystem::path root_;
};

}  // namespace stage
