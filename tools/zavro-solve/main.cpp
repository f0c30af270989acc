// zavro-solve: proves levels. Each level is played by the game's own battle,
// headless, and its shots are searched for the best score; the figures, the
// table and the best plays as zavro scripts are what it leaves. Exit status:
// 0 every level was won, 1 some level was not (or could not be played), 2 a
// usage error.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

#include "DraftAssets.h"
#include "LevelRuns.h"
#include "LevelSheet.h"
#include "ResultText.h"
#include "SolveOptions.h"
#include "Thresholds.h"
#include "config/Version.h"
#include "data/GameLevelCatalogue.h"
#include "data/LevelType.h"
#include "engine/files/FileUtils.h"
#include "program/editor/DraftFiles.h"
#include "program/editor/GhostPlay.h"

using namespace zavro::solve;

namespace {

class Catalogue : public zavro::GameLevelCatalogue {};

std::vector<std::pair<int, int>> catalogueLevels(const Catalogue& catalogue) {
    std::vector<std::pair<int, int>> levels;
    for (const auto& [key, record] : catalogue.getAllLevels()) {
        // A key packs both ids as world * 100 + level, so 312 is world 3, level 12. The split
        // holds only for level ids below 100.
        levels.emplace_back(static_cast<int>(key / 100), static_cast<int>(key % 100));
    }
    return levels;
}

// A folder of this process's, removed with it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zavro-sheet-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer. If it
        // fails, path_ stays empty, and that is how the destructor knows there is nothing to
        // remove.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // A copy would hold the same path, and the first of the two destroyed would delete the folder
    // under the other.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Builds one sheet entry per result, in result order, and hands them all to drawLevelSheet. A
// level without a catalogue record still gets its entry, with the kind and scores left at their
// defaults unless new thresholds fill the scores in.
bool drawSheet(const std::string& file, const std::string& pictures, const Catalogue& catalogue,
               const std::vector<LevelResult>& results, bool thresholdsWritten) {
    std::vector<SheetEntry> entries;
    for (const LevelResult& r : results) {
        SheetEntry e;
        e.result = r;
        e.picture = pictures + "/" + levelName(r.world, r.level) + ".png";
        if (const zavro::GameLevelData* record = catalogue.getLevelData(r.world, r.level)) {
            int bullets = 0;
            // Supplies are summed over all bullet types, so supplies of 3 and 2 read "5 bullets".
            // The total is shown only for levels that are not timed.
            for (const auto& supply : record->getBullets()) bullets += supply.second;
            e.kind = record->getLevelType() == zavro::LevelTypeTime ? std::to_string(record->getGameTime()) + " s"
                                                                   : std::to_string(bullets) + " bullets";
            e.bronze = record->getBronzeScore();
            e.silver = record->getSilverScore();
            e.gold = record->getGoldScore();
        }
        // The catalogue was parsed before the thresholds file was rewritten, so its records still
        // carry the earlier scores. The new ones are computed again here under the same condition
        // as in writeThresholds; a level not won shows its catalogue scores.
        if (thresholdsWritten && r.winnable) {
            Thresholds t = thresholdsFor(r.devilPoints, r.score);
            e.bronze = t.bronze;
            e.silver = t.silver;
            e.gold = t.gold;
        }
        entries.push_back(e);
    }
    std::string error;
    if (drawLevelSheet(entries, file, error)) return true;
    std::cerr << "zavro-solve: " << error << "\n";
    return false;
}

// Writes one script file per level and stops at the first that fails, leaving those already
// written in place. Results without a script are skipped and do not count as failures.
bool writeScripts(const std::string& dir, const std::vector<LevelResult>& results) {
    std::error_code error;
    // The error is not looked at here: if the folder could not be made, opening a file in it fails
    // and is reported below.
    std::filesystem::create_directories(dir, error);
    for (const LevelResult& r : results) {
        if (r.script.empty()) continue;
        std::string file = dir + "/" + levelName(r.world, r.level) + ".txt";
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << scriptText(r);
        if (!out) {
            std::cerr << "zavro-solve: cannot write " << file << "\n";
            return false;
        }
    }
    return true;
}

// Each replay runs in a process of its own: a program run owns the game.
bool writeTrails(const std::string& dir, const std::vector<LevelResult>& results, const std::string& assets) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    bool written = true;
    for (const LevelResult& r : results) {
        if (!r.winnable || r.script.empty()) continue;
        const std::string file = dir + "/" + levelName(r.world, r.level) + ".json";
        // A fork copies unflushed stdio buffers, so they are emptied first to keep pending output
        // from appearing twice.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::string why;
            auto trails = zavro::editor::recordGhost({r.world, r.level, assets, r.script}, why);
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            if (trails) out << zavro::editor::ghostJson(*trails).dump() << "\n";
            if (!trails) std::cerr << "zavro-solve: " << levelName(r.world, r.level) << ": " << why << "\n";
            std::_Exit(trails && out ? 0 : 1);
        }
        int status = 1;
        // The order matters: waitpid must not run with the -1 of a failed fork, which would wait
        // for any child, and WEXITSTATUS has meaning only after WIFEXITED. A child killed by a
        // signal counts as failed too.
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::cerr << "zavro-solve: cannot write " << file << "\n";
            written = false;
        }
    }
    return written;
}

