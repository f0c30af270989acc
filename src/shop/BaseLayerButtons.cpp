// The top bar's buttons: the shop bar, the function menu with its sound and
// music switches, and the daily check-in started from the bar.
#include <utility>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "data/StringTable.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/sound/SoundEngine.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "engine/ui/widgets/WidgetReader.h"
#include "progress/UserDefaultsDataManager.h"
#include "services/AccountManager.h"
#include "services/NotificationNames.h"
#include "shop/BaseLayer.h"
#include "shop/BaseLayerListener.h"
#include "shop/CheckinLayer.h"
#include "shop/ShopLayer.h"
#include "shop/ShopTexts.h"
#include "shop/UniqueItemPackageLayer.h"
#include "widgets/FuzzyProgressLayer.h"
#include "widgets/HelpLayer.h"
#include "widgets/MessageBoxLayer.h"
#include "widgets/PasterLayer.h"

namespace zavro {

namespace {

constexpr const char* kClickSound = "GameSound/ui_dianji.mp3";
constexpr const char* kCloseSound = "GameSound/ui_close.mp3";
// Above the scene's own content and its bar.
constexpr int kPanelZOrder = kShopOverlayZOrder;

// The local static is built on first call, so the maker can be set at any point of start-up.
// Handing out a reference lets the setter assign to it and onMainMenuSelected test and call the
// same object.
std::function<stage::Scene*()>& mainMenuSceneMaker() {
    static std::function<stage::Scene*()> maker;
    return maker;
}

stage::Scene* runningScene() { return stage::Director::getInstance().getRunningScene(); }

// Does nothing for a null panel or when no scene is running, so callers may pass the result of a
// create() straight in.
void addToRunningScene(stage::Node* panel) {
    if (stage::Scene* scene = runningScene(); scene && panel) scene->addChild(panel, kPanelZOrder);
}

// Takes the node off its parent at once, keeping it until the frame ends:
// it may be the caller.
void removeSafely(stage::Node* node) {
    // Null is accepted, so callers can pass a handle that was never filled or has been reset.
    if (!node) return;
    node->retain();
    node->autorelease();
    node->removeFromParent();
}

UserDefaultsDataManager* store() { return GameManager::sharedManager()->getUserDefaultsDataManager(); }

}  // namespace

void BaseLayer::setMainMenuSceneMaker(std::function<stage::Scene*()> maker) {
    mainMenuSceneMaker() = std::move(maker);
}

// Binds the function menu's widgets to the fields. The widget names are local to a layout:
// "Button_5" and "Button_6" are the tutorial and main menu here, but the bookmark and shop in
// loadShopBarLayout, so each search starts from its own layout. When the file gives no widget, the
// fields stay as they were.
void BaseLayer::loadMenuLayout() {
    stage::ui::Widget* layout = stage::ui::WidgetReader::widgetFromFile(kMenuLayoutFile);
    if (!layout) return;
    layout->setPosition({GameGlobal::zeroPoint.x, 0});
    uiGroup_->addWidget(layout);
    // The cast yields null both for a missing widget and for one that is no Button, hence the
    // checks before setSelected below.
    foldButton_ = dynamic_cast<stage::ui::Button*>(wireButton(layout, "Button_1"));
    soundButton_ = dynamic_cast<stage::ui::Button*>(wireButton(layout, "Button_3"));
    musicButton_ = dynamic_cast<stage::ui::Button*>(wireButton(layout, "Button_4"));
    tutorialButton_ = wireButton(layout, "Button_5");
    mainMenuButton_ = wireButton(layout, "Button_6");
    if (foldButton_) foldButton_->setSelected(false);
    // The selected picture stands for "off": with soundOn true the button is left unselected.
    if (soundButton_) soundButton_->setSelected(!GameGlobal::soundOn);
    if (musicButton_) musicButton_->setSelected(!GameGlobal::musicOn);
}

void BaseLayer::loadShopBarLayout() {
    stage::ui::Widget* layout = stage::ui::WidgetReader::widgetFromFile(kShopBarLayoutFile);
    if (!layout) return;
    const float width = stage::Director::getInstance().getWinSize().width;
    // The bar starts at 45% of the window's width, shifted by the zero point: a width of 1000 with
    // zeroPoint.x 20 gives 470.
    layout->setPosition({0.45f * width + GameGlobal::zeroPoint.x, 0});
    uiGroup_->addWidget(layout);
    shopButton_ = wireButton(layout, "Button_6");
    bookmarkButton_ = wireButton(layout, "Button_5");
    uniquePackageButton_ = wireButton(layout, "Button_11");
    checkinButton_ = wireButton(layout, "Button_9");
}

// Finds a widget by name and gives it the shared handler, which tells the buttons apart by
// pointer. A missing widget gives null, and that field then matches no sender. The handler holds a
// bare this, so the button must not deliver touches once the layer is gone.
stage::ui::Widget* BaseLayer::wireButton(stage::ui::Widget* layout, const char* name) {
    stage::ui::Widget* button = stage::ui::UIHelper::seekWidgetByName(layout, name);
    if (button) {
        button->addTouchEventListener(
            [this](stage::ui::Widget* sender, stage::ui::TouchEventType type) { onButtonTouch(sender, type); });
    }
    return button;
}

void BaseLayer::onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type) {
    // The fold button is picked out first because it also reacts to Began; the other buttons wait
    // for Ended.
    if (sender && sender == foldButton_) {
        onFoldTouch(type);
        return;
    }
    // A null sender must stop here: it would equal the field of any button the layout lacks and
    // start that button's action.
    if (type != stage::ui::TouchEventType::Ended || !sender) return;
    // Played before the action, so for the sound switch the click falls under the setting from
    // before the toggle.
    GameGlobal::playSound(kClickSound);
    if (sender == shopButton_) {
        onShopSelected();
    } else if (sender == bookmarkButton_) {
        onBookmarkSelected();
    } else if (sender == uniquePackageButton_) {
        onUniquePackageSelected();
    } else if (sender == checkinButton_) {
        onCheckinSelected();
    } else if (sender == soundButton_) {
        onSoundSelected();
    } else if (sender == musicButton_) {
        onMusicSelected();
    } else if (sender == tutorialButton_) {
        onTutorialSelected();
    } else if (sender == mainMenuButton_) {
        onMainMenuSelected();
    }
}

