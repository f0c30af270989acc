/*
 * Makes a uniquely named directory, fills it on request and removes it at the end.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace zavro::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zavro-tool-test-XXXXXX").string();
    // mkdtemp() replaces the X's in place. On failure path_ stays empty, and the destructor then
    // removes nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code keeps a failed removal from throwing out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    std::string full = file(name);
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    // The temporary stream closes with this statement, so the bytes are written before the name is
    // returned.
    std::ofstream(full, std::ios::binary) << bytes;
    return full;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace zavro::test
