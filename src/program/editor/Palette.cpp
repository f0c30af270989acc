/*
 * Builds the tiles and chips once, in init, and afterwards only changes which of them look
 * selected. Each button's action ends in choose or chooseKind, which alter the choice or the two
 * kind numbers and then call refresh. refresh works out the highlights and kind labels afresh from
 * that state, finding its targets by name, so the names built in addSection and in refresh must
 * agree. placement and choiceText read the same state and leave it alone.
 */
#include "program/editor/Palette.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "app/ResourceManager.h"
#include "data/Box2dShapeManager.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/Sprite.h"
#include "physics/Box2dBlock.h"
#include "program/editor/EditorButton.h"
#include "program/editor/EditorLook.h"

namespace zavro::editor {

namespace {

// Column and chip offsets count from kLeft. The first tile's centre is at 8 + 50 = 58 and the
// fourth's at 58 + 3 * 68 = 262, so the tiles end at 295; a step of 68 leaves a gap of 2 between
// them.
constexpr float kLeft = 8;
constexpr int kColumns = 4;
constexpr float kTileWidth = 66;
constexpr float kTileHeight = 66;
constexpr float kTileStep = 68;
constexpr float kFirstColumn = 50;
constexpr float kIconWidth = 50;
constexpr float kIconHeight = 38;
constexpr float kChipWidth = 34;
constexpr float kChipStep = 37;
constexpr float kFirstChip = 41;
// Both name tables and both chip rows have this length; a new kind needs a name in each table and
// room for another chip.
constexpr int kKinds = 7;

// The devils have room for two rows of tiles: their kind label then lies at 662, above the blocks'
// title at 628. A third row would push it down to 594, in among the blocks.
constexpr float kDevilsTop = 852;
constexpr float kBlocksTop = 628;

// The index is the kind number, so the order matters. The same number means different things in
// the two tables: 2 is armoured for a devil and a bomb for a block.
const char* const kDevilKinds[kKinds] = {"plain", "phantom", "armoured", "one-sided", "spiked", "ink", "speed-up"};
const char* const kBlockKinds[kKinds] = {"wall", "deadly", "bomb", "sprint", "collectible", "time bonus",
                                         "time penalty"};

// The kind each figure and picture has in the shipped levels.
const std::map<std::string, int> kUsualKind = {
    {"imp", 0},    {"ghost", 1},       {"bear", 2},         {"crab", 3},         {"spiky", 4},
    {"inky", 5},   {"pebble", 6},      {"spikes", 1},       {"bomb", 2},         {"sprint", 3},
    {"star", 4},   {"clock_plus", 5},  {"clock_minus", 6},
};

// Figures and block pictures share the one map, so a name in both would get the same number. A
// name it lacks, such as "wall_short_glass", gets 0: plain for a devil, wall for a block.
int usualKind(const std::string& name) {
    auto found = kUsualKind.find(name);
    return found == kUsualKind.end() ? 0 : found->second;
}

// Sorted by the usual kind, then by name.
void sortByKind(std::vector<std::string>& names) {
    // For example bear, ghost, crab, imp become imp (0), ghost (1), bear (2), crab (3).
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return usualKind(a) != usualKind(b) ? usualKind(a) < usualKind(b) : a < b;
    });
}

// "wall_short_glass" reads "short glass" on a tile.
std::string tileName(std::string name) {
    // Searching back from position 0 can match only at the start, so this is a prefix test and a
    // "wall_" further on is kept.
    if (name.rfind("wall_", 0) == 0) name = name.substr(5);
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

// The figure "imp" gives "armature/devil_effect/imp/imp.png"; a block's picture is left to
// Box2dBlock.
std::string iconOf(DraftObjectKind kind, const std::string& name) {
    if (kind == DraftObjectKind::Block) return Box2dBlock::pictureOf(name);
    return "armature/devil_effect/" + name + "/" + name + ".png";
}

// This word is part of the button names, for tiles and chips alike, so changing it breaks
// refresh's fixed chip and label names as well as scripts.
const char* sectionWord(DraftObjectKind kind) { return kind == DraftObjectKind::Devil ? "devil" : "block"; }

}  // namespace