void BaseLayer::onFoldTouch(stage::ui::TouchEventType type) {
    // Touches during a running fold are dropped; the animation's call-back clears the flag again.
    if (folding_) return;
    if (type == stage::ui::TouchEventType::Began) {
        // Began shows the state before the flip: with the menu open, folded_ is false and the
        // button is drawn unselected.
        foldButton_->setSelected(folded_);
    } else if (type == stage::ui::TouchEventType::Ended) {
        GameGlobal::playSound(kClickSound);
        onConfigMenuFoldSelected();
    }
}

void BaseLayer::onConfigMenuFoldSelected() {
    folded_ = !folded_;
    // Raised before the animation starts, since its call-back lowers the flag; set afterwards, it
    // could stay up and block the button.
    folding_ = true;
    playConfigMenuFoldAnimation(folded_);
}

// The menu's one animation handle holds the fold as well, so that leaving
// the scene stops whichever runs, with its call-back.
void BaseLayer::playConfigMenuFoldAnimation(bool fold) {
    // Whatever runs on the menu is stopped before its handle is overwritten, for afterwards
    // nothing here could reach it.
    stopMenusAnimation();
    auto& actions = stage::ui::LayoutActionManager::getInstance();
    // "2" folds the menu and "1" unfolds it. After unfolding, the call-back moves on to "3" in the
    // same handle; after folding nothing follows. It may read folded_ instead of the argument
    // because folding_ keeps further touches from flipping it meanwhile.
    menusAction_ = actions.playAction(kMenuLayoutFile, fold ? "2" : "1", false, [this] {
        folding_ = false;
        if (!folded_) playMenusAnimation();
    });
}

