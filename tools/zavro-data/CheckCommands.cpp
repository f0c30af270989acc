// check KIND FILE [--assets DIR]: reads FILE as the game's reader of that
// kind does and reports one line per problem on stderr; the exit code says
// whether there was any. The rules about records are the readers' own, and
// whether a picture can be shown is the engine's picture cache's: the
// asset root is the game's unless --assets names another.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Commands.h"
#include "DataFiles.h"
#include "Usage.h"
#include "data/Box2dBulletManager.h"
#include "data/Box2dShapeManager.h"
#include "data/DataFile.h"
#include "data/LevelLayout.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/PictureCache.h"

namespace zavro::tool {

namespace {

template <class Element>
void reportMissing(const Element& element, const std::string& what, std::vector<std::string>& problems) {
    for (const std::string& name : element.missingRequired) {
        problems.push_back(what + " lacks the required \"" + name + "\"");
    }
}

bool lacks(const BlockElement& block, const std::string& name) {
    const std::vector<std::string>& missing = block.missingRequired;
    return std::find(missing.begin(), missing.end(), name) != missing.end();
}

// A picture is reported once, with the first block that shows it; a block
// without a name already has its line.
void reportPicture(const BlockElement& block, const std::string& what, std::set<std::string>& seen,
                   std::vector<std::string>& problems) {
    if (lacks(block, "blockName")) return;
    const std::string picture = "GameImages/blocks/" + block.blockName + ".png";
    if (!seen.insert(picture).second || stage::PictureCache::getInstance().info(picture).found) return;
    problems.push_back("missing picture " + picture + " (" + what + ")");
}

// Objects are named by their place among their kind, "devil 2" being the
// second "collide" element of the object list.
std::vector<std::string> layoutProblems(const std::string& file) {
    std::vector<std::string> problems;
    auto document = readDataDocument(file);
    auto objects = readLayoutObjects(document.get());
    if (!objects) return problems;
    int devils = 0;
    int blocks = 0;
    std::set<std::string> pictures;
    for (const LayoutObject& object : *objects) {
        if (const auto* devil = std::get_if<DevilElement>(&object)) {
            reportMissing(*devil, "devil " + std::to_string(++devils), problems);
        } else if (const auto* block = std::get_if<BlockElement>(&object)) {
            const std::string what = "block " + std::to_string(++blocks);
            reportMissing(*block, what, problems);
            reportPicture(*block, what, pictures, problems);
        }
    }
    return problems;
}

// The data catalogues have no required attribute: any XML reads.
std::vector<std::string> recordProblems(DataKind kind, const std::string& file) {
    switch (kind) {
        case DataKind::bullets: return Box2dBulletManager::check(file);
        case DataKind::shapes: return Box2dShapeManager::check(file);
        case DataKind::layout: return layoutProblems(file);
        default: return {};
    }
}

std::vector<std::string> problemsOf(DataKind kind, const std::string& path) {
    if (auto why = unreadable(path)) return {*why};
    std::vector<std::string> problems;
    if (auto why = partialBlock(path)) problems.push_back(*why);
    for (const std::string& problem : recordProblems(kind, absoluteName(path))) {
        problems.push_back(path + ": " + problem);
    }
    return problems;
}

}  // namespace

int runCheck(const Arguments& args) {
    const char* synopsis = "check KIND FILE [--assets DIR]";
    if (auto bad = checkShape(args, 3, {"--assets"}, synopsis)) return *bad;
    std::optional<DataKind> kind = parseDataKind(args.words[1]);
    if (!kind) return usageError("unknown kind '" + args.words[1] + "'; one of " + dataKindNames());
    if (std::optional<std::string> root = args.value("--assets")) {
        std::error_code ec;
        if (!std::filesystem::is_directory(*root, ec)) return inputError("no asset folder " + *root);
        stage::FileUtils::setAssetRoot(absoluteName(*root));
    }
    std::vector<std::string> problems = problemsOf(*kind, args.words[2]);
    for (const std::string& problem : problems) std::cerr << problem << '\n';
    return problems.empty() ? kExitOk : kExitBadInput;
}

}  // namespace zavro::tool
