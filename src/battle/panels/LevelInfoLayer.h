#pragma once
// LevelInfoLayer: the panel shown before a level is played, from
// "panelkit/LevelInfoUI/jinruguanka_1/jinruguanka_1.json". It shows the
// level's kind, its stars, its sticker (owned with three stars, else the
// locked one) and the score to beat, offers up to three of the level's
// assist items in ItemButtonWrapper slots, and starts the play. Play is
// enabled once the entrance action "Animation0" ends. Chosen items are spent
// through the account before the listener hears the play; they are then the
// game manager's purchased items. A missing item opens the pop-up shop for
// it, and buying it there chooses it. Without a listener, play and exit
// remove the panel. While visible it claims every touch.
#include <array>
#include <string>
#include <vector>

#include "battle/panels/ItemButtonListener.h"
#include "battle/panels/ItemButtonWrapper.h"
#include "battle/panels/LevelInfoLayerListener.h"
#include "engine/base/RefPtr.h"
#include "engine/events/TouchHandler.h"
#include "engine/ui/widgets/LayoutAction.h"
#include "engine/ui/widgets/Widget.h"
#include "services/ItemMap.h"
#include "shop/BaseUseItemLayer.h"
#include "shop/PopupShopLayerListener.h"

namespace stage {
class LabelAtlas;
namespace ui {
class Button;
class ImageView;
class TouchGroup;
}  // namespace ui
}  // namespace stage

namespace zavro {

class FuzzyProgressLayer;
class GameLevelData;

class LevelInfoLayer : public BaseUseItemLayer,
                       public ItemButtonListener,
                       public PopupShopLayerListener,
                       public stage::TouchHandler {
public:
    static constexpr const char* kLayoutFile = "panelkit/LevelInfoUI/jinruguanka_1/jinruguanka_1.json";
    static constexpr int kItemSlots = 3;
    static constexpr const char* kTimeIcon = "GameImages/level_ui/level_time_icon.png";
    static constexpr const char* kNormalIcon = "GameImages/level_ui/level_normal_icon.png";
    static constexpr const char* kGrayStar = "GameImages/public/star_gray.png";
    static constexpr const char* kPlayPicture = "panelkit/LevelInfoUI/jinruguanka_1/1 (2).png";
    static constexpr const char* kPlayOffPicture = "panelkit/LevelInfoUI/jinruguanka_1/1 (1).png";
    static constexpr std::array<const char*, 4> kCrownPictures = {
        "panelkit/LevelInfoUI/jinruguanka_1/jinru2.2/ssd (2).png", "panelkit/LevelInfoUI/jinruguanka_1/jinru2.2/ssd (3).png",
        "panelkit/LevelInfoUI/jinruguanka_1/jinru2.2/ssd (4).png", "panelkit/LevelInfoUI/jinruguanka_1/huangguan.png"};

    // Null when the level is unknown.
    static LevelInfoLayer* create(int world, int level);
    ~LevelInfoLayer() override;
    bool init() override { return init(1, 1); }
    bool init(int world, int level);

    void registerListener(LevelInfoLayerListener* listener) { listener_ = listener; }
    void unregisterListener() { listener_ = nullptr; }

    // The score to beat: the stored best with three stars, else the
    // threshold of the next star.
    static int getTargetScore(int world, int level);

    void setEnablePlayButton(bool enable);
    void showHintArrowOnPlayButton();
    void showHintArrowOnItem(int index);
    void hideHintArrow();
    void showProgressLayer();
    void dismissProgressLayer();

    // BaseUseItemLayer
    void onUseItemSucceed(const ItemMap& items) override;
    void onUseItemFailed(int code, const std::string& message) override;
    void onItemAmountChanged() override;
    // ItemButtonListener
    void onItemClickNeedBuy(int itemId) override;
    void onItemSelected(bool selected) override;
    // PopupShopLayerListener
    void onBuyItemSucceed(int itemId) override;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(stage::Touch&) override { return isVisible(); }

    // What the battle layer, the level select and the tests look at.
    int getWorld() const { return world_; }
    int getLevel() const { return level_; }
    stage::ui::TouchGroup* getTouchGroup() const { return uiGroup_; }
    stage::ui::Button* getPlayButton() const { return playButton_; }
    stage::ui::ImageView* getPasterImage() const { return pasterImage_; }
    stage::LabelAtlas* getTargetScoreLabel() const { return targetLabel_; }
    stage::LabelAtlas* getLevelNumberLabel() const { return levelNumberLabel_; }
    ItemButtonWrapper* getItemButton(int index) const;
    FuzzyProgressLayer* getProgressLayer() const { return progressLayer_; }
    bool isFirstPlayTutorial() const { return firstPlayTutorial_; }

private:
    void loadLayout();
    void showLevelNumber();
    void showLevelKind();
    void showTargetScore();
    void showStars();
    void showPaster();
    void makeItemButtons();
    bool ownsEntrance() const;
    void stopEntrance();
    void onAnimationFinished();
    bool anyItemChosen() const;
    void onPlaySelected();
    void onExitSelected();
    void onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type);
    // The listener hears the play; without one the panel goes.
    void reportPlay();
    void showArrowAt(stage::ui::Widget* target);

    LevelInfoLayerListener* listener_ = nullptr;
    stage::ui::TouchGroup* uiGroup_ = nullptr;  // a child
    stage::ui::Widget* layout_ = nullptr;       // null when the file is missing
    stage::ui::ImageView* pasterImage_ = nullptr;
    stage::ui::Button* playButton_ = nullptr;
    stage::LabelAtlas* targetLabel_ = nullptr;
    stage::LabelAtlas* levelNumberLabel_ = nullptr;  // on the card
    stage::RefPtr<stage::ui::LayoutAction> entranceAction_;
    std::vector<stage::RefPtr<ItemButtonWrapper>> itemButtons_;
    const GameLevelData* levelData_ = nullptr;
    FuzzyProgressLayer* progressLayer_ = nullptr;  // a child while shown
    bool firstPlayTutorial_ = false;
    bool showsArrow_ = false;  // the shared hint arrow may be on this panel
    int world_ = 1;
    int level_ = 1;
};

}  // namespace zavro
