/*
 * Registers the armature files a level's devils need before the play and turns the misses recorded
 * during it into warning lines. Both steps derive the figure names from the same layout objects,
 * while the picture and armature results come from shared singletons, so missingAssets has to run
 * after the play and before those caches are emptied.
 */
#include "LevelAssets.h"

#include <set>

#include "data/Box2dShapeManager.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/sprites/PictureCache.h"

namespace zavro::sim {

namespace {

constexpr int kSpikedDevil = 4;

// The set drops repeats, so ten devils with one figure cause one registration and at most one
// shape warning, and it hands the names out in sorted order.
std::set<std::string> devilFigures(const std::vector<LayoutObject>& objects) {
    std::set<std::string> figures;
    for (const LayoutObject& object : objects) {
        if (const auto* devil = std::get_if<DevilElement>(&object)) figures.insert(devil->collideName);
    }
    return figures;
}

bool hasSpikedDevil(const std::vector<LayoutObject>& objects) {
    for (const LayoutObject& object : objects) {
        const auto* devil = std::get_if<DevilElement>(&object);
        if (devil && devil->isYing == kSpikedDevil) return true;
    }
    return false;
}

std::string armatureFile(const std::string& name) {
    return "armature/devil_effect/" + name + "/" + name + ".ExportJson";
}

}  // namespace

void registerDevilArmatures(const std::vector<LayoutObject>& objects) {
    std::set<std::string> names = devilFigures(objects);
    // Added to the same set, so armature/devil_effect/sting/sting.ExportJson is registered once
    // however many spiked devils there are.
    if (hasSpikedDevil(objects)) names.insert("sting");
    stage::ArmatureDataManager& armatures = stage::ArmatureDataManager::getInstance();
    for (const std::string& name : names) armatures.addArmatureFileInfo(armatureFile(name));
}

std::vector<std::string> missingAssets(const std::vector<LayoutObject>& objects) {
    std::vector<std::string> lines;
    for (const std::string& picture : stage::PictureCache::getInstance().missingPictures()) {
        lines.push_back("missing picture " + picture);
    }
    // The spikes' "sting" is added in registerDevilArmatures, not in devilFigures, so spiked
    // devils cause no shape lookup for it here.
    for (const std::string& figure : devilFigures(objects)) {
        if (!Box2dShapeManager::sharedInstance()->getShape(figure)) {
            lines.push_back("no shape for the figure '" + figure + "'");
        }
    }
    const stage::ArmatureDataManager& armatures = stage::ArmatureDataManager::getInstance();
    for (const std::string& file : armatures.unreadableFiles()) {
        lines.push_back("unreadable armature file " + file);
    }
    for (const std::string& name : armatures.undefinedArmatures()) {
        lines.push_back("no armature named '" + name + "'");
    }
    return lines;
}

}  // namespace zavro::sim
