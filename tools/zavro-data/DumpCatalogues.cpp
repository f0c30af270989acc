// Dumps of the data catalogues: strings, levels, items and story.
#include <memory>

#include "Dumpers.h"
#include "app/GameGlobal.h"
#include "data/GameItemManager.h"
#include "data/StoryManager.h"
#include "progress/GameLevelManager.h"

namespace zavro::tool {

namespace {

// Lets a unique_ptr end a manager through the class's static destroy, the counterpart of the
// create that made it, in place of a plain delete.
template <class Manager>
struct Destroy {
    void operator()(Manager* manager) const { Manager::destroy(manager); }
};
template <class Manager>
using Owned = std::unique_ptr<Manager, Destroy<Manager>>;

Json levelJson(const GameLevelData& level) {
    Json bullets = Json::array();
    // Each entry becomes a two-element array, since its first element is a number and not a key:
    // kind 3 with count 5 gives [3, 5].
    for (const auto& [kind, count] : level.getBullets()) bullets.push_back({static_cast<int>(kind), count});
    return {
        {"world", level.getWorldId()},
        {"level", level.getLevelId()},
        {"type", static_cast<int>(level.getLevelType())},
        {"gameTime", level.getGameTime()},
        {"referredXml", level.getReferredXml()},
        {"bullets", bullets},
        {"bronze", level.getBronzeScore()},
        {"silver", level.getSilverScore()},
        {"gold", level.getGoldScore()},
        {"assistItems", level.getAssistItems()},
        {"energyDisabled", level.disenableEnergy()},
        {"defaultBullet", static_cast<int>(level.getDefaultBulletType())},
        {"hasBulletTutorial", level.hasBulletTutorial()},
        {"bulletTutorialType", level.getBulletTutorialType()},
        {"hasDevilBlockTutorial", level.hasDevilBlockTutorial()},
        {"devilBlockTutorialResource", level.devilBlockTutorialResource()},
    };
}

Json storyLineJson(const StoryData& line) {
    return {{"left", line.getLeftNpc()},
            {"right", line.getRightNpc()},
            {"talking", line.getTalkingNpc()},
            {"content", line.getContent()}};
}

}  // namespace

Json dumpStrings(const std::string& file) {
    Json table = Json::object();
    for (const auto& [key, value] : GameGlobal::readStringTable(file)) table[key] = value;
    return table;
}

Json dumpLevels(const std::string& file) {
    // The manager is released on return, after its values have been copied into the JSON; nothing
    // in the result refers back to it.
    Owned<GameLevelManager> levels(GameLevelManager::create());
    levels->parseLevelsProperty(file);
    Json result = Json::array();
    // The map key is left out of the output, because levelJson takes the world and level numbers
    // from the record itself.
    for (const auto& entry : levels->getAllLevels()) result.push_back(levelJson(*entry.second));
    return result;
}

Json dumpItems(const std::string& file) {
    Owned<GameItemManager> items(GameItemManager::create());
    items->parseItemsData(file);
    Json result = Json::array();
    // The order is that of the manager's container, and the id printed is the item's own, not the
    // key it is filed under.
    for (const auto& [id, item] : items->getAllItems()) {
        result.push_back({{"id", item->getObjectId()}, {"description", item->getDescription()}});
    }
    return result;
}

Json dumpStory(const std::string& file) {
    Owned<StoryManager> story(StoryManager::create());
    story->parseStoryData(file);
    Json result = Json::array();
    for (const auto& [key, lines] : story->getAllStories()) {
        // The first line speaks for the whole dialog, so this relies on two things: each group
        // holds at least one line, and the lines of a group share their world and level.
        Json dialog = {{"world", lines.front()->getWorld()}, {"level", lines.front()->getLevel()}};
        // Creates the empty array and binds a reference to it inside dialog. Adding another key to
        // dialog while content is in use could move the array and leave the reference dangling.
        Json& content = dialog["lines"] = Json::array();
        for (const auto& line : lines) content.push_back(storyLineJson(*line));
        // Copies dialog, so it has to come after the loop; lines added later would be missing from
        // the result.
        result.push_back(dialog);
    }
    return result;
}

}  // namespace zavro::tool
