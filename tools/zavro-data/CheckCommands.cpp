// check KIND FILE [--assets DIR]: reads FILE as the game's reader of that
// kind does and reports one line per problem on stderr; the exit code says
// whether there was any. The rules about records are the readers' own, a
// layout's are the layout check's (physics/LayoutCheck), measured against
// the battle's own playfield: the asset root is the game's unless --assets
// names another.
#include <iostream>
#include <string>
#include <vector>

#include "Commands.h"
#include "DataFiles.h"
#include "Usage.h"
#include "battle/BattlePlayfield.h"
#include "data/Box2dBulletManager.h"
#include "data/Box2dShapeManager.h"
#include "data/DataFile.h"
#include "data/LevelLayout.h"
#include "physics/LayoutCheck.h"

namespace zavro::tool {

namespace {

std::vector<std::string> layoutProblems(const std::string& file) {
    std::vector<std::string> problems;
    auto document = readDataDocument(file);
    auto objects = readLayoutObjects(document.get());
    if (!objects) return problems;
    Box2dShapeManager shapes;
    shapes.init();
    for (const LayoutProblem& problem : zavro::layoutProblems(*objects, shapes, battlePlayfield())) {
        problems.push_back(problem.text);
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
    if (auto why = useAssetsOption(args)) return inputError(*why);
    std::vector<std::string> problems = problemsOf(*kind, args.words[2]);
    for (const std::string& problem : problems) std::cerr << problem << '\n';
    return problems.empty() ? kExitOk : kExitBadInput;
}

}  // namespace zavro::tool
