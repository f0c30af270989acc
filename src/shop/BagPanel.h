#pragma once
// BagPanel: the strip over the shop that shows the counts of the three
// battle items (10001, 10003, 10005) in the player's bag. While a panel
// exists the sparkle armature file "armature/goumai/xinglizi/xinglizi.ExportJson"
// is registered with the armature data store.
#include <array>
#include <cstdint>

#include "engine/scene/Node.h"

namespace stage {
class LabelAtlas;
class Sprite;
}  // namespace stage

namespace zavro {

class BagPanel : public stage::Node {
public:
    static constexpr std::array<int, 3> itemArray{10001, 10003, 10005};
    static constexpr const char* kBackgroundPicture = "armature/goumai/1.png";
    static constexpr const char* kArmatureFile = "armature/goumai/xinglizi/xinglizi.ExportJson";
    static constexpr const char* kAddEffectFile = "armature/goumai/xinglizi/1/1.plist";
    static constexpr const char* kAddEffectTexture = "armature/goumai/xinglizi/1/xingji.png";

    static BagPanel* create();
    ~BagPanel() override;
    bool init() override;

    // Shows the bag's current counts.
    void refreshItemCount();
    // The sparkle at the item's icon; nothing for an item without a slot.
    void showAddEffect(int itemId);
    // World position of the item's icon; (0, 0) for an item without a slot.
    stage::Vec2 getItemIconPosition(int itemId) const;

    stage::LabelAtlas* getCountLabel(int slot) const;
    stage::Sprite* getItemIcon(int slot) const;

private:
    static int slotOf(int itemId);

    stage::Sprite* background_ = nullptr;
    std::array<stage::Sprite*, 3> icons_{};
    std::array<stage::LabelAtlas*, 3> counts_{};
};

}  // namespace zavro
