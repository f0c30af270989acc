#pragma once
// ResourceManager: registers the armature files a battle needs with the
// engine's armature data manager: the common battle files, then one file per
// kind of devil in the level, found by reading the level's layout file, whose
// parsed document goes to the game manager for the physics controller. A
// full load registers them all at once, or one after another, each decoded
// on the engine's loader thread and completed on the main thread, ending
// with the game's callback. A level without a catalogue record or layout file
// loads only the common files. Main thread only; one chain at a time.
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"

namespace tinyxml2 {
class XMLDocument;
}

namespace zavro {

class GameLevelData;

class ResourceManager : public stage::Ref {
public:
    // A loader with its one reference, owned by the game manager; destroy
    // gives that reference back and ignores null. A registration still under
    // way when the loader is destroyed ends the chain without a call.
    static ResourceManager* create();
    static void destroy(ResourceManager* loader);

    // `callback` of `target` is called only in asynchronous mode, once, after
    // the last file of the list has been registered; without a target there
    // is no call.
    template <class T>
    void loadAllGameResources(bool async, int world, int level, T* target,
                              void (std::type_identity_t<T>::*callback)()) {
        std::function<void()> call;
        if (target && callback) call = [target, callback] { (target->*callback)(); };
        loadAllGameResources(async, world, level, std::move(call));
    }
    void loadAllGameResources(bool async, int world, int level, std::function<void()> gameCallback);
    // Swaps the devil files for another level; the common files stay.
    void loadNewLevelGameResources(int world, int level);
    // Unregisters every file of the list made by the last full load.
    void unloadAllGameResources();

    // Fills `devils` with the devil names of the stored level's layout and
    // hands the parsed document to the game manager.
    void analyseLevelResource(std::set<std::string>& devils);
    // The names of the devil animations a layout's devils play, and of the
    // effects that their kinds add.
    static std::set<std::string> devilsOfLayout(const tinyxml2::XMLDocument& document);
    // Whether a play of the level can end: its layout reads and holds at
    // least one devil that counts to the devils to kill.
    static bool hasPlayableLayout(const GameLevelData& record);
    static std::string getDevilArmatureFile(const std::string& name);
    // "level/" + the record's referred xml (its first 29 characters) + ".en".
    static std::string layoutFileOf(const GameLevelData& record);

    void loadOneGameResourceAsync();
    void oneGameResourceLoaded();

    // The files of the last full load, in registration order.
    const std::vector<std::string>& getResourceList() const { return resourceList_; }
    const std::set<std::string>& getDevilSet() const { return devilSet_; }
    // The battle files every resource list starts with.
    static const std::vector<std::string>& commonBattleFiles();

private:
    ResourceManager() = default;

    std::function<void()> gameCallback_;
    int nextIndex_ = 0;
    int world_ = 0;
    int level_ = 0;
    int total_ = 0;
    std::vector<std::string> resourceList_;
    std::set<std::string> devilSet_;
    bool destroyed_ = false;
};

}  // namespace zavro
