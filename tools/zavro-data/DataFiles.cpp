/*
 * Turns command-line words into kinds and absolute paths, and finds what is wrong with a file
 * before its records are read. Faults travel as optional texts, where nothing means no fault. The
 * forms that take a path from the command line put it before the reason; the bare forms leave that
 * to callers with their own wording.
 */
#include "DataFiles.h"

#include <filesystem>
#include <map>

#include "FileIO.h"
#include "data/AESEncryptor.h"
#include "data/DataFile.h"
#include "engine/files/FileUtils.h"

namespace zavro::tool {

std::optional<DataKind> parseDataKind(const std::string& name) {
    static const std::map<std::string, DataKind> kinds = {
        {"strings", DataKind::strings}, {"levels", DataKind::levels},   {"items", DataKind::items},
        {"story", DataKind::story},     {"bullets", DataKind::bullets}, {"shapes", DataKind::shapes},
        {"layout", DataKind::layout},
    };
    auto found = kinds.find(name);
    if (found == kinds.end()) return std::nullopt;
    return found->second;
}

// Kept in step by hand with the map in parseDataKind.
const char* dataKindNames() { return "strings, levels, items, story, bullets, shapes, layout"; }

std::string absoluteName(const std::string& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // The error_code overload does not throw; on failure the path goes on as it was given.
    return ec ? path : absolute.string();
}

std::optional<std::string> useAssetsOption(const Arguments& args) {
    std::optional<std::string> root = args.value("--assets");
    if (!root) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_directory(*root, ec)) return "no asset folder " + *root;
    // Made absolute so that the root no longer depends on the working directory.
    stage::FileUtils::setAssetRoot(absoluteName(*root));
    return std::nullopt;
}

std::optional<std::string> unreadable(const std::string& path) {
    // The bytes are not used: this plain read comes first because it can say why it failed, while
    // the game's reader only returns null.
    FileResult read = readWholeFile(path);
    if (!read.ok()) return "cannot read " + read.error;
    auto document = readDataDocument(absoluteName(path));
    if (!document) return "cannot read " + path;
    if (auto why = documentFault(*document, path)) return path + ": " + *why;
    return std::nullopt;
}

std::optional<std::string> documentFault(const tinyxml2::XMLDocument& document, const std::string& name) {
    if (document.FirstChildElement()) return std::nullopt;
    std::string why = isEncryptedDataName(name) ? "not an XML document once decrypted (wrong key or damaged file)"
                                                : "not an XML document";
    if (document.Error()) why += ": " + std::string(document.ErrorStr());
    return why;
}

std::optional<std::string> partialBlock(const std::string& path) {
    if (auto why = partialBlockFault(path)) return path + ": " + *why;
    return std::nullopt;
}

std::optional<std::string> partialBlockFault(const std::string& path) {
    if (!isEncryptedDataName(path)) return std::nullopt;
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    // 100 bytes leave 4 over and are a fault; 96 bytes pass, as does an empty file. A size that
    // cannot be read is not reported here.
    if (ec || size % AESEncryptor::kBlockSize == 0) return std::nullopt;
    return std::to_string(size) + " bytes, not a whole number of 16-byte blocks";
}

}  // namespace zavro::tool
