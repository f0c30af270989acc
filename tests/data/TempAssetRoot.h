#pragma once
// A fresh asset root under the system temp dir for one test: data files are
// written into it (encrypted as the game ships them, or as given) and it is
// removed, and the root reset, when the test ends.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/AESEncryptor.h"
#include "engine/files/FileUtils.h"

namespace zavro::testing {

class TempAssetRoot {
public:
    TempAssetRoot() {
        std::random_device device;
        root_ = std::filesystem::temp_directory_path() / ("zavro data " + std::to_string(device()));
        std::filesystem::create_directories(root_ / "xml_data");
        stage::FileUtils::setAssetRoot(root_.string());
    }
    ~TempAssetRoot() {
        stage::FileUtils::setAssetRoot("");
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempAssetRoot(const TempAssetRoot&) = delete;
    TempAssetRoot& operator=(const TempAssetRoot&) = delete;

    const std::filesystem::path& path() const { return root_; }

    void writeEncrypted(const std::string& name, const std::string& xml) const {
        std::vector<unsigned char> bytes = AESEncryptor::sharedInstance().encryptText(xml);
        writeBytes(name, std::string(bytes.begin(), bytes.end()));
    }
    void writeBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path root_;
};

// Contents of a data file that a reader cannot use, each with its label;
// validXml is a document the reader would accept.
inline std::vector<std::pair<std::string, std::string>> unusableDataFiles(const std::string& validXml) {
    auto encrypted = [](const std::string& text) {
        std::vector<unsigned char> bytes = AESEncryptor::sharedInstance().encryptText(text);
        return std::string(bytes.begin(), bytes.end());
    };
    return {
        {"empty file", ""},
        {"less than a block", "\x13\x37garbage"},
        {"plain text, so decrypted with the wrong key", validXml},
        {"cut in the middle", encrypted(validXml.substr(0, validXml.size() / 2))},
        {"not xml", encrypted("<<not xml>> & ;")},
    };
}

}  // namespace zavro::testing
