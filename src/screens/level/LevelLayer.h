#pragma once
// LevelLayer: the level grid of one world, four columns by five rows of
// level buttons per 640-unit page inside a 640 x 675 scroll view at
// zeroPoint + (0, 133) that only clips (nothing scrolls it). An unlocked
// level of an unlocked world is a starbg_<stars> button with its number in
// the 32 x 50 digit font; any other level is the locked picture without a
// number. A row of three stars across the foot of each button lights from
// the left. The world's name stands above the grid. Button tags are the
// level numbers. Touching an unlocked level opens its level info
// panel over the shared animated mask; play goes to the opening clip for
// world 1 level 1, else to the loading screen, or asks the listener for
// strength when it is below 1; closing the panel drops the items chosen in
// it. The return button, and the back key, go back to the world map. The
// unlocked state shown is the one at creation. World music plays, without a
// restart when it already does.
#include "battle/panels/LevelInfoLayerListener.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"
#include "engine/ui/scroll/ScrollViewDelegate.h"

namespace stage {
class Label;
class Menu;
class MenuItem;
class ScrollView;
}  // namespace stage

namespace zavro {

class LevelInfoLayer;
class LevelLayerListener;

class LevelLayer : public stage::ColorLayer,
                   public stage::ScrollViewDelegate,
                   public LevelInfoLayerListener,
                   public stage::TouchHandler {
public:
    static constexpr int kLevelsPerPage = 20;
    static constexpr float kViewWidth = 640;
    static constexpr float kViewHeight = 675;
    // A level's button by its stars (%d: 0 to 3), plain and selected.
    static constexpr const char* kLevelPicture = "GameImages/level_ui/starbg_%d.png";
    static constexpr const char* kLevelPictureSelected = "GameImages/level_ui/starbg_%d_selected.png";
    static constexpr const char* kLockedPicture = "GameImages/level_ui/starbg_locked.png";
    static constexpr const char* kStar = "GameImages/level_ui/star.png";
    static constexpr const char* kStarLocked = "GameImages/level_ui/star_locked.png";
    static constexpr const char* kReturn = "GameImages/level_ui/return.png";
    static constexpr const char* kReturnSelected = "GameImages/level_ui/return_selected.png";
    static constexpr float kViewBottom = 133;
    static constexpr const char* kLevelFont = "GameImages/font/32x50.png";
    static constexpr const char* kReturnName = "return";

    static LevelLayer* create(int world);
    ~LevelLayer() override;
    bool init() override { return init(1); }
    bool init(int world);

    void registerListener(LevelLayerListener* listener) { listener_ = listener; }
    void unregisterListener() { listener_ = nullptr; }

    // The centre of level i's button in the grid's container.
    static stage::Vec2 levelPosition(int level);

    // ScrollViewDelegate: nothing scrolls the grid.
    void scrollViewDidScroll(stage::ScrollView*) override {}

    // LevelInfoLayerListener
    void onLevelInfoLayerAnimationFinished(int, int) override {}
    void onLevelInfoLayerClosed() override;
    void onLevelInfoLayerDealloced() override;
    void onLevelInfoLayerSelectedPlayButton(int world, int level) override;

    void onUnlockedLevelSelected(stage::MenuItem* item);
    void onLockedLevelSelected(stage::MenuItem*) {}
    void onReturnSelected(stage::MenuItem* item);

    void onEnter() override;
    void onExit() override;
    // Registered so the layer sees every touch; it claims none.
    bool onTouchBegan(stage::Touch&) override { return false; }

    // What the scene and the tests look at.
    int getWorld() const { return world_; }
    int getPageCount() const { return pageCount_; }
    stage::ScrollView* getScrollView() const { return scrollView_; }
    stage::Menu* getLevelMenu() const { return levelMenu_; }
    stage::Menu* getReturnMenu() const { return returnMenu_; }
    // Null when the string table has no name for the world.
    stage::Label* getWorldName() const { return worldName_; }
    LevelInfoLayer* getLevelInfoLayer() const { return levelInfoLayer_; }

private:
    void addLevel(int level, bool worldUnlocked);
    stage::MenuItem* makeUnlockedItem(int level, int stars);
    stage::MenuItem* makeLockedItem();
    void addStars(const stage::MenuItem* item, int stars);
    void addReturnButton();
    void addWorldName();
    void removeLevelInfoLayer();
    int panelZOrder() const;

    LevelLayerListener* listener_ = nullptr;
    LevelInfoLayer* levelInfoLayer_ = nullptr;  // a child while shown
    stage::ScrollView* scrollView_ = nullptr;   // a child
    int world_ = 1;
    int pageCount_ = 1;
    stage::Menu* levelMenu_ = nullptr;   // in the scroll view's container
    stage::Menu* returnMenu_ = nullptr;  // a child
    stage::Label* worldName_ = nullptr;  // a child
};

}  // namespace zavro
