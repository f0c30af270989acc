/*
 * Draws one icon and one digit label for each entry of itemArray, taking the number from
 * AccountManager at the moment a label is made. The slot index ties itemArray, icons_ and counts_
 * together once init has run. A shown number changes only when refreshItemCount is called.
 */
#include "shop/BagPanel.h"

#include "engine/armature/ArmatureDataManager.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/particles/ParticleSystem.h"
#include "engine/ui/text/LabelAtlas.h"
#include "services/AccountManager.h"
#include "shop/ShopTexts.h"

namespace zavro {

namespace {

// The slots come out at x -100, -27 and 46, measured from the panel's own origin.
constexpr float kSlotStep = 73;
constexpr float kFirstSlotX = -100;
constexpr float kIconScale = 0.9f;
constexpr stage::Vec2 kCountOffset{25, -25};

stage::LabelAtlas* makeCountLabel(int itemId, const stage::Vec2& position) {
    const std::int64_t count = AccountManager::sharedInstance()->getItemCount(itemId);
    stage::LabelAtlas* label = stage::LabelAtlas::create(std::to_string(count), kDigitFont16x23, 16, 23, '/');
    label->setPosition(position);
    return label;
}

}  // namespace

BagPanel* BagPanel::create() { return stage::createAutoreleased<BagPanel>(); }

BagPanel::~BagPanel() { stage::ArmatureDataManager::getInstance().removeArmatureFileInfo(kArmatureFile); }

bool BagPanel::init() {
    if (!Node::init()) return false;
    stage::ArmatureDataManager::getInstance().addArmatureFileInfo(kArmatureFile);
    background_ = stage::Sprite::create(kBackgroundPicture);
    addChild(background_);
    for (std::size_t slot = 0; slot < itemArray.size(); ++slot) {
        stage::Sprite* icon = stage::Sprite::create(itemPicture(itemArray[slot]));
        icon->setPosition(kSlotStep * static_cast<float>(slot) + kFirstSlotX, 0);
        icon->setScale(kIconScale);
        addChild(icon);
        icons_[slot] = icon;
        counts_[slot] = makeCountLabel(itemArray[slot], icon->getPosition() + kCountOffset);
        addChild(counts_[slot]);
    }
    return true;
}

void BagPanel::refreshItemCount() {
    for (std::size_t slot = 0; slot < itemArray.size(); ++slot) {
        // The new label takes over the old one's place, so the position is read before
        // removeChild, which may free the old label.
        stage::LabelAtlas* fresh = makeCountLabel(itemArray[slot], counts_[slot]->getPosition());
        removeChild(counts_[slot]);
        counts_[slot] = fresh;
        addChild(fresh);
    }
}

// Item 10003 gives 1 and 10002 gives -1; callers must test for -1 before casting to an unsigned
// index.
int BagPanel::slotOf(int itemId) {
    for (std::size_t slot = 0; slot < itemArray.size(); ++slot) {
        if (itemArray[slot] == itemId) return static_cast<int>(slot);
    }
    return -1;
}

void BagPanel::showAddEffect(int itemId) {
    const int slot = slotOf(itemId);
    if (slot < 0) return;
    stage::ParticleSystem* sparkle = stage::ParticleSystem::create(kAddEffectFile);
    sparkle->setTextureFile(kAddEffectTexture);
    // A finished sparkle leaves the panel by itself; otherwise each call would add one more
    // lasting child.
    sparkle->setAutoRemoveOnFinish(true);
    sparkle->setPosition(icons_[static_cast<std::size_t>(slot)]->getPosition());
    addChild(sparkle);
}

stage::Vec2 BagPanel::getItemIconPosition(int itemId) const {
    const int slot = slotOf(itemId);
    if (slot < 0) return {0, 0};
    // The icons are children of the panel, so their positions are in its space and the panel does
    // the conversion.
    return convertToWorldSpace(icons_[static_cast<std::size_t>(slot)]->getPosition());
}

// Null outside slots 0 to 2. The pointer must not be kept across refreshItemCount, which replaces
// the labels.
stage::LabelAtlas* BagPanel::getCountLabel(int slot) const {
    return slot >= 0 && slot < static_cast<int>(counts_.size()) ? counts_[static_cast<std::size_t>(slot)] : nullptr;
}

stage::Sprite* BagPanel::getItemIcon(int slot) const {
    return slot >= 0 && slot < static_cast<int>(icons_.size()) ? icons_[static_cast<std::size_t>(slot)] : nullptr;
}

}  // namespace zavro
