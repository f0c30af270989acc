#pragma once
// StoryManager: the story dialogs of the story file, the lines of each level
// in file order (a level's lines need not be adjacent in the file), under
// the dialog key world << 10 | level.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/StoryData.h"

namespace zavro {

class StoryManager {
public:
    using StoryLines = std::vector<std::unique_ptr<StoryData>>;
    using StoryMap = std::map<int, StoryLines>;
    static constexpr char kStoryFile[] = "xml_data/TutorialDialog.xml.en";

    // Loads the story file at once.
    static StoryManager* create();
    // Null is ignored.
    static void destroy(StoryManager* manager);
    virtual ~StoryManager() = default;

    // Empties the catalogue and loads the story file again.
    void parseStoryData();
    // The catalogue becomes the lines of the given data file; empty when it
    // is missing or does not parse.
    void parseStoryData(const std::string& file);

    // Null when the level has no line (never an empty vector).
    const StoryLines* getStoryData(int world, int level) const;
    const StoryMap& getAllStories() const { return stories_; }

protected:
    StoryManager() = default;

private:
    StoryMap stories_;
};

}  // namespace zavro
