#pragma once
// A fresh asset root under the system temp dir for one test; files are
// written into it plain or encrypted as the game ships them, and it is
// removed, and the root reset, when the test ends.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "data/AESEncryptor.h"
#include "engine/files/FileUtils.h"

namespace zavro::testing {

class TempAssets {
public:
    TempAssets() {
        std::random_device device;
        root_ = std::filesystem::temp_directory_path() / ("zavro physics " + std::to_string(device()));
        std::filesystem::create_directories(root_ / "xml_data");
        stage::FileUtils::setAssetRoot(root_.string());
    }
    ~TempAssets() {
        stage::FileUtils::setAssetRoot("");
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }
    void writeEncrypted(const std::string& name, const std::string& xml) const {
        std::vector<unsigned char> bytes = AESEncryptor::sharedInstance().encryptText(xml);
        write(name, std::string(bytes.begin(), bytes.end()));
    }

private:
    std::filesystem::path root_;
};

}  // namespace zavro::testing