Palette* Palette::create() { return stage::createAutoreleased<Palette>(); }

// The range check keeps a kind outside 0..6 from reading past the table; it shows as "?".
const char* Palette::devilKindName(int kind) { return kind >= 0 && kind < kKinds ? kDevilKinds[kind] : "?"; }
const char* Palette::blockKindName(int kind) { return kind >= 0 && kind < kKinds ? kBlockKinds[kind] : "?"; }

std::vector<std::string> Palette::figures() {
    std::vector<std::string> names;
    Box2dShapeManager* shapes = Box2dShapeManager::sharedInstance();
    shapes->init();
    for (const auto& [name, shape] : shapes->getShapes()) names.push_back(name);
    sortByKind(names);
    return names;
}

std::vector<std::string> Palette::blockPictures() {
    std::vector<std::string> names;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(stage::FileUtils::assetRoot()) / "GameImages" / "blocks";
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception, and the section simply has no tiles.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".png" && entry.is_regular_file(error)) names.push_back(entry.path().stem().string());
    }
    // A directory is listed in no particular order, so the sort also keeps the tiles in the same
    // places from run to run.
    sortByKind(names);
    return names;
}

bool Palette::init() {
    if (!stage::Node::init()) return false;
    addChild(sideCard("PALETTE", kLeft));
    addSection("DEVILS", kDevilsTop, DraftObjectKind::Devil, figures());
    addSection("BLOCKS", kBlocksTop, DraftObjectKind::Block, blockPictures());
    // Comes after both sections because the kind labels are created empty and the starting chips
    // unselected; this call fills them in.
    refresh();
    return true;
}

// Lays a section out downwards from `top`: title, rows of tiles, chips, then the kind label. What
// follows the tiles moves down with the number of rows.
void Palette::addSection(const std::string& title, float top, DraftObjectKind kind,
                         const std::vector<std::string>& names) {
    addChild(outlinedLabel(title, 18, {kLeft + 22, top}, kGold));
    const EditorButton::Look tile{kTilePicture, kTileSelectedPicture, {kTileWidth, kTileHeight}, 12};
    const float firstRow = top - 44;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        // Index 5 falls in column 5 % 4 = 1 and row 5 / 4 = 1, so its centre is at x = 8 + 50 + 68
        // = 126, one step below the first row.
        const stage::Vec2 centre{kLeft + kFirstColumn + kTileStep * static_cast<float>(i % kColumns),
                                 firstRow - kTileStep * static_cast<float>(i / kColumns)};
        // The action captures its own copy of the name, since the list it comes from is a
        // temporary in init and is gone before the first press.
        EditorButton* button = EditorButton::create(std::string("palette.") + sectionWord(kind) + "." + name, tile, "",
                                                    centre, [this, kind, name] { choose(kind, name); });
        stage::Sprite* icon = stage::Sprite::create(iconOf(kind, name));
        const stage::Size size = icon->getContentSize();
        // Shrinks the picture to fit 50 by 38 with its proportions kept, and never enlarges it:
        // 100 by 100 gives min(0.5, 0.38, 1) = 0.38. A picture with no size is skipped, as it
        // would divide by zero.
        if (size.width > 0 && size.height > 0) icon->setScale(std::min({kIconWidth / size.width, kIconHeight / size.height, 1.0f}));
        // In the tile's own coordinates, 8 above its middle, which leaves the foot free for the
        // name at height 11.
        icon->setPosition({kTileWidth / 2, kTileHeight / 2 + 8});
        button->addChild(icon, 1);
        button->titleLabel()->setString(tileName(name));
        button->titleLabel()->setPosition({kTileWidth / 2, 11});
        addChild(button);
        buttons_.push_back(button);
    }
    // Rounds up, so a part-filled row counts: 8 names make 2 rows, 9 make 3 and none make 0.
    const std::size_t rows = (names.size() + kColumns - 1) / kColumns;
    const float chipsY = firstRow - kTileStep * static_cast<float>(rows) + 16;
    const EditorButton::Look chip{kChipPicture, kChipSelectedPicture, {kChipWidth, 28}, 16};
    for (int k = 0; k < kKinds; ++k) {
        EditorButton* button =
            EditorButton::create(std::string("palette.") + sectionWord(kind) + "-kind." + std::to_string(k), chip,
                                 std::to_string(k), {kLeft + kFirstChip + kChipStep * static_cast<float>(k), chipsY},
                                 [this, kind, k] { chooseKind(kind, k); });
        addChild(button);
        buttons_.push_back(button);
    }
    stage::Label* kindLabel = outlinedLabel("", 14, {kLeft + 24, chipsY - 26}, kPale);
    // The same name as the chips but without a number, which is how refresh tells the label from
    // them.
    kindLabel->setName(std::string("palette.") + sectionWord(kind) + "-kind");
    addChild(kindLabel);
}

