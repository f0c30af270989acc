/*
 * Builds one dialog line from an XML element; an absent attribute keeps the member's initial
 * value, so the defaults are set only in the class definition.
 */
#include "data/StoryData.h"

#include "data/RecordAttributes.h"

namespace zavro {

std::unique_ptr<StoryData> StoryData::createWithXMLItem(const tinyxml2::XMLElement* item) {
    if (!item) return nullptr;
    // The constructor is private, which std::make_unique could not call.
    std::unique_ptr<StoryData> line(new StoryData());
    line->world_ = intAttribute(item, "world").value_or(line->world_);
    line->level_ = intAttribute(item, "level").value_or(line->level_);
    line->leftNpc_ = intAttribute(item, "leftNpc").value_or(line->leftNpc_);
    line->rightNpc_ = intAttribute(item, "rightNpc").value_or(line->rightNpc_);
    line->talkingNpc_ = intAttribute(item, "talkingNpc").value_or(line->talkingNpc_);
    if (const char* content = item->Attribute("content")) line->content_ = content;
    return line;
}

}  // namespace zavro
