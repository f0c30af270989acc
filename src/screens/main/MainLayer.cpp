/*
 * Runs the cover screen: layered armatures, a start button read from a widget layout, and the way
 * on to the opening clip or the world map. The character is a small state machine: its movement
 * events set the state, update plays the next movement once a random pause has run out, and a tap
 * during the pause plays a different one. Entering starts the animations and registers for touches
 * and keys; leaving undoes both. The start button and a successful login end in the same scene
 * change, while login progress and failure appear on top of this layer.
 */
#include "screens/main/MainLayer.h"

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/random/RangeRand.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "engine/ui/widgets/WidgetReader.h"
#include "progress/UserDefaultsDataManager.h"
#include "screens/main/OpeningAnimationScene.h"
#include "screens/world/WorldScene.h"
#include "services/StatisticsManager.h"
#include "widgets/FuzzyProgressLayer.h"
#include "widgets/MessageBoxLayer.h"
#include "widgets/LaunchNoticeBox.h"

namespace zavro {

namespace {

constexpr const char* kCoverFiles[] = {MainLayer::kBackdropFile, MainLayer::kMiddleFile, MainLayer::kTitleFile,
                                       MainLayer::kCharacterFile};
constexpr const char* kButtonLayoutName = "NewUideng_1.json";
constexpr const char* kClickSound = "GameSound/ui_dianji.mp3";
constexpr stage::Size kWidgetGroupSize{182, 80};
constexpr float kWidgetGroupY = 260;
constexpr float kTitleRise = 30;
// Bounds of the character's pause in seconds, since update counts it down by dt.
constexpr float kPauseMin = 3;
constexpr float kPauseMax = 10;
// A touch that ends at least this far right of and above its start is a
// drag, not a tap on the cover.
constexpr float kDragThreshold = 3;

float randomPause() { return stage::fgRangeRand(kPauseMin, kPauseMax); }

}  // namespace

MainLayer* MainLayer::create() { return stage::createAutoreleased<MainLayer>(); }

MainLayer::MainLayer() {
    // Registered afresh, so the cover shows what the files hold now.
    auto& armatures = stage::ArmatureDataManager::getInstance();
    for (const char* file : kCoverFiles) {
        armatures.removeArmatureFileInfo(file);
        armatures.addArmatureFileInfo(file);
    }
}

MainLayer::~MainLayer() {
    auto& armatures = stage::ArmatureDataManager::getInstance();
    for (const char* file : kCoverFiles) armatures.removeArmatureFileInfo(file);
}

bool MainLayer::init() {
    if (!BaseLoginLayer::init()) return false;
    GameGlobal::playMusic(kMusic, true);
    // Neither idle nor excited, so update plays nothing until movement "1" completes and makes the
    // character idle.
    characterState_ = kCharacterEntering;
    createArmatures();
    createStartButton();
    return true;
}

void MainLayer::createArmatures() {
    const stage::Size win = stage::Director::getInstance().getWinSize();
    const stage::Vec2 centre{win.width / 2, win.height / 2};
    // Shared by the title and the character; the callback tells them apart by the armature
    // pointer. The backdrop and the middle layer get no listener because nothing follows from
    // their movements.
    auto listener = [this](stage::Armature* armature, stage::MovementEventType type, const std::string& id) {
        animationEventCallBack(armature, type, id);
    };

    // The four armatures share the default z-order, so the order of adding is the drawing order,
    // from the backdrop up to the character.
    backdrop_ = stage::Armature::create("fengmian26.2");
    backdrop_->setPosition(centre);
    addChild(backdrop_);

    middleLayer_ = stage::Armature::create("fengmian26.1");
    middleLayer_->setPosition(centre);
    addChild(middleLayer_);

    title_ = stage::Armature::create("fengmian26.9");
    title_->setPosition(centre.x, centre.y + kTitleRise);
    title_->getAnimation()->setMovementEventListener(listener);
    addChild(title_);

    character_ = stage::Armature::create("fengmian26");
    character_->setPosition(centre);
    character_->getAnimation()->setMovementEventListener(listener);
    addChild(character_);
}

void MainLayer::createStartButton() {
    widgetGroup_ = stage::ui::TouchGroup::create();
    widgetGroup_->setContentSize(kWidgetGroupSize);
    widgetGroup_->setPosition(0, GameGlobal::zeroPoint.y + kWidgetGroupY);
    addChild(widgetGroup_);

    stage::ui::Widget* layout = stage::ui::WidgetReader::widgetFromFile(kButtonLayoutFile);
    // Without the layout the group stays empty and the cover has no start button, but init still
    // succeeds.
    if (!layout) return;
    // The middle of the 182 x 80 group, which is (91, 40).
    layout->setPosition(kWidgetGroupSize.width / 2, kWidgetGroupSize.height / 2);
    widgetGroup_->addWidget(layout);

    using stage::ui::UIHelper::seekWidget;
    if (auto* hidden = seekWidget<stage::ui::Button>(layout, "Button_3")) hidden->setVisible(false);
    if (auto* start = seekWidget<stage::ui::Button>(layout, "Button_2")) {
        start->addTouchEventListener(
            [this](stage::ui::Widget* sender, stage::ui::TouchEventType event) { touchEvent(sender, event); });
        start->setBright(true);
        start->setSelected(false);
        // touchEvent recognises the start button by this tag alone.
        start->setTag(kStartButtonTag);
    }
}

void MainLayer::onEnter() {
    // Before the children enter, so that the start button is asked first.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    // Before the children too, so that a message box on the menu hears the
    // back key first.
    stage::KeyboardDispatcher::getInstance().addHandler(this);
    BaseLoginLayer::onEnter();
    // Runs on each entry, so a layer that enters again replays its opening movements.
    playEnterAnimation();
    if (MessageBoxLayer* notice = createLaunchNoticeBox()) addChild(notice);
}

void MainLayer::onExit() {
    // The first button action must not call back into a layer that has left.
    buttonCallBack_ = nullptr;
    if (buttonAction_) {
        buttonAction_->stop();
        buttonAction_ = nullptr;
    }
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    stage::KeyboardDispatcher::getInstance().removeHandler(this);
    BaseLoginLayer::onExit();
    playExitAnimation();
}

void MainLayer::playEnterAnimation() {
    backdrop_->getAnimation()->play("5");
    middleLayer_->getAnimation()->play("4");
    title_->getAnimation()->play("1", 0);
    character_->getAnimation()->play("1");

    // The action calls through this member instead of calling the method directly, so onExit can
    // cut the link by clearing it.
    buttonCallBack_ = [this] { onButtonAnimationFinished(); };
    buttonAction_ = stage::ui::LayoutActionManager::getInstance().playAction(kButtonLayoutName, "1", false, [this] {
        if (buttonCallBack_) buttonCallBack_();
    });
}

// Follows the one-off button action "1" with action "2". The finished action is stopped and
// forgotten first, so onExit does not stop it a second time.
void MainLayer::onButtonAnimationFinished() {
    if (buttonAction_) {
        buttonAction_->stop();
        buttonAction_ = nullptr;
    }
    stage::ui::LayoutActionManager::getInstance().playAction(kButtonLayoutName, "2");
}

// Picks the character's leaving movement by its state: "3" from excited, "3.2" from idle. A
// character still entering, or already gone, is only stopped.
void MainLayer::playExitAnimation() {
    for (stage::Armature* armature : {backdrop_, middleLayer_, title_, character_}) armature->getAnimation()->stop();
    title_->getAnimation()->play("2", 0);
    if (characterState_ == kCharacterExcited) {
        character_->getAnimation()->play("3", 0);
    } else if (characterState_ == kCharacterIdle) {
        character_->getAnimation()->play("3.2", 0);
    }
}

// Opens the window in which a tap counts. It ends when update plays the next movement or when a
// tap plays one; both clear waiting_.
void MainLayer::startPause() {
    waiting_ = true;
    timer_ = randomPause();
}

// Moves the character between its states. "1" leads to idle; a tap plays "2", whose end leads to
// excited with "2.2" running; "2.3" leads back to idle; "3" and "3.2" mark it as gone. A movement
// without a branch here, such as "2.4", keeps the state and just starts a new pause.
void MainLayer::animationEventCallBack(stage::Armature* armature, stage::MovementEventType movementType,
                                       const std::string& movementId) {
    if (armature == title_) {
        // The title goes from its entrance "1" to "3". Its exit movement "2" has no follow-up.
        if (movementType == stage::MovementEventType::Complete && movementId == "1") {
            title_->getAnimation()->play("3");
        }
        return;
    }
    if (armature != character_) return;

    if (movementType == stage::MovementEventType::Complete) {
        // Done before the id is looked at, so each completed character movement starts a pause.
        // After "2" the pause therefore already runs while "2.2" plays.
        startPause();
        if (movementId == "1") {
            characterState_ = kCharacterIdle;
        } else if (movementId == "2") {
            character_->getAnimation()->play("2.2");
            characterState_ = kCharacterExcited;
        } else if (movementId == "2.3") {
            characterState_ = kCharacterIdle;
        } else if (movementId == "3" || movementId == "3.2") {
            characterState_ = kCharacterLeft;
        }
    } else if (movementType == stage::MovementEventType::LoopComplete) {
        if (movementId != "1.2" && movementId != "2.2") return;
        // A pause already under way is kept. Drawing a new time at each loop end could keep
        // pushing the next movement back.
        if (!waiting_) startPause();
        if (movementId == "2.2" && timer_ <= 0) character_->getAnimation()->stop();
    }
}

// Counts the pause down and then plays what the state calls for: "1.2" when idle, "2.3" when
// excited. With a pause of 4 seconds and steps of 0.5, the eighth step brings timer_ to 0 and
// starts the movement. timer_ goes on falling below zero afterwards, which does no harm because
// waiting_ is false until startPause sets both again.
void MainLayer::update(float dt) {
    BaseLoginLayer::update(dt);
    timer_ -= dt;
    const char* next = nullptr;
    if (characterState_ == kCharacterIdle) {
        next = "1.2";
    } else if (characterState_ == kCharacterExcited) {
        next = "2.3";
    } else {
        return;
    }
    if (waiting_ && timer_ <= 0) {
        // Stopped first so that "1.2" starts afresh even when it is the movement already looping.
        character_->getAnimation()->stop();
        character_->getAnimation()->play(next);
        waiting_ = false;
    }
}

bool MainLayer::onTouchBegan(stage::Touch& touch) {
    touchStart_ = touch.getLocation();
    return isVisible();
}

void MainLayer::onTouchEnded(stage::Touch& touch) {
    // Outside a pause the character is in the middle of a movement that a tap must not cut off.
    if (!waiting_) return;
    const stage::Vec2 end = touch.getLocation();
    // Both distances have to reach 3. From (100, 100), an end at (104, 103) is a drag and is
    // ignored, while (104, 102) is still a tap because it rose by only 2.
    if (end.x - touchStart_.x >= kDragThreshold && end.y - touchStart_.y >= kDragThreshold) return;
    if (characterState_ == kCharacterIdle) {
        character_->getAnimation()->play("2");
    } else if (characterState_ == kCharacterExcited) {
        character_->getAnimation()->play("2.4");
    }
    // Ends the pause, so update does not replace the tapped movement when the old time runs out.
    // The completion of that movement starts the next pause.
    waiting_ = false;
}

void MainLayer::touchEvent(stage::ui::Widget* sender, stage::ui::TouchEventType event) {
    // Press, move and cancel events come through the same listener, and acting on them would start
    // the game before the finger lifts.
    if (event != stage::ui::TouchEventType::Ended) return;
    GameGlobal::playSound(kClickSound);
    if (sender->getTag() == kStartButtonTag) {
        StatisticsManager::sharedManager()->setTouristAccount();
        guestLogin();
        launchWorldScene();
    }
}

// A first entry goes to the opening clip of world 1 level 1, and later ones to the world map. The
// music is stopped before either scene is created, so a track the new scene starts while being
// built is not cut off.
void MainLayer::launchWorldScene() {
    GameGlobal::stopMusic(GameGlobal::musicUrl);
    GameManager* manager = GameManager::sharedManager();
    stage::Scene* next = nullptr;
    if (manager->getUserDefaultsDataManager()->isFirstEntry()) {
        next = OpeningAnimationScene::create(1, 1);
    } else {
        next = WorldScene::create(1, true, false);
    }
    manager->getSceneManager()->replaceScene(next);
}

void MainLayer::showProgressLayer() {
    // Takes down an earlier overlay first, so repeated login events cannot stack them or lose the
    // pointer to one.
    dismissProgressLayer();
    progressLayer_ = FuzzyProgressLayer::create();
    progressLayer_->show(this, stage::Vec2{0, 0}, 0);
}

void MainLayer::dismissProgressLayer() {
    if (!progressLayer_) return;
    progressLayer_->hide();
    progressLayer_ = nullptr;
}

void MainLayer::onLoginProcessing() { showProgressLayer(); }

void MainLayer::onLoginSucceed() {
    dismissProgressLayer();
    launchWorldScene();
}

// The error code and text are ignored; the player sees a fixed message. The box gets a null
// listener because nothing has to happen when it closes.
void MainLayer::onLoginFailed(int, const std::string&) {
    dismissProgressLayer();
    addChild(MessageBoxLayer::create(GameGlobal::getText("login_failed_message"),
                                     GameGlobal::getText("login_failed_title"), nullptr));
}

// Returns true only for the back key, which it answers with the quit question. Other keys are
// reported as not handled.
bool MainLayer::onKeyPressed(const std::string& key) {
    if (key != "Back") return false;
    showQuitMessageBox();
    return true;
}

void MainLayer::showQuitMessageBox() {
    // Unlike the login failure box, this one gets the layer as its listener, since the answer
    // matters here.
    addChild(MessageBoxLayer::create(GameGlobal::getText("quit_game_message"), GameGlobal::getText("quit_game_title"),
                                     this));
}

void MainLayer::quitGame() {
    GameManager* manager = GameManager::sharedManager();
    // Strength is saved before the flush, and both come before the director is told to end, so
    // progress is handed over while the game is still running.
    manager->saveStrengthData();
    manager->getUserDefaultsDataManager()->flush();
    stage::Director::getInstance().end();
}

}  // namespace zavro
