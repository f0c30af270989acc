// The shipped levels as a whole: each one different from every other, none
// with bodies inside each other, and each proven: the solver's stored play
// of every level of the catalogue, replayed by the game program, ends with
// the score and the stars the solver wrote in its header, and the stars are
// three.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <tinyxml2.h>

#include "data/Box2dShapeManager.h"
#include "data/LevelLayout.h"
#include "engine/files/FileUtils.h"
#include "physics/LayoutCheck.h"
#include "support/TempDir.h"
#include "ToolProcess.h"

namespace zavro::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const std::string kSource = ZAVRO_TEST_SOURCE_ASSETS;
const std::string kBuilt = ZAVRO_TEST_BUILT_ASSETS;

// Objects of one kind: a devil kind or a block kind.
using Kind = std::pair<char, int>;

struct Layout {
    std::string name;
    std::map<Kind, std::vector<stage::Vec2>> objects;
    std::vector<LayoutObject> elements;  // as the layout lists them
};

Layout readLayout(const fs::path& file) {
    tinyxml2::XMLDocument document;
    document.LoadFile(file.string().c_str());
    Layout layout{file.stem().string(), {}, readLayoutObjects(&document).value_or(std::vector<LayoutObject>{})};
    for (const LayoutObject& object : layout.elements) {
        if (const auto* devil = std::get_if<DevilElement>(&object)) {
            layout.objects[{'d', devil->isYing}].push_back({devil->px, devil->py});
        } else {
            const auto& block = std::get<BlockElement>(object);
            layout.objects[{'b', block.blockType}].push_back({block.px, block.py});
        }
    }
    return layout;
}

// The shipped layouts: every level file but the benchmark's stress field.
std::vector<Layout> shippedLayouts() {
    std::vector<Layout> layouts;
    for (const auto& entry : fs::directory_iterator(kSource + "/level")) {
        if (entry.path().extension() == ".xml" && entry.path().stem() != "stress") {
            layouts.push_back(readLayout(entry.path()));
        }
    }
    std::sort(layouts.begin(), layouts.end(), [](const Layout& a, const Layout& b) { return a.name < b.name; });
    return layouts;
}

// Whether every point of `a` can be paired with its own point of `b` no
// farther than `reach` (a perfect matching, by augmenting paths).
bool matchWithin(const std::vector<stage::Vec2>& a, const std::vector<stage::Vec2>& b, float reach) {
    std::vector<int> owner(b.size(), -1);
    std::function<bool(std::size_t, std::vector<bool>&)> place = [&](std::size_t i, std::vector<bool>& seen) {
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (seen[j] || std::hypot(a[i].x - b[j].x, a[i].y - b[j].y) > reach) continue;
            seen[j] = true;
            if (owner[j] < 0 || place(static_cast<std::size_t>(owner[j]), seen)) {
                owner[j] = static_cast<int>(i);
                return true;
            }
        }
        return false;
    };
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::vector<bool> seen(b.size(), false);
        if (!place(i, seen)) return false;
    }
    return true;
}

// Two layouts are near-copies when they hold as many objects of each kind
// and every object of one lies within 48 pixels (a devil's width) of its own
// counterpart of the same kind in the other: the same level with objects
// moved a little.
constexpr float kNearCopyReach = 48;

bool nearCopies(const Layout& a, const Layout& b) {
    if (a.objects.size() != b.objects.size()) return false;
    for (const auto& [kind, points] : a.objects) {
        auto other = b.objects.find(kind);
        if (other == b.objects.end() || other->second.size() != points.size()) return false;
        if (!matchWithin(points, other->second, kNearCopyReach)) return false;
    }
    return true;
}

TEST(ShippedLevelsTest, NearCopiesAreFoundByTheirMeasure) {
    Layout base{"base", {{{'d', 0}, {{100, 500}, {300, 600}}}, {{'b', 0}, {{320, 400}}}}, {}};
    Layout moved = base;
    moved.objects[{'d', 0}] = {{330, 590}, {90, 520}};  // swapped and shifted a little
    Layout far = base;
    far.objects[{'d', 0}] = {{100, 500}, {300, 700}};
    Layout otherKind = base;
    otherKind.objects[{'b', 2}] = otherKind.objects[{'b', 0}];
    otherKind.objects.erase({'b', 0});
    EXPECT_TRUE(nearCopies(base, moved));
    EXPECT_FALSE(nearCopies(base, far));
    EXPECT_FALSE(nearCopies(base, otherKind));
}

