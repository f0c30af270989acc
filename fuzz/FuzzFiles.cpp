/*
 * Encrypts a fuzz input and leaves it on disk for readers that take a file path. The first write
 * creates a folder named after the process id; later writes reuse it, and a normal exit removes
 * it.
 */
#include "FuzzFiles.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/AESEncryptor.h"

namespace zavro::fuzz {

namespace {

// The process's scratch folder, removed when the process ends.
class ScratchDir {
public:
    ScratchDir() : path_(std::filesystem::temp_directory_path() / ("zavro-fuzz-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& scratchDir() {
    static const ScratchDir dir;
    return dir.path();
}
}  // namespace

std::string writeEncryptedScratch(const std::string& name, const uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<unsigned char> bytes = AESEncryptor::sharedInstance().encryptText(text);
    std::filesystem::path path = scratchDir() / (name + ".en");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path reaches a reader. Truncating drops the tail of a longer earlier input.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

}  // namespace zavro::fuzz