void BaseLayer::playMenusAnimation() {
    menusAction_ = stage::ui::LayoutActionManager::getInstance().playAction(kMenuLayoutFile, "3", true, {});
}

void BaseLayer::stopMenusAnimation() {
    if (menusAction_) menusAction_->stop();
    menusAction_ = nullptr;
}

// Plays the bar's entrance and lets its call-back choose what follows. Both steps share
// shopAction_, so dismissUniquePackageButton can stop whichever is current.
void BaseLayer::playShopAnimation(float) {
    auto& actions = stage::ui::LayoutActionManager::getInstance();
    shopAction_ = actions.playAction(kShopBarLayoutFile, "Animation0", false, [this] {
        // Looked up when the entrance ends, not when it starts, so the choice follows the package
        // button's visibility at that moment.
        const bool withPackage = uniquePackageButton_ && uniquePackageButton_->isVisible();
        shopAction_ = stage::ui::LayoutActionManager::getInstance().playAction(
            kShopBarLayoutFile, withPackage ? "Animation1" : "Animation3", true, {});
    });
}

void BaseLayer::dismissUniquePackageButton() {
    // A hidden button means the work is done already, so a repeated call does not restart the
    // bar's animation.
    if (!uniquePackageButton_ || !uniquePackageButton_->isVisible()) return;
    uniquePackageButton_->addTouchEventListener({});
    uniquePackageButton_->setTouchEnabled(false);
    uniquePackageButton_->setVisible(false);
    // Stopped before the handle is replaced; "Animation3" is the one playShopAnimation also picks
    // when there is no package button.
    if (shopAction_) shopAction_->stop();
    shopAction_ = stage::ui::LayoutActionManager::getInstance().playAction(kShopBarLayoutFile, "Animation3", true, {});
}

void BaseLayer::onSoundSelected() {
    // The flag is flipped first, so the store, handSound and the button all see the new value.
    // From on, it becomes false, false is saved and flushed, and the button ends up selected. The
    // button is not checked for null because onButtonTouch comes here only when it was the sender.
    GameGlobal::soundOn = !GameGlobal::soundOn;
    store()->setSoundOn(GameGlobal::soundOn);
    store()->flush();
    GameGlobal::handSound();
    soundButton_->setSelected(!GameGlobal::soundOn);
}

void BaseLayer::onMusicSelected() {
    GameGlobal::musicOn = !GameGlobal::musicOn;
    store()->setMusicOn(GameGlobal::musicOn);
    store()->flush();
    // The current tune stays named while off, so turning music on again
    // starts it over.
    if (!GameGlobal::musicOn) {
        stage::SoundEngine::getInstance().stopBackgroundMusic();
    } else {
        // With no tune named yet, the world music is the fallback.
        GameGlobal::playMusic(GameGlobal::musicUrl.empty() ? kWorldMusic : GameGlobal::musicUrl);
    }
    musicButton_->setSelected(!GameGlobal::musicOn);
}

// Not reached through onButtonTouch, so it plays the click itself. Without a listener the touch
// has no further effect.
void BaseLayer::onStrengthSelected() {
    GameGlobal::playSound(kClickSound);
    if (listener_) listener_->onBaseLayerStrengthSelected();
}

void BaseLayer::onGemSelected() { addToRunningScene(ShopLayer::create()); }

void BaseLayer::onShopSelected() { addToRunningScene(ShopLayer::create()); }

void BaseLayer::onUniquePackageSelected() { addToRunningScene(UniqueItemPackageLayer::create()); }

// An album still open is taken off first, so repeated touches do not stack several. The handle is
// assigned before the null check, so a failed create also clears the old album out of it.
void BaseLayer::onBookmarkSelected() {
    removeSafely(pasterLayer_.get());
    PasterLayer* album = PasterLayer::create();
    pasterLayer_ = album;
    if (!album) return;
    album->registerListener(this);
    addToRunningScene(album);
}

