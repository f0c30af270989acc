/*
 * Looks through the files the launch needs and collects a FileProblem for each one found missing
 * or unreadable. checkLaunchFiles() passes one list through the data files, the layouts and the
 * font setting in that order, and the checks append to it, so one fault does not hide the next.
 * reportLaunchProblems() hands the list out and leaves the names with noteUnreadableGameFiles().
 */
#include "program/LaunchCheck.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "data/Box2dBulletManager.h"
#include "data/Box2dShapeManager.h"
#include "data/DataFile.h"
#include "data/GameItemManager.h"
#include "data/GameLevelCatalogue.h"
#include "data/StoryManager.h"
#include "data/StringTable.h"
#include "engine/files/FileUtils.h"
#include "widgets/LaunchNoticeBox.h"

namespace zavro {

namespace {

namespace fs = std::filesystem;

// The folder of the widget layouts, every one of which some screen builds.
constexpr const char* kLayoutFolder = "panelkit";

std::vector<std::string> dataFiles() {
    return {GameLevelCatalogue::kLevelFile, GameItemManager::kItemFile, Box2dShapeManager::kSettingFile,
            Box2dBulletManager::kSettingFile, StoryManager::kStoryFile, StringTable::kStringFile};
}

// Adds at most one problem per file: a missing one returns early, so it is not also reported as
// failing to decrypt.
void checkDataFile(const std::string& file, std::vector<FileProblem>& problems) {
    if (!stage::FileUtils::isFileExist(file)) {
        problems.push_back({file, "missing"});
        return;
    }
    std::unique_ptr<tinyxml2::XMLDocument> document = readDataDocument(file);
    if (!document || !document->RootElement()) problems.push_back({file, "does not decrypt to XML"});
}

void checkLayouts(std::vector<FileProblem>& problems) {
    const fs::path root = stage::FileUtils::assetRoot();
    std::error_code error;
    std::vector<fs::path> layouts;
    // The error_code forms end the walk on a fault instead of throwing.
    for (fs::recursive_directory_iterator it(root / kLayoutFolder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".json" && it->is_regular_file(error)) layouts.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the problems come out in the same order each
    // time.
    std::sort(layouts.begin(), layouts.end());
    for (const fs::path& layout : layouts) {
        // An unreadable layout reads as empty, which is no JSON either.
        if (!nlohmann::json::accept(stage::FileUtils::getString(layout.string()))) {
            problems.push_back({fs::relative(layout, root).string(), "is not a widget layout (not JSON)"});
        }
    }
}

void checkFontSetting(std::vector<FileProblem>& problems) {
    const char* font = std::getenv("ZAVRO_FONT");
    if (!font || !*font) return;
    std::ifstream in(font, std::ios::binary);
    // A stream can open on a directory on some systems, so the file type is checked as well.
    if (!in || !fs::is_regular_file(font)) {
        problems.push_back({font, "named by ZAVRO_FONT cannot be read; the labels use another font"});
    }
}

}  // namespace

std::vector<FileProblem> checkLaunchFiles() {
    std::vector<FileProblem> problems;
    for (const std::string& file : dataFiles()) checkDataFile(file, problems);
    checkLayouts(problems);
    checkFontSetting(problems);
    return problems;
}

void reportLaunchProblems(const std::function<void(const FileProblem&)>& report) {
    std::vector<std::string> files;
    for (const FileProblem& problem : checkLaunchFiles()) {
        report(problem);
        files.push_back(problem.file);
    }
    // Runs with an empty list too, when nothing was found.
    noteUnreadableGameFiles(std::move(files));
}

}  // namespace zavro