// The first button containing the point takes the press and the search ends there. False means the
// touch was not on a button, so the caller can use it for something else.
bool Palette::press(const stage::Vec2& world) {
    for (EditorButton* button : buttons_) {
        if (button->contains(world)) {
            button->press();
            return true;
        }
    }
    return false;
}

// A newly chosen tile overwrites the section's kind, so a chip has to be pressed after the tile:
// chip 4 and then the bear gives kind 2. Putting a tile down leaves the kind as it was.
void Palette::choose(DraftObjectKind kind, const std::string& name) {
    if (choice_ && choice_->kind == kind && choice_->name == name) {
        choice_.reset();
    } else {
        choice_ = Choice{kind, name};
        (kind == DraftObjectKind::Devil ? devilKind_ : blockKind_) = usualKind(name);
    }
    refresh();
}

// Changes the section's number alone: it needs no chosen tile and does not choose one.
void Palette::chooseKind(DraftObjectKind kind, int value) {
    (kind == DraftObjectKind::Devil ? devilKind_ : blockKind_) = value;
    refresh();
}

void Palette::clearChoice() {
    choice_.reset();
    refresh();
}

void Palette::refresh() {
    for (EditorButton* button : buttons_) {
        const std::string& name = button->getName();
        bool selected = false;
        // Both sections show a selected chip even when no tile is chosen, because the kind numbers
        // always have a value.
        if (name == "palette.devil-kind." + std::to_string(devilKind_)) selected = true;
        if (name == "palette.block-kind." + std::to_string(blockKind_)) selected = true;
        if (choice_ && name == std::string("palette.") + sectionWord(choice_->kind) + "." + choice_->name) selected = true;
        button->setSelected(selected);
    }
    if (auto* label = dynamic_cast<stage::Label*>(getChildByName("palette.devil-kind"))) {
        label->setString("kind " + std::to_string(devilKind_) + ": " + devilKindName(devilKind_));
    }
    if (auto* label = dynamic_cast<stage::Label*>(getChildByName("palette.block-kind"))) {
        label->setString("kind " + std::to_string(blockKind_) + ": " + blockKindName(blockKind_));
    }
}

// The choice stays in hand, so repeated calls place more of the same object until it is changed or
// cleared. Without a choice there is nothing to place.
std::optional<AddObject> Palette::placement(const stage::Vec2& file) const {
    if (!choice_) return std::nullopt;
    if (choice_->kind == DraftObjectKind::Devil) return newDevil(choice_->name, devilKind_, file);
    return newBlock(choice_->name, blockKind_, file);
}

std::string Palette::choiceText() const {
    if (!choice_) return "";
    if (choice_->kind == DraftObjectKind::Devil) {
        // Reads, for example, "bear (armoured): click the field to place it". Block names go
        // through tileName first, so they match their tiles.
        return choice_->name + " (" + devilKindName(devilKind_) + "): click the field to place it";
    }
    return tileName(choice_->name) + " (" + blockKindName(blockKind_) + "): click the field to place it";
}

}  // namespace zavro::editor
