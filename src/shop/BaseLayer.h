#pragma once
// BaseLayer: the top bar over the world map and the level select. It shows
// the strength (five hearts, a refill ring filling the first empty heart
// and the time to the next point) and the gem count, a bar of buttons
// (shop, stickers, unique package, check-in) and, on the world map, a
// foldable function menu (sound, music, help, back to the main menu). The
// panels its buttons open go on the running scene; its check-in button runs
// the daily check-in and then shows the check-in panel or a message. It
// follows the strength counter while in the scene and the bag and the
// unique package through notifications, acted on in the next per-frame
// update. The strength it shows on entering and each change it sees are
// recorded as "strength" events (value, next: seconds to the next point, 0
// when full). While visible it
// claims every touch at priority 0, the buttons on it answering first.
#include <array>
#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"
#include "engine/ui/widgets/Widget.h"
#include "progress/UserStrengthObserver.h"
#include "widgets/HelpLayerObserver.h"
#include "widgets/PasterLayerListener.h"

namespace stage {
class Armature;
class LabelAtlas;
class Menu;
class ProgressTimer;
class Ref;
class Scene;
class Sprite;
namespace ui {
class Button;
class LayoutAction;
class TouchGroup;
}  // namespace ui
}  // namespace stage

namespace zavro {

class BaseLayerListener;
class FuzzyProgressLayer;

class BaseLayer : public stage::ColorLayer,
                  public PasterLayerListener,
                  public HelpLayerObserver,
                  public UserStrengthObserver,
                  public stage::TouchHandler {
public:
    static constexpr const char* kMenuLayoutFile = "panelkit/ConfigMenu/gongnenganjian_1.json";
    static constexpr const char* kLifeBackground = "GameImages/life_panel/life_background.png";
    static constexpr const char* kGemBackground = "GameImages/life_panel/gem_background.png";
    static constexpr const char* kHeart = "GameImages/life_panel/life.png";
    static constexpr const char* kHeartDisabled = "GameImages/life_panel/life_disabled.png";
    static constexpr const char* kCountdownBackground = "GameImages/life_panel/time_background.png";
    static constexpr const char* kRingPicture = "panelkit/StrengthHintUI/Icon/life0.png";
    static constexpr const char* kCountdownFont = "GameImages/life_panel/time_digits.png";
    static constexpr const char* kShopBarLayoutFile = "panelkit/ShopUI/shangdiananjian_1.json";
    static constexpr const char* kGemEffectFile = "armature/gem_effect/shanxing/shanxing.ExportJson";
    static constexpr const char* kWorldMusic = "GameSound/music/world_scene.mp3";
    enum CheckinState { kCheckinNone = 0, kCheckinRunning = 1, kCheckinSucceeded = 2, kCheckinFailed = 3 };

    static BaseLayer* create(bool withMenu = false);
    BaseLayer();
    ~BaseLayer() override;
    bool init() override { return init(false); }
    bool init(bool withMenu);

    // The main menu scene lives above this module: the application names
    // how to make it. Without a maker the button only logs out.
    static void setMainMenuSceneMaker(std::function<stage::Scene*()> maker);

    void registerListener(BaseLayerListener* listener) { listener_ = listener; }
    void unregisterListener() { listener_ = nullptr; }

    void setStrength(const stage::Vec2& position);
    void updateStrength(int strength);
    void createProgressTimer();
    void refreshGemCount();
    void checkIn();
    void dismissUniquePackageButton();
    void playShopAnimation(float dt = 0);
    void playMenusAnimation();
    void stopMenusAnimation();
    void playConfigMenuFoldAnimation(bool fold);

    // UserStrengthObserver
    void onStartTimer() override {}
    void onStopTimer() override {}
    void onUpdatingTime(long lastUpdateTime, long secondsToNextPoint) override;
    void onAddStrength(int strength) override;
    void onMinusStrength(int strength) override;

    // PasterLayerListener, HelpLayerObserver: the album and the help pages
    // opened from the bar close through the bar.
    void onPasterLayerClosed() override;
    void onHelpLayerClickBack() override {}
    void onHelpLayerClickNext() override {}
    void onHelpLayerClosed() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(stage::Touch&) override { return isVisible(); }

    // What the scenes and the tests look at.
    stage::ui::TouchGroup* getTouchGroup() const { return uiGroup_; }
    stage::ui::Button* getFoldButton() const { return foldButton_; }
    stage::ui::Button* getSoundButton() const { return soundButton_; }
    stage::ui::Button* getMusicButton() const { return musicButton_; }
    stage::ui::Widget* getUniquePackageButton() const { return uniquePackageButton_; }
    stage::Sprite* getHeart(int i) const { return i >= 0 && i < 5 ? hearts_[i] : nullptr; }
    stage::ProgressTimer* getProgressTimer() const { return progressTimer_; }
    stage::LabelAtlas* getCountdownLabel() const { return countdownLabel_; }
    stage::LabelAtlas* getGemLabel() const { return gemLabel_; }
    stage::Menu* getTouchMenu() const { return touchMenu_; }
    bool isFolded() const { return folded_; }
    bool isFolding() const { return folding_; }
    int getCheckinState() const { return checkinState_; }
    stage::Node* getPasterLayer() const { return pasterLayer_.get(); }
    stage::Node* getHelpLayer() const { return helpLayer_.get(); }
    FuzzyProgressLayer* getProgressLayer() const { return progressLayer_.get(); }

private:
    void loadMenuLayout();
    void loadShopBarLayout();
    stage::ui::Widget* wireButton(stage::ui::Widget* layout, const char* name);
    void onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type);
    void onFoldTouch(stage::ui::TouchEventType type);
    void onStrengthSelected();
    void onGemSelected();
    void onShopSelected();
    void onBookmarkSelected();
    void onUniquePackageSelected();
    void onCheckinSelected();
    void onConfigMenuFoldSelected();
    void onSoundSelected();
    void onMusicSelected();
    void onTutorialSelected();
    void onMainMenuSelected();
    void onItemAmountChange(stage::Ref*);
    void onUniquePackagePaid(stage::Ref*);
    void onSignInSucceed(stage::Ref*);
    void onSignInFailed(stage::Ref*);
    void stopObservingSignIn();
    void finishCheckin();
    void showCountdown(long toNextPoint);
    void recordStrength(int strength) const;
    void moveRingTo(int heart);

