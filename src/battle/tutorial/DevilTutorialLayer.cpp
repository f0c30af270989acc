/*
 * Builds a dimmed panel from a layout file, gives it the level's picture and starts the layout's
 * action. create() turns away a null level, and init() then makes the children and calls
 * playAnimation(), so the action starts before the panel enters a scene. A shared flag decides
 * whether the action's end is still acted on: playAnimation() renews it and onExit() drops it.
 * Touches are claimed from onEnter() until onExit().
 */
#include "battle/tutorial/DevilTutorialLayer.h"

#include <cstdio>

#include "app/GameGlobal.h"
#include "data/GameLevelData.h"
#include "engine/director/Director.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "engine/ui/widgets/WidgetReader.h"

namespace zavro {

namespace {

constexpr unsigned char kDimOpacity = 128;
// The fixed parts of kPictureFormat take 30 characters and the terminator one more, so a resource
// name of up to 29 bytes fits whole; snprintf cuts a longer path at 59.
constexpr std::size_t kPathBufferSize = 60;

}  // namespace

std::string DevilTutorialLayer::pictureOf(const std::string& resource) {
    char path[kPathBufferSize];
    std::snprintf(path, sizeof path, kPictureFormat, resource.c_str());
    return path;
}

DevilTutorialLayer* DevilTutorialLayer::create(const GameLevelData* levelData) {
    // init() reads the level without a check of its own, so null has to stop here.
    if (!levelData) return nullptr;
    return stage::createAutoreleased<DevilTutorialLayer>(levelData);
}

DevilTutorialLayer::DevilTutorialLayer() = default;

DevilTutorialLayer::~DevilTutorialLayer() {
    // The action comes from the shared manager, so it is stopped only while its root is still this
    // panel's layout; one bound to another layout is left alone.
    if (action_ && action_->getRoot() == layout_ && action_->isPlaying()) action_->stop();
}

bool DevilTutorialLayer::init(const GameLevelData* levelData) {
    if (!ColorLayer::init({0, 0, 0, kDimOpacity})) return false;

    uiGroup_ = stage::ui::TouchGroup::create();
    uiGroup_->setPosition(GameGlobal::zeroPoint);
    addChild(uiGroup_);
    layout_ = stage::ui::WidgetReader::widgetFromFile(kLayoutFile);
    if (layout_) {
        const stage::Size window = stage::Director::getInstance().getWinSize();
        layout_->setAnchorPoint({0.5f, 0.5f});
        layout_->setPosition({window.width / 2, window.height / 2});
        uiGroup_->addWidget(layout_);
    }

    using stage::ui::UIHelper::seekWidget;
    if (auto* image = seekWidget<stage::ui::ImageView>(layout_, "Image_1")) {
        picturePath_ = pictureOf(levelData->devilBlockTutorialResource());
        image->loadTexture(picturePath_);
    }
    if (auto* close = seekWidget<stage::ui::Button>(layout_, "Button_3")) {
        close->setBackKey(true);
        close->setTouchEnabled(true);
        close->setPressedActionEnabled(true);
        close->setBright(true);
        close->setSelected(false);
        close->addTouchEventListener(
            [this](stage::ui::Widget* sender, stage::ui::TouchEventType type) { onCloseTouch(sender, type); });
    }
    playAnimation();
    return true;
}

void DevilTutorialLayer::playAnimation() {
    // The old call-back's flag dies with it, so an end it may still hear
    // does nothing.
    callback_ = std::make_shared<bool>(true);
    // The lambda holds the flag weakly: a shared copy would keep it alive, and expired() would
    // never become true.
    std::weak_ptr<bool> alive = callback_;
    action_ = stage::ui::LayoutActionManager::getInstance().playAction(kActionFile, "1", false, [this, alive] {
        if (alive.expired()) return;
        if (action_) action_->stop();
    });
}

void DevilTutorialLayer::onCloseTouch(stage::ui::Widget*, stage::ui::TouchEventType type) {
    // Only the end of a press closes the panel; other touch events pass without effect.
    if (type == stage::ui::TouchEventType::Ended) close();
}

void DevilTutorialLayer::close() {
    // The touch group that called is a child and the observer removes the
    // panel: it goes at the end of the frame, not under the group's feet.
    retain();
    autorelease();
    if (observer_) {
        observer_->onDevilTutorialLayerClosed();
        return;
    }
    removeFromParent();
}

void DevilTutorialLayer::onEnter() {
    // Before the children enter, so that the layout's touch group is asked first.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    ColorLayer::onEnter();
}

void DevilTutorialLayer::onExit() {
    // Leaving the running scene releases the call-back.
    callback_.reset();
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    ColorLayer::onExit();
}

}  // namespace zavro