// Puts all results, won or not, into one array in the order they were run; an empty list gives an
// empty array.
bool writeJson(const std::string& file, const std::vector<LevelResult>& results) {
    nlohmann::json all = nlohmann::json::array();
    for (const LevelResult& r : results) all.push_back(resultJson(r));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << all.dump(2) << "\n";
    if (!out) std::cerr << "zavro-solve: cannot write " << file << "\n";
    return static_cast<bool>(out);
}

// Rewrites the star scores of the levels won; the others keep theirs. The
// stars of each result become those its score earns under the new scores.
bool writeThresholds(const std::string& file, std::vector<LevelResult>& results) {
    std::string source;
    bool absent = false;
    // readWholeFile returns true on failure, so this branch is the error path. The whole text is
    // held in memory before the same file is truncated for writing below.
    if (zavro::editor::readWholeFile(file, source, absent)) {
        std::cerr << "zavro-solve: cannot read " << file << "\n";
        return false;
    }
    std::map<std::pair<int, int>, Thresholds> levels;
    // Taken by reference, because the new stars must reach the JSON, the sheet and the table that
    // are produced from the same vector afterwards.
    for (LevelResult& r : results) {
        if (!r.winnable) continue;
        Thresholds t = thresholdsFor(r.devilPoints, r.score);
        levels[{r.world, r.level}] = t;
        r.stars = r.score >= t.gold ? 3 : r.score >= t.silver ? 2 : 1;
    }
    std::vector<std::pair<int, int>> missing;
    std::string text = withThresholds(source, levels, missing);
    for (const auto& [world, level] : missing) {
        std::cerr << "zavro-solve: " << file << " has no level " << levelName(world, level) << "\n";
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) std::cerr << "zavro-solve: cannot write " << file << "\n";
    // Levels missing from the source do not stop the file from being written for the others, but
    // they still make the call fail and so turn the exit status to 1.
    return out && missing.empty();
}

}  // namespace

int main(int argc, char** argv) {
    ParsedSolveOptions parsed = parseSolveOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "zavro-solve: " << parsed.error << "\n" << solveUsage();
        return 2;
    }
    const SolveOptions& o = parsed.options;
    if (o.help) {
        std::cout << solveUsage();
        return 0;
    }
    if (o.version) {
        std::cout << "zavro-solve " << zavro::kVersion << "\n";
        return 0;
    }
    if (!o.assets.empty()) {
        if (!std::filesystem::is_directory(o.assets)) {
            std::cerr << "zavro-solve: no asset folder " << o.assets << "\n";
            return 2;
        }
        // Set before the draft is built, because the draft takes the current asset root as its
        // base.
        stage::FileUtils::setAssetRoot(o.assets);
    }
    // Declared at this level so that the draft outlives the runs and the writers, which use its
    // path. It stays null when no layout was given, and the later choices test for that.
    std::unique_ptr<DraftAssets> draft;
    if (!o.layout.empty()) {
        std::string error;
        draft = std::make_unique<DraftAssets>(stage::FileUtils::assetRoot(), o.layout,
                                              o.record ? &*o.record : nullptr, o.levelXml, error);
        if (!error.empty()) {
            std::cerr << "zavro-solve: " << error << "\n";
            return 1;
        }
        stage::FileUtils::setAssetRoot(draft->path());
    }
    Catalogue catalogue;
    catalogue.parseLevelsProperty();
    // A draft wins over everything else and is solved alone; next comes the whole catalogue, and
    // only then the levels named on the command line.
    std::vector<std::pair<int, int>> levels = draft ? std::vector<std::pair<int, int>>{draft->level()}
                                              : o.all ? catalogueLevels(catalogue) : o.levels;
    if (levels.empty()) {
        std::cerr << "zavro-solve: the catalogue has no levels\n";
        return 1;
    }
    SearchSettings settings;
    settings.budgetSeconds = o.budget;
    settings.beam = o.beam;
    settings.untilThreeStars = o.untilThreeStars;
    settings.assets = draft ? draft->path() : o.assets;
    // Lives until main returns, so the pictures are still there when the sheet is drawn, which is
    // the last output written.
    ScratchFolder pictures;
    if (!o.sheet.empty()) settings.pictures = pictures.path();
    // sysconf returns -1 when the processor count is unknown, and the lower bound turns that into
    // one job.
    int jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
    std::vector<LevelResult> results = runLevels(levels, settings, jobs);
    // The chain stops at the first output that fails, and the later ones are then not attempted.
    // Thresholds come first because they change the stars that the other outputs report; an output
    // with an empty path counts as done.
    bool written = (o.thresholds.empty() || writeThresholds(o.thresholds, results)) &&
                   (o.json.empty() || writeJson(o.json, results)) &&
                   (o.scripts.empty() || writeScripts(o.scripts, results)) &&
                   (o.trails.empty() || writeTrails(o.trails, results, settings.assets)) &&
                   (o.sheet.empty() || drawSheet(o.sheet, pictures.path(), catalogue, results, !o.thresholds.empty()));
    // Printed even when an output failed, so the figures of a long search are not lost.
    printTable(std::cout, results);
    if (!written) return 1;
    // One level not won is enough for status 1, even if every requested file was written.
    for (const LevelResult& r : results) {
        if (!r.winnable) return 1;
    }
    return 0;
}
