#pragma once
// WorldLayer: the list of the five worlds, scrolling sideways, and a teaser
// card after them. An unlocked world's card opens its level select. A
// locked world's card carries a lock panel with the player's stars against
// the stars the world needs. Once the stars are there, the list scrolls to
// the lowest such world a second after opening, and a second later the
// padlocks of all such worlds open together; the first to finish unlocks
// them all in the store. The lowest locked world can also be bought from
// the pop-up shop (item 10006); touching a higher one says it is too far.
// Opened with the check-in flag it runs the daily check-in on entering and
// shows the check-in panel after a first check-in of the day. It claims the
// touches that begin on the list.
#include <map>
#include <set>

#include "engine/base/RefPtr.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"
#include "engine/ui/widgets/Widget.h"
#include "shop/CheckinLayerListener.h"
#include "shop/PopupShopLayerListener.h"

namespace stage {
class CallFunc;
class Ref;
namespace ui {
class Button;
class LayoutAction;
class ListView;
class TouchGroup;
}  // namespace ui
}  // namespace stage

namespace zavro {

class CheckinLayer;
class FuzzyProgressLayer;
class WorldLayerListener;

class WorldLayer : public stage::ColorLayer,
                   public PopupShopLayerListener,
                   public CheckinLayerListener,
                   public stage::TouchHandler {
public:
    static constexpr int kWorldCount = 5;
    static constexpr const char* kTeaserCard = "GameImages/level_ui/world_f.png";
    static constexpr const char* kUnlockSound = "GameSound/unlock_world.mp3";
    // A world's card, plain and selected, and its lock panel's layout.
    static std::string worldCard(int world);
    static std::string worldCardSelected(int world);
    static std::string lockPanelFile(int world);
    static constexpr int kStarsPerWorld = 60;
    static constexpr int kUnlockWorldItemId = 10006;
    static constexpr int kLockPanelTag = 1000;
    static constexpr int kStarCounterTag = 2000;
    static constexpr float kItemsMargin = 18;
    static constexpr const char* kWorldMusic = "GameSound/music/world_scene.mp3";
    enum CheckinState { kCheckinIdle = 0, kCheckinSent = 1, kCheckinSucceeded = 2, kCheckinFailed = 3 };

    static WorldLayer* create(int world, bool checkIn, bool secondFlag);
    static WorldLayer* create(int world) { return create(world, false, false); }
    WorldLayer();
    ~WorldLayer() override;
    using stage::ColorLayer::init;
    bool init(int world, bool checkIn, bool secondFlag);

    void registerListener(WorldLayerListener* listener) { listener_ = listener; }
    void unregisterListener() { listener_ = nullptr; }

    // Button handlers: they act when a touch ends.
    void onEnterWorldSelected(stage::ui::Widget* sender, stage::ui::TouchEventType event);
    void onUnlockWorldSelected(stage::ui::Widget* sender, stage::ui::TouchEventType event);

    void checkCanUnlockWorld();
    void adjustListView(float dt = 0);
    void scrollListView(int world);
    void unlockWorlds(float dt = 0);
    void playUnlockAnimation(int world);
    void onUnlockAnimationFinished();
    void unlockSpecificWorld(int world);
    // The smallest world with a lock panel, -1 when none.
    int getMinLockedWorld() const;
    stage::ui::Button* configButton(int world, bool unlocked);

    // PopupShopLayerListener
    void onBuyItemSucceed(int itemId) override;

    void checkIn();
    void handleSigninSucceedNotification(stage::Ref* object);
    void handleSigninFailedNotification(stage::Ref* object);
    // CheckinLayerListener
    void onCheckinLayerClosed() override;
    void onCheckinLayerDealloced() override {}
    void onCheckinLayerSelectedGetButton() override {}

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(stage::Touch& touch) override;

    // What the scene and the tests look at.
    int getWorld() const { return world_; }
    bool getSecondFlag() const { return secondFlag_; }
    stage::ui::TouchGroup* getTouchGroup() const { return uiGroup_; }
    stage::ui::ListView* getListView() const { return listView_; }
    stage::ui::Button* getWorldButton(int world) const;
    stage::ui::Widget* getLockPanel(int world) const;
    const std::set<int>& getWorldsToUnlock() const { return worldsToUnlock_; }
    bool isUnlocking() const { return unlocking_; }
    CheckinLayer* getCheckinLayer() const { return checkinLayer_; }
    int getCheckinState() const { return checkinState_; }
    FuzzyProgressLayer* getProgressLayer() const { return progressLayer_; }

private:
    void buildList();
    void dismissProgressLayer();
    void releaseUnlockCallbacks();

    WorldLayerListener* listener_ = nullptr;
    int world_ = 1;
    stage::ui::TouchGroup* uiGroup_ = nullptr;    // a child
    stage::ui::ListView* listView_ = nullptr;     // in the widget group
    CheckinLayer* checkinLayer_ = nullptr;        // a child while shown
    bool checkInFlag_ = false;
    bool secondFlag_ = false;
    int checkinState_ = kCheckinIdle;
    FuzzyProgressLayer* progressLayer_ = nullptr;  // a child while shown
    bool unlocking_ = false;
    std::set<int> worldsToUnlock_;
    std::map<int, stage::ui::Button*> worldButtons_;  // in the list
    std::map<int, stage::ui::Widget*> lockPanels_;    // children of their buttons
    std::map<int, stage::RefPtr<stage::ui::LayoutAction>> unlockActions_;
    std::map<int, stage::RefPtr<stage::CallFunc>> unlockCallbacks_;
};

}  // namespace zavro
