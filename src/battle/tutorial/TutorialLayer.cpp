/*
 * Picks an armature by bullet kind or for the controls, and shows it centred on a dimmed layer
 * with a close menu attached. The create functions settle the kind and go through createPanel(),
 * which runs the constructor and then init(). The constructor registers the armature's file, which
 * init() relies on when it creates the armature by name, and the destructor takes the registration
 * back. From there the armature's own events move the animation on, while the menu's call-back
 * ends the panel.
 */
#include "battle/tutorial/TutorialLayer.h"

#include <iterator>

#include "data/GameLevelData.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/ui/menus/Menu.h"
#include "engine/ui/menus/MenuItemImage.h"

namespace zavro {

namespace {

constexpr unsigned char kDimOpacity = 128;
// In the armature's space, since the menu is the armature's child at 0,0: the button moves along
// if the armature is placed elsewhere.
constexpr stage::Vec2 kClosePosition{220, -415};
constexpr int kCloseMenuZ = 1;

struct TutorialKind {
    const char* armature;
    const char* file;
};

// Bullet kinds 1..6 in order; every other kind shows the green bullet's.
constexpr TutorialKind kBulletTutorials[] = {
    {"yuzidan", "armature/tutorial/yuzidan/yuzidan.ExportJson"},
    {"huazidan", "armature/tutorial/huazidan/huazidan.ExportJson"},
    {"niuzidan", "armature/tutorial/niuzidan/niuzidan.ExportJson"},
    {"mifengzidan", "armature/tutorial/mifengzidan/mifengzidan.ExportJson"},
    {"guijizidan", "armature/tutorial/guijizidan/guijizidan.ExportJson"},
    {"yinshenzidan", "armature/tutorial/yinshenzidan/yinshenzidan.ExportJson"},
};
constexpr TutorialKind kOtherBulletTutorial{"lvzidan", "armature/tutorial/lvzidan/lvzidan.ExportJson"};

const TutorialKind& tutorialOf(int bulletType) {
    // Taken from the table, so a row added at its end widens the accepted range by itself. Type 6
    // reads index 5, while 0, 7 and 8 fall through to the other tutorial.
    constexpr int count = static_cast<int>(std::size(kBulletTutorials));
    if (bulletType >= 1 && bulletType <= count) return kBulletTutorials[bulletType - 1];
    return kOtherBulletTutorial;
}

TutorialLayer* createPanel(bool uiTutorial, Box2dBulletType bulletType) {
    auto* layer = new TutorialLayer(uiTutorial, bulletType);
    if (!layer->init()) {
        // Not yet autoreleased at this point, so a panel whose init() failed is deleted directly;
        // its destructor still unregisters the file.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

}  // namespace

TutorialLayer* TutorialLayer::create(const GameLevelData* levelData) {
    if (!levelData) return nullptr;
    const int type = levelData->getBulletTutorialType();
    // Tested before the cast, because -1 is no bullet kind: passed on, it would miss the table and
    // show "lvzidan" instead of the controls.
    if (type == kUITutorialType) return createUITutorial();
    return create(static_cast<Box2dBulletType>(type));
}

// The bullet kind only fills the parameter here: with the flag set, neither the armature's name
// nor its file is looked up by it, though getBulletType() still returns it.
TutorialLayer* TutorialLayer::createUITutorial() { return createPanel(true, kBulletLvse); }

TutorialLayer* TutorialLayer::create(Box2dBulletType bulletType) { return createPanel(false, bulletType); }

TutorialLayer::TutorialLayer(bool uiTutorial, Box2dBulletType bulletType)
    : uiTutorial_(uiTutorial),
      bulletType_(bulletType),
      armatureFile_(uiTutorial ? kUITutorialFile : getTutorialFileName(bulletType)) {
    stage::ArmatureDataManager::getInstance().addArmatureFileInfo(armatureFile_);
}

TutorialLayer::~TutorialLayer() {
    if (!armatureFile_.empty()) stage::ArmatureDataManager::getInstance().removeArmatureFileInfo(armatureFile_);
    removeAllChildren();
}

std::string TutorialLayer::getTutorialArmatureName(int bulletType) { return tutorialOf(bulletType).armature; }

std::string TutorialLayer::getTutorialFileName(int bulletType) { return tutorialOf(bulletType).file; }

bool TutorialLayer::init() {
    if (!ColorLayer::init({0, 0, 0, kDimOpacity})) return false;

    armature_ = stage::Armature::create(uiTutorial_ ? kUITutorialArmature : getTutorialArmatureName(bulletType_));
    // Set before play() so that the listener is in place when the first movement reports its end.
    armature_->getAnimation()->setMovementEventListener(
        [this](stage::Armature* armature, stage::MovementEventType event, const std::string& name) {
            onArmatureAnimationFinished(armature, event, name);
        });
    addChild(armature_);
    const stage::Size window = stage::Director::getInstance().getWinSize();
    armature_->setPosition({window.width / 2, window.height / 2});
    armature_->getAnimation()->play("1", 0);

    auto* close = stage::MenuItemImage::create(kCloseNormal, kCloseSelected, [this](stage::MenuItem*) {
        onCloseSelected();
    });
    close->setPosition(kClosePosition);
    close->setBackKey(true);
    closeMenu_ = stage::Menu::create({close});
    closeMenu_->setPosition({0, 0});
    armature_->addChild(closeMenu_, kCloseMenuZ);
    return true;
}

void TutorialLayer::onArmatureAnimationFinished(stage::Armature* armature, stage::MovementEventType event,
                                                const std::string& name) {
    // Only the completion of "1" leads on to "2". When "2" completes, the name test fails and
    // nothing is restarted from here.
    if (event != stage::MovementEventType::Complete || name != "1") return;
    armature->getAnimation()->stop();
    armature->getAnimation()->play("2");
}

void TutorialLayer::onCloseSelected() {
    // The menu that called is a grandchild and the observer removes the
    // panel: it goes at the end of the frame, not under the menu's feet.
    retain();
    autorelease();
    if (observer_) {
        observer_->onTutorialLayerClosed();
        // With an observer, taking the panel away is left to it; removeFromParent() below serves
        // only a panel nobody listens to.
        return;
    }
    removeFromParent();
}

void TutorialLayer::onEnter() {
    // Before the children enter, so that the close menu is asked first.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    ColorLayer::onEnter();
}

void TutorialLayer::onExit() {
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    ColorLayer::onExit();
}

}  // namespace zavro
