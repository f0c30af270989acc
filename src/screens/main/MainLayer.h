#pragma once
// MainLayer: the animated cover of the main menu. Four armatures (night
// backdrop, scenery, title and a character that reacts to the player) and
// the start button of "NewUideng_1.json" (tag kStartButtonTag). The start
// button logs the player in as a guest and opens the world map at once, or
// the opening clip on the very first entry. The host's login outcomes show
// a progress mask while a login runs, open the world map when one succeeds
// and a message box when one fails. The back key asks in a message box
// whether to leave the game; yes saves what the store holds and ends it.
//
// The character: state 1 while it makes its entrance, 2 idle ("1.2" between
// pauses), 3 excited ("2.2" between pauses, entered by a tap from state 2
// and left through "2.3"), 0 after an exit movement. Each time one of its
// movements ends it waits a random pause of 3 to 10 seconds (the engine's
// seedable random source) before moving on by itself; a tap while it waits
// makes it react. A drag that ends up and to the right is no tap.
#include <functional>
#include <string>

#include "engine/armature/MovementEvent.h"
#include "engine/base/Geometry.h"
#include "engine/events/KeyboardDispatcher.h"
#include "engine/events/TouchHandler.h"
#include "engine/ui/widgets/Widget.h"
#include "shop/BaseLoginLayer.h"
#include "widgets/MessageBoxListener.h"

namespace stage {
class Armature;
}

namespace stage::ui {
class LayoutAction;
class TouchGroup;
}  // namespace stage::ui

namespace zavro {

class FuzzyProgressLayer;

class MainLayer : public BaseLoginLayer,
                  public stage::TouchHandler,
                  public stage::KeyboardHandler,
                  public MessageBoxListener {
public:
    static constexpr const char* kBackdropFile = "armature/cover/fengmian26.2/fengmian26.2.ExportJson";
    static constexpr const char* kMiddleFile = "armature/cover/fengmian26.1/fengmian26.1.ExportJson";
    static constexpr const char* kTitleFile = "armature/cover/fengmian26.9/fengmian26.9.ExportJson";
    static constexpr const char* kCharacterFile = "armature/cover/fengmian26/fengmian26.ExportJson";
    static constexpr const char* kButtonLayoutFile = "armature/cover/NewUideng_1/NewUideng_1.json";
    static constexpr const char* kMusic = "GameSound/music/main_scene.mp3";
    static constexpr int kStartButtonTag = 102;

    enum CharacterState { kCharacterLeft = 0, kCharacterEntering = 1, kCharacterIdle = 2, kCharacterExcited = 3 };

    // Null when initialisation fails.
    static MainLayer* create();
    MainLayer();
    ~MainLayer() override;
    bool init() override;

    void playEnterAnimation();
    void playExitAnimation();
    void animationEventCallBack(stage::Armature* armature, stage::MovementEventType movementType,
                                const std::string& movementId);
    void onButtonAnimationFinished();
    void touchEvent(stage::ui::Widget* sender, stage::ui::TouchEventType event);
    void launchWorldScene();
    void showProgressLayer();
    void dismissProgressLayer();

    void onLoginProcessing() override;
    void onLoginSucceed() override;
    void onLoginFailed(int code, const std::string& message) override;

    // The back key: the question whether to leave the game.
    void showQuitMessageBox();
    void quitGame();
    bool onKeyPressed(const std::string& key) override;
    // MessageBoxListener, for the question
    void onMessageBoxConfirmClick() override { quitGame(); }
    void onMessageBoxCancelClick() override {}

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(stage::Touch& touch) override;
    void onTouchEnded(stage::Touch& touch) override;

    stage::ui::TouchGroup* getWidgetGroup() const { return widgetGroup_; }
    stage::Armature* getBackdrop() const { return backdrop_; }
    stage::Armature* getTitle() const { return title_; }
    stage::Armature* getMiddleLayer() const { return middleLayer_; }
    stage::Armature* getCharacter() const { return character_; }
    bool isWaiting() const { return waiting_; }
    float getTimer() const { return timer_; }
    int getCharacterState() const { return characterState_; }
    FuzzyProgressLayer* getProgressLayer() const { return progressLayer_; }

private:
    void createArmatures();
    void createStartButton();
    void startPause();

    stage::ui::TouchGroup* widgetGroup_ = nullptr;  // a child
    stage::Armature* backdrop_ = nullptr;           // a child
    stage::Armature* title_ = nullptr;              // a child
    stage::Armature* middleLayer_ = nullptr;        // a child
    stage::Armature* character_ = nullptr;          // a child
    stage::ui::LayoutAction* buttonAction_ = nullptr;  // the layout action manager's
    // Held while the button's first action plays; released on leaving.
    std::function<void()> buttonCallBack_;
    bool waiting_ = false;
    float timer_ = 0;
    int characterState_ = kCharacterEntering;
    stage::Vec2 touchStart_;
    FuzzyProgressLayer* progressLayer_ = nullptr;  // a child while shown
};

}  // namespace zavro
