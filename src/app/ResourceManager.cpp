/*
 * Works out which armature files a level needs and registers them with the engine. A full load
 * reads the level's layout for devil names, appends their files to the common list, and then
 * either registers the whole list in a loop or starts a chain in which each completed file
 * requests the next. The devil names of the current level are remembered, so that a change of
 * level can swap just those files. Reading the layout also leaves the parsed document with the
 * game manager, so it is not parsed a second time for the battle.
 */
#include "app/ResourceManager.h"

#include <algorithm>
#include <cstring>

#include "app/GameManager.h"
#include "data/DataFile.h"
#include "data/GameLevelData.h"
#include "progress/GameLevelManager.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "data/LevelLayout.h"

namespace zavro {

namespace {

// The level file name is formatted into a buffer that leaves room for 29
// characters of the record's name.
constexpr std::size_t kReferredXmlMaxLength = 29;

// Values of a devil's isYing field. This kind and the next bring extra effect animations, added in
// devilsOfLayout().
constexpr int kInkDevil = 5;
constexpr int kStingDevil = 4;
// Killing it quickens the cannon; it never counts to the devils to kill.
constexpr int kSpeedUpDevil = 6;

stage::ArmatureDataManager& armatures() { return stage::ArmatureDataManager::getInstance(); }

}  // namespace

// The list is built once and shared; loadAllGameResources() copies it before appending the devil
// files, so it stays the same for every level.
const std::vector<std::string>& ResourceManager::commonBattleFiles() {
    static const std::vector<std::string> files = {
        "armature/cannon/1.1/1.1.ExportJson",
        "armature/cannon/2A/2A.ExportJson",
        "armature/cannon/2B/2B.ExportJson",
        "armature/cannon/2C/2C.ExportJson",
        "armature/cannon/2D/2D.ExportJson",
        "armature/cannon/2E/2E.ExportJson",
        "armature/cannon/2F/2F.ExportJson",
        "armature/cannon/2G/2G.ExportJson",
        "armature/cannon/2H/2H.ExportJson",
        "armature/cannon/3/3.ExportJson",
        "armature/cannon/4/4.ExportJson",
        "armature/cannon/5/5.ExportJson",
        "armature/cannon/6/6.ExportJson",
        "armature/cannon/8/8.ExportJson",
        "armature/cannon/diaoluo/diaoluo.ExportJson",
        "armature/cannon/guang/guang.ExportJson",
        "armature/cannon/nengliangtishi/nengliangtishi.ExportJson",
        "armature/cannon/tishi/tishi.ExportJson",
        "armature/cannon/batteryghost/batteryghost.ExportJson",
        "armature/bullet_dead_effect/zidanxiaoshi.ExportJson",
        "armature/bullet_explode_effect/hua/hua.ExportJson",
        "armature/bullet_explode_effect/lvse/lvse.ExportJson",
        "armature/bullet_explode_effect/lvseda/lvseda.ExportJson",
        "armature/bullet_explode_effect/haiyu/haiyu.ExportJson",
        "armature/bullet_explode_effect/mifeng/mifeng.ExportJson",
        "armature/bullet_explode_effect/nainiu/nainiu.ExportJson",
        "armature/bullet_explode_effect/yinshen/yinshen.ExportJson",
        "armature/bullet_explode_effect/guiji/guiji.ExportJson",
        "armature/bullet_explode_effect/lianshe/lianshe.ExportJson",
        "armature/hit_wall/peng.ExportJson",
        "armature/daji/4/daji4/daji4.ExportJson",
        "armature/battle_evaluation/meishuzi.ExportJson",
        "armature/game_set/gameset.ExportJson",
        "armature/lianshe/liandian.ExportJson",
        "armature/xuanzhuanguang/xuanzhuanguang.ExportJson",
        "armature/pop_score/tan200.ExportJson",
        "armature/pop_score+/fenshu+.ExportJson",
        "armature/time_effect/shijian2/shijian2.0.ExportJson",
        "armature/speedup/ziyan/ziyan.ExportJson",
        "armature/speedup/ziyan2/ziyan2.ExportJson",
        "armature/level_drop/diaoluomianban.ExportJson",
        "armature/rotate_hint/fanzhuantishi.ExportJson",
    };
    return files;
}

ResourceManager* ResourceManager::create() { return new ResourceManager(); }

// A pending registration holds its own reference, so the loader may outlive this call. The flag
// and the cleared callback make that late completion do nothing. The release comes last because it
// may delete the loader.
void ResourceManager::destroy(ResourceManager* loader) {
    if (!loader) return;
    loader->destroyed_ = true;
    loader->gameCallback_ = nullptr;
    loader->release();
}

// The name serves as both folder and file: "sting" gives
// "armature/devil_effect/sting/sting.ExportJson".
std::string ResourceManager::getDevilArmatureFile(const std::string& name) {
    return "armature/devil_effect/" + name + "/" + name + ".ExportJson";
}

// A name of 35 characters loses its last 6, and a shorter one is kept whole. substr() counts
// bytes, so the limit is in bytes too.
std::string ResourceManager::layoutFileOf(const GameLevelData& record) {
    return "level/" + record.getReferredXml().substr(0, kReferredXmlMaxLength) + ".en";
}

// The set holds each name once, so ten devils sharing a name add one file. Its sorted order also
// fixes the order in which devil files are registered. A document without an object list gives an
// empty set.
std::set<std::string> ResourceManager::devilsOfLayout(const tinyxml2::XMLDocument& document) {
    std::set<std::string> devils;
    const tinyxml2::XMLElement* objects = findObjectList(&document);
    if (!objects) return devils;
    for (const tinyxml2::XMLElement* e = objects->FirstChildElement(); e; e = e->NextSiblingElement()) {
        // Other elements of the list are skipped; only "collide" elements are read as devils.
        if (std::strcmp(e->Name(), "collide") != 0) continue;
        DevilElement devil = readDevilElement(*e);
        // A devil without a name has no animation to load.
        if (!devil.collideName.empty()) devils.insert(devil.collideName);
        // The effect animations that these two kinds of devil use.
        if (devil.isYing == kInkDevil && !devils.count("penmo0")) devils.insert({"penmo0", "penmo1", "penmo2"});
        if (devil.isYing == kStingDevil && !devils.count("sting")) devils.insert("sting");
    }
    return devils;
}

// A missing file or an unreadable object list gives false. So does a layout whose devils all have
// isYing 6; one more devil with isYing 4 makes it true.
bool ResourceManager::hasPlayableLayout(const GameLevelData& record) {
    const std::string file = layoutFileOf(record);
    if (!stage::FileUtils::isFileExist(file)) return false;
    std::unique_ptr<tinyxml2::XMLDocument> document = readDataDocument(file);
    std::optional<std::vector<LayoutObject>> objects = readLayoutObjects(document.get());
    if (!objects) return false;
    return std::any_of(objects->begin(), objects->end(), [](const LayoutObject& object) {
        const auto* devil = std::get_if<DevilElement>(&object);
        return devil && devil->isYing != kSpeedUpDevil;
    });
}

// Uses world_ and level_, which callers set beforehand. Without a record or a file it returns
// early, leaving both `devils` and the game manager's document as they were, so the loaders pass
// in an empty set.
void ResourceManager::analyseLevelResource(std::set<std::string>& devils) {
    const GameLevelData* record = GameManager::sharedManager()->getGameLevelManager()->getLevelData(world_, level_);
    if (!record) return;
    const std::string file = layoutFileOf(*record);
    if (!stage::FileUtils::isFileExist(file)) return;
    std::unique_ptr<tinyxml2::XMLDocument> document = readDataDocument(file);
    // The names are taken before the document is moved away on the next line. A null document is
    // handed over as well, which clears the one the game manager held.
    if (document) devils = devilsOfLayout(*document);
    GameManager::sharedManager()->setCurrentLevelXMLDoc(std::move(document));
}

void ResourceManager::loadAllGameResources(bool async, int world, int level,
                                           std::function<void()> gameCallback) {
    world_ = world;
    level_ = level;
    gameCallback_ = std::move(gameCallback);
    nextIndex_ = 0;

    std::set<std::string> devils;
    analyseLevelResource(devils);

    resourceList_ = commonBattleFiles();
    for (const std::string& name : devils) resourceList_.push_back(getDevilArmatureFile(name));
    // The 42 common files and, say, 3 devil names make 45, so nextIndex_ runs from 0 to 44 during
    // the chain.
    total_ = static_cast<int>(resourceList_.size());
    // Kept so that loadNewLevelGameResources() knows which devil files to remove. It is moved only
    // after the loop above has read the names.
    devilSet_ = std::move(devils);

    if (async) {
        loadOneGameResourceAsync();
        return;
    }
    // The synchronous way ends here, with every file requested in list order and the callback not
    // called.
    for (const std::string& file : resourceList_) armatures().addArmatureFileInfo(file);
}

void ResourceManager::loadOneGameResourceAsync() {
    // Guards the list access below: nothing is requested when the list is empty or already
    // finished.
    if (nextIndex_ < 0 || nextIndex_ >= total_) return;
    // The pending call keeps the loader alive until the engine makes it.
    stage::RefPtr<ResourceManager> self(this);
    armatures().addArmatureFileInfoAsync(resourceList_[nextIndex_], [self] { self->oneGameResourceLoaded(); });
}

// Completion step of the chain. The reference held by the pending call makes reading destroyed_
// valid even after destroy().
void ResourceManager::oneGameResourceLoaded() {
    if (destroyed_) return;
    ++nextIndex_;
    // With 45 files, the first 44 completions request the next file; the 45th brings nextIndex_ to
    // 45 and goes on to the callback.
    if (nextIndex_ != total_) {
        loadOneGameResourceAsync();
        return;
    }
    // Taken out first: the callback may start the next load.
    std::function<void()> call = std::move(gameCallback_);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    // This has to come before the call, or it would wipe a callback set by a load started inside
    // it.
    gameCallback_ = nullptr;
    if (call) call();
}

void ResourceManager::loadNewLevelGameResources(int world, int level) {
    // Set first, because analyseLevelResource() looks the level up by these two fields.
    world_ = world;
    level_ = level;
    std::set<std::string> devils;
    analyseLevelResource(devils);
    // The old files go before the new ones come. A devil found in both levels is removed and
    // registered again; in the reverse order its fresh registration would be removed.
    for (const std::string& name : devilSet_) armatures().removeArmatureFileInfo(getDevilArmatureFile(name));
    for (const std::string& name : devils) armatures().addArmatureFileInfo(getDevilArmatureFile(name));
    devilSet_ = std::move(devils);
}

void ResourceManager::unloadAllGameResources() {
    // Before any full load total_ is 0 and nothing happens. The list itself is kept, so
    // getResourceList() still returns it afterwards.
    for (int i = 0; i < total_ && i < static_cast<int>(resourceList_.size()); ++i) {
        armatures().removeArmatureFileInfo(resourceList_[i]);
    }
}

}  // namespace zavro