    BaseLayerListener* listener_ = nullptr;
    stage::ui::TouchGroup* uiGroup_ = nullptr;  // a child
    stage::ui::Button* foldButton_ = nullptr;
    stage::ui::Button* soundButton_ = nullptr;
    stage::ui::Button* musicButton_ = nullptr;
    stage::ui::Widget* tutorialButton_ = nullptr;
    stage::ui::Widget* mainMenuButton_ = nullptr;
    stage::ui::Widget* shopButton_ = nullptr;
    stage::ui::Widget* bookmarkButton_ = nullptr;
    stage::ui::Widget* checkinButton_ = nullptr;
    std::array<stage::Sprite*, 5> hearts_{};  // children of the life background
    stage::Sprite* lifeBackground_ = nullptr;
    stage::ProgressTimer* progressTimer_ = nullptr;  // null at full strength
    stage::Sprite* countdownBackground_ = nullptr;  // shown with a countdown
    stage::LabelAtlas* countdownLabel_ = nullptr;
    stage::LabelAtlas* gemLabel_ = nullptr;  // made on the first refresh
    stage::Sprite* gemBackground_ = nullptr;
    stage::Armature* gemEffect_ = nullptr;
    bool itemAmountChanged_ = false;
    bool uniquePackagePaid_ = false;
    stage::ui::Widget* uniquePackageButton_ = nullptr;
    stage::ui::LayoutAction* menusAction_ = nullptr;
    stage::ui::LayoutAction* shopAction_ = nullptr;
    bool folded_ = true;
    bool folding_ = false;
    stage::RefPtr<stage::Node> pasterLayer_;  // on the running scene while open
    stage::RefPtr<stage::Node> helpLayer_;
    int checkinState_ = kCheckinNone;
    stage::RefPtr<FuzzyProgressLayer> progressLayer_;  // on the running scene
    stage::Menu* touchMenu_ = nullptr;
};

}  // namespace zavro
