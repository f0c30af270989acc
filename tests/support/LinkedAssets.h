#pragma once
// An asset folder of links, one per file of another (the build's), so that
// a test can remove or replace a file without touching the original.
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace zavro::test {

class LinkedAssets {
public:
    explicit LinkedAssets(const std::filesystem::path& from) {
        for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(from)) {
            if (!entry.is_regular_file()) continue;
            const std::filesystem::path link = dir_.path() / entry.path().lexically_relative(from);
            std::filesystem::create_directories(link.parent_path());
            std::filesystem::create_symlink(entry.path(), link);
        }
    }
    std::string root() const { return dir_.path().string(); }
    std::string file(const std::string& name) const { return dir_.file(name); }
    // A file or a whole folder of links.
    void remove(const std::string& name) const { std::filesystem::remove_all(dir_.file(name)); }
    void replace(const std::string& name, const std::string& bytes) const {
        remove(name);
        dir_.write(name, bytes);
    }

private:
    TempDir dir_;
};

}  // namespace zavro::test
