/*
 * Groups the dialog lines by level, appending each to its level's vector as it is read. Storing
 * and looking up share dialogKey, so the packing can change in one place. A vector comes into
 * being together with its first line.
 */
#include "data/StoryManager.h"

#include "data/DataFile.h"

namespace zavro {

namespace {
// Computed unsigned so that any file value shifts without overflow.
int dialogKey(int world, int level) {
    // World 2, level 5 gives 2 * 1024 + 5 = 2053. Keys are distinct for levels 0 to 1023.
    return static_cast<int>(static_cast<unsigned>(world) << 10 | static_cast<unsigned>(level));
}
}  // namespace

StoryManager* StoryManager::create() {
    auto* manager = new StoryManager();
    manager->parseStoryData();
    return manager;
}

void StoryManager::destroy(StoryManager* manager) { delete manager; }

void StoryManager::parseStoryData() { parseStoryData(kStoryFile); }

void StoryManager::parseStoryData(const std::string& file) {
    // Frees the old lines, so pointers from getStoryData do not outlive a reload.
    stories_.clear();
    auto document = readDataDocument(file);
    forEachRecord(document.get(), [this](const tinyxml2::XMLElement* item) {
        auto line = StoryData::createWithXMLItem(item);
        stories_[dialogKey(line->getWorld(), line->getLevel())].push_back(std::move(line));
    });
}

const StoryManager::StoryLines* StoryManager::getStoryData(int world, int level) const {
    auto found = stories_.find(dialogKey(world, level));
    return found == stories_.end() ? nullptr : &found->second;
}

}  // namespace zavro
