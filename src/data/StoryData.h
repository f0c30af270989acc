#pragma once
// StoryData: one speech line of a level's story dialog: the level it belongs
// to (world 1, level 1 when absent), the characters shown on the left and
// right and the one speaking (-1: none) and the UTF-8 text.
#include <memory>
#include <string>

#include <tinyxml2.h>

namespace zavro {

class StoryData {
public:
    // Null for a null element.
    static std::unique_ptr<StoryData> createWithXMLItem(const tinyxml2::XMLElement* item);
    virtual ~StoryData() = default;

    int getWorld() const { return world_; }
    int getLevel() const { return level_; }
    int getLeftNpc() const { return leftNpc_; }
    int getRightNpc() const { return rightNpc_; }
    int getTalkingNpc() const { return talkingNpc_; }
    const std::string& getContent() const { return content_; }

private:
    StoryData() = default;

    int world_ = 1;
    int level_ = 1;
    int leftNpc_ = -1;
    int rightNpc_ = -1;
    int talkingNpc_ = -1;
    std::string content_;
};

}  // namespace zavro
