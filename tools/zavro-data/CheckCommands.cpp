// check KIND FILE [--assets DIR]: reads FILE as the game's reader of that
// kind does and reports one line per problem on stderr; the exit code says
// whether there was any. The rules about records are the readers' own,
// whether a picture can be shown is the engine's picture cache's, and
// where a layout's objects reach and where the playfield ends are the
// battle's own measures: the asset root is the game's unless --assets names
// another.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Commands.h"
#include "DataFiles.h"
#include "Usage.h"
#include "battle/BattlePlayfield.h"
#include "data/Box2dBulletManager.h"
#include "data/Box2dShapeManager.h"
#include "data/DataFile.h"
#include "data/LevelLayout.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/PictureCache.h"
#include "physics/Box2dBlock.h"
#include "physics/PlayfieldReach.h"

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
    const std::string picture = Box2dBlock::pictureOf(block.blockName);
    if (!seen.insert(picture).second || stage::PictureCache::getInstance().info(picture).found) return;
    problems.push_back("missing picture " + picture + " (" + what + ")");
}

// A devil without a shape cannot be hit.
void reportShape(const DevilElement& devil, const std::string& what, const Box2dShapeManager& shapes,
                 std::vector<std::string>& problems) {
    if (!devil.missingRequired.empty() || shapes.getShape(devil.collideName)) return;
    problems.push_back(what + "'s figure \"" + devil.collideName + "\" has no shape in " +
                       Box2dShapeManager::kSettingFile);
}

std::string number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// "devil 1 at 100_860 reaches 64 px above the top bar (y 828)", one part
// for each edge it passes, in whole pixels rounded up.
std::string outsideLine(const ObjectOutside& object, const stage::Rect& field) {
    const Overshoot& past = object.overshoot;
    const std::pair<float, std::string> edges[] = {
        {past.top, "above the top bar (y " + number(field.maxY()) + ")"},
        {past.bottom, "below the battery's top (y " + number(field.minY()) + ")"},
        {past.left, "past the left wall (x " + number(field.minX()) + ")"},
        {past.right, "past the right wall (x " + number(field.maxX()) + ")"},
    };
    std::string line = object.name + " at " + number(object.position.x) + "_" + number(object.position.y) + " reaches";
    const char* joint = " ";
    for (const auto& [pixels, edge] : edges) {
        if (pixels <= 0) continue;
        line += joint + number(std::ceil(pixels)) + " px " + edge;
        joint = " and ";
    }
    return line;
}

void reportOutside(const std::vector<LayoutObject>& objects, const Box2dShapeManager& shapes,
                   std::vector<std::string>& problems) {
    const std::optional<stage::Rect> field = battlePlayfield();
    if (!field) {
        problems.push_back("no playfield to measure against: the battle's layouts are missing");
        return;
    }
    for (const ObjectOutside& object : objectsOutside(objects, shapes, *field)) {
        problems.push_back(outsideLine(object, *field));
    }
}

std::vector<std::string> layoutProblems(const std::string& file) {
    std::vector<std::string> problems;
    auto document = readDataDocument(file);
    auto objects = readLayoutObjects(document.get());
    if (!objects) return problems;
    Box2dShapeManager shapes;
    shapes.init();
    const std::vector<std::string> names = layoutObjectNames(*objects);
    std::set<std::string> pictures;
    for (std::size_t i = 0; i < objects->size(); ++i) {
        const LayoutObject& object = (*objects)[i];
        if (const auto* devil = std::get_if<DevilElement>(&object)) {
            reportMissing(*devil, names[i], problems);
            reportShape(*devil, names[i], shapes, problems);
        } else if (const auto* block = std::get_if<BlockElement>(&object)) {
            reportMissing(*block, names[i], problems);
            reportPicture(*block, names[i], pictures, problems);
        }
    }
    reportOutside(*objects, shapes, problems);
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
