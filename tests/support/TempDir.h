#pragma once
// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes, and small helpers for the files
// the tests put there.
#include <filesystem>
#include <string>

namespace zavro::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The full name of `name` inside the directory.
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Writes the bytes to `name` (making its folders) and returns its full name.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

std::string readFile(const std::string& path);

}  // namespace zavro::test