TEST(ShippedLevelsTest, NoLayoutIsAnotherWithObjectsMovedALittle) {
    std::vector<Layout> layouts = shippedLayouts();
    ASSERT_FALSE(layouts.empty());
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        for (std::size_t j = i + 1; j < layouts.size(); ++j) {
            EXPECT_FALSE(nearCopies(layouts[i], layouts[j])) << layouts[i].name << " and " << layouts[j].name;
        }
    }
}

// No body of a shipped level stands inside another where it was drawn,
// measured by the layout check's own rule, as the editor names it, with the
// built shape catalogue.
TEST(ShippedLevelsTest, NoLayoutHasBodiesInsideEachOther) {
    stage::FileUtils::setAssetRoot(kBuilt);
    Box2dShapeManager shapes;
    shapes.init();
    ASSERT_NE(shapes.getShape("bear"), nullptr) << "no shape catalogue in " << kBuilt;
    for (const Layout& layout : shippedLayouts()) {
        for (const LayoutProblem& overlap : overlapProblems(layout.elements, shapes)) {
            ADD_FAILURE() << layout.name << ": " << overlap.text;
        }
    }
    stage::FileUtils::setAssetRoot("");
}

struct Proof {
    std::string level;
    int score = 0;
    int stars = 0;
    std::string file;
};

std::vector<Proof> proofsOfWorld(int world) {
    std::vector<Proof> proofs;
    const std::regex header("# The best play found for level ([0-9]+-[0-9]+): ([0-9]+) points, ([0-9]) stars");
    for (int level = 1; level <= 20; ++level) {
        Proof proof;
        proof.level = std::to_string(world) + "-" + std::to_string(level);
        proof.file = kSource + "/level/proofs/" + proof.level + ".txt";
        std::ifstream in(proof.file);
        std::string first;
        std::getline(in, first);
        std::smatch found;
        if (std::regex_search(first, found, header) && found[1] == proof.level) {
            proof.score = std::stoi(found[2]);
            proof.stars = std::stoi(found[3]);
        }
        proofs.push_back(proof);
    }
    return proofs;
}

// The check the game made of the replayed play: its success, score, stars.
json checkOf(const Proof& proof) {
    TempDir dir;
    ProcessResult run = runProcess({ZAVRO_PROGRAM, "--headless", "--assets", kBuilt, "--level", proof.level,
                                    "--script", proof.file, "--seed", "1", "--today", "2026-01-01T10:00", "--store",
                                    dir.file("store.db"), "--events", "-"});
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        json event = json::parse(line, nullptr, false);
        if (event.is_object() && event.value("event", "") == "check") return event;
    }
    return {{"error", run.err}};
}

class ProvenWorld : public ::testing::TestWithParam<int> {};

TEST_P(ProvenWorld, EveryLevelsStoredPlayWinsItWithThreeStarsWhenTheGameReplaysIt) {
    std::vector<Proof> proofs = proofsOfWorld(GetParam());
    // A few replays at a time: the worlds run side by side too.
    constexpr std::size_t kAtOnce = 4;
    std::vector<json> checks(proofs.size());
    for (std::size_t first = 0; first < proofs.size(); first += kAtOnce) {
        std::vector<std::future<json>> running;
        for (std::size_t i = first; i < std::min(first + kAtOnce, proofs.size()); ++i) {
            running.push_back(std::async(std::launch::async, checkOf, proofs[i]));
        }
        for (std::size_t i = 0; i < running.size(); ++i) checks[first + i] = running[i].get();
    }
    for (std::size_t i = 0; i < proofs.size(); ++i) {
        const Proof& proof = proofs[i];
        SCOPED_TRACE(proof.level);
        const json& check = checks[i];
        if (!fs::exists(proof.file)) {
            ADD_FAILURE() << "no proof";
            continue;
        }
        EXPECT_EQ(proof.stars, 3) << "proven to fewer than three stars";
        EXPECT_EQ(check.value("success", false), true) << check.dump();
        EXPECT_EQ(check.value("score", -1), proof.score);
        EXPECT_EQ(check.value("stars", -1), proof.stars);
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, ProvenWorld, ::testing::Values(1, 2, 3, 4, 5));

}  // namespace
}  // namespace zavro::test
