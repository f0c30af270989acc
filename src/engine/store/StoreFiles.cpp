/*
 * Picks the path of the settings store, makes the folders above it and renames a file that cannot
 * serve as one. The functions keep no state and ask the file system afresh on each call. File
 * system errors go into a std::error_code and come back as a text, an empty string or false, not
 * as an exception.
 */
#include "engine/store/StoreFiles.h"

#include "engine/files/BaseDirectories.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace stage {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

fs::path dataHome() {
    fs::path dir = baseDirectory("XDG_DATA_HOME", ".local/share");
    return dir.empty() ? fs::path(".") / ".local" / "share" : dir;
}

bool exists(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

std::string freeDamagedName(const std::string& file) {
    for (unsigned n = 1;; ++n) {
        std::string name = file + ".damaged-" + std::to_string(n);
        // With damaged-1 and damaged-2 present n stops at 3; a gap in the numbers is filled first.
        if (!exists(name)) return name;
    }
}

}  // namespace

std::string defaultStoreFile() {
    std::string file = environment("ZAVRO_STORE");
    if (!file.empty()) return file;
    return (dataHome() / "zavro" / "settings.db").string();
}

std::string makeParentDirectories(const std::string& file) {
    fs::path parent = fs::path(file).parent_path();
    if (parent.empty()) return {};
    std::error_code error;
    fs::create_directories(parent, error);
    return error ? "its folder cannot be made (" + error.message() + ")" : "";
}

std::string setAsideDamagedFile(const std::string& file) {
    if (!exists(file) || isFolder(file)) return {};
    std::string target = freeDamagedName(file);
    std::error_code error;
    fs::rename(file, target, error);
    if (error) return {};
    // SQLite finds a journal by the database's name, so one left behind would be taken for the
    // fresh store's own. The main file has moved by now, so an error here does not change the
    // returned name.
    for (const char* companion : {"-journal", "-wal", "-shm"}) {
        if (exists(file + companion)) fs::rename(file + companion, target + companion, error);
    }
    return target;
}

bool pathExists(const std::string& path) { return exists(path); }

bool isFolder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool folderTakesNewFiles(const std::string& file) {
    fs::path folder = fs::path(file).parent_path();
    if (folder.empty()) folder = ".";
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace stage