void BaseLayer::onPasterLayerClosed() {
    GameGlobal::playSound(kCloseSound);
    // The album may be the caller here, which is why it goes through removeSafely. The removal
    // must precede the reset, as it takes the node from the handle.
    removeSafely(pasterLayer_.get());
    pasterLayer_.reset();
}

// Follows the same pattern as the album: replace the old panel, keep a handle, and wait for
// onHelpLayerClosed to remove it.
void BaseLayer::onTutorialSelected() {
    removeSafely(helpLayer_.get());
    HelpLayer* help = HelpLayer::create();
    helpLayer_ = help;
    if (!help) return;
    help->registerObserver(this);
    addToRunningScene(help);
}

void BaseLayer::onHelpLayerClosed() {
    GameGlobal::playSound(kCloseSound);
    removeSafely(helpLayer_.get());
    helpLayer_.reset();
}

void BaseLayer::onMainMenuSelected() {
    // The logout comes before the maker is looked at, so it happens even when no main menu scene
    // can be made; the current scene then stays.
    AccountManager::sharedInstance()->logout();
    if (!mainMenuSceneMaker()) return;
    if (stage::Scene* scene = mainMenuSceneMaker()()) {
        GameManager::sharedManager()->getSceneManager()->replaceScene(scene);
    }
}

void BaseLayer::onCheckinSelected() { checkIn(); }

// Subscribes, shows the progress layer and sends the request. The two handlers merely note the
// outcome in checkinState_; finishCheckin turns it into a panel.
void BaseLayer::checkIn() {
    auto& center = stage::NotificationCenter::getInstance();
    // Subscribed before the request goes out, so an answer posted during the call itself is heard.
    center.addObserver(this, &BaseLayer::onSignInSucceed, kSignInSucceedNotification);
    center.addObserver(this, &BaseLayer::onSignInFailed, kSignInHttpFailedNotification);
    // A progress layer left from an earlier check-in is hidden before its handle is replaced.
    if (progressLayer_) progressLayer_->hide();
    progressLayer_ = FuzzyProgressLayer::create();
    if (stage::Scene* scene = runningScene()) progressLayer_->show(scene, {0, 0}, kPanelZOrder);
    // Must be set before the request: set afterwards, it would overwrite an outcome delivered
    // during the call.
    checkinState_ = kCheckinRunning;
    if (!AccountManager::sharedInstance()->checkIn()) checkinState_ = kCheckinFailed;
}

void BaseLayer::onSignInSucceed(stage::Ref*) {
    checkinState_ = kCheckinSucceeded;
    stopObservingSignIn();
}

void BaseLayer::onSignInFailed(stage::Ref*) {
    checkinState_ = kCheckinFailed;
    stopObservingSignIn();
}

// Either outcome ends both subscriptions, so results of check-ins started elsewhere later do not
// change this state.
void BaseLayer::stopObservingSignIn() {
    auto& center = stage::NotificationCenter::getInstance();
    center.removeObserver(this, kSignInSucceedNotification);
    center.removeObserver(this, kSignInHttpFailedNotification);
}

void BaseLayer::finishCheckin() {
    // The outcome is kept in a local because the state is cleared at once, leaving the bar ready
    // for another check-in.
    const bool succeeded = checkinState_ == kCheckinSucceeded;
    checkinState_ = kCheckinNone;
    if (progressLayer_) progressLayer_->hide();
    progressLayer_.reset();
    const CheckinData* data = AccountManager::sharedInstance()->getCheckinData();
    // A success without check-in data cannot fill the panel and is shown as the failure message
    // instead.
    if (succeeded && data) {
        addToRunningScene(CheckinLayer::create(data->getSuccess()));
        return;
    }
    addToRunningScene(MessageBoxLayer::create(StringTable::getText("checkin_failed_message"),
                                              StringTable::getText("checkin_failed_title"), nullptr));
}

}  // namespace zavro
