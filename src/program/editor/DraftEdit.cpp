/*
 * Builds the AddObject values for a new devil or block, with the position written by numberText;
 * nothing is checked here, and `at` stays empty so that the object goes to the end of the list.
 */
#include "program/editor/DraftEdit.h"

#include "program/editor/DraftAttributes.h"

namespace zavro::editor {

namespace {
// The range the shipped bombs use.
constexpr const char* kBombRange = "100";
// The same number as "2 bomb" in the blockType row of the block attributes.
constexpr int kBombKind = 2;
}  // namespace

AddObject newDevil(const std::string& figure, int kind, stage::Vec2 at) {
    return {DraftObjectKind::Devil,
            {{"px", numberText(at.x)}, {"py", numberText(at.y)}, {"collideName", figure}, {"isYing", std::to_string(kind)}},
            std::nullopt};
}

AddObject newBlock(const std::string& picture, int kind, stage::Vec2 at) {
    AddObject add{DraftObjectKind::Block,
                  {{"blockName", picture}, {"px", numberText(at.x)}, {"py", numberText(at.y)}, {"blockType", std::to_string(kind)}},
                  std::nullopt};
    if (kind == kBombKind) add.attributes.emplace_back("blockExplodeRange", kBombRange);
    return add;
}

}  // namespace zavro::editor
