/*
 * Lays out a full-screen album once and refills its shelf of slots each time another world is
 * shown. init builds the background, the scaled page, the title and the buttons, then calls
 * refreshWithWorld, which needs the shelf made by buildPage. Arrow buttons and swipes both end in
 * toLeftShelf or toRightShelf, which change world_ and have the shelf refilled from the stars the
 * game manager holds. The album is a touch handler only between onEnter and onExit.
 */
#include "widgets/PasterLayer.h"

#include <cstdio>
#include <string>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "engine/director/Director.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "engine/ui/widgets/WidgetReader.h"

namespace zavro {

namespace {

constexpr const char* kDefaultSticker = "GameImages/pasters/paster_default.png";
constexpr const char* kClickSound = "GameSound/ui_dianji.mp3";
constexpr const char* kDigitFont = "GameImages/font/16x23.png";
constexpr float kFrameY = 515.7f;
constexpr float kButtonInset = 66.1f;
constexpr float kButtonY = 54.7f;
constexpr float kArrowGap = 100.4f;
constexpr int kColumns = 4;
constexpr stage::Vec2 kFirstSlot{68.2f, 790.6f};
constexpr stage::Vec2 kSlotStep{133.9f, 175.9f};
// The page (frame and shelf, laid out on the 640 x 960 canvas) is shown
// scaled down, so that the title and its hint stand above it and the world
// count between the buttons below it, all inside the canvas.
constexpr float kPageScale = 0.82f;
constexpr float kPageFrameY = 466;  // where the frame's centre lands
constexpr float kTitleY = 895;
constexpr float kLabelY = 54.7f;

// World 2, level 7 gives "GameImages/pasters/paster_2_7.png". The longest name for the album's own
// worlds and levels, 5 and 20, has 34 characters and fits the buffer.
std::string stickerPicture(int world, int level) {
    if (world > PasterLayer::kWorlds) return kDefaultSticker;
    char name[64];
    std::snprintf(name, sizeof name, "GameImages/pasters/paster_%d_%d.png", world, level);
    return name;
}

}  // namespace

PasterLayer* PasterLayer::create() { return stage::createAutoreleased<PasterLayer>(); }

bool PasterLayer::init() {
    if (!ColorLayer::init(stage::Color4B{0, 0, 0, 0})) return false;
    group_ = stage::ui::TouchGroup::create();
    addChild(group_);
    stage::ui::Layout* root = group_->getRootWidget();
    const stage::Size size = root->getContentSize();

    // Later children lie on top of earlier ones, so the background goes in first, then the page,
    // the title and the buttons.
    stage::ui::ImageView* background = stage::ui::ImageView::create(kBackground);
    background->setPosition({size.width / 2, size.height / 2});
    root->addChild(background);
    buildPage(size);
    stage::ui::ImageView* title = stage::ui::ImageView::create(kTitle);
    title->setName("title");
    title->setPosition({size.width / 2, GameGlobal::zeroPoint.y + kTitleY});
    root->addChild(title);

    homeButton_ = addButton("home", kHomeButton, kHomeButtonSelected, {kButtonInset, kButtonY});
    homeButton_->setBackKey(true);
    // Counted from the right edge, so the arrows follow the root's width: at 640 the right one
    // stands at x = 573.9 and the left one at 473.5.
    const stage::Vec2 right{size.width - kButtonInset, kButtonY};
    rightButton_ = addButton("right", kRightButton, kRightButtonSelected, right);
    leftButton_ = addButton("left", kLeftButton, kLeftButtonSelected, {right.x - kArrowGap, right.y});

    world_ = 1;
    refreshWithWorld(world_);
    return true;
}

void PasterLayer::buildPage(const stage::Size& size) {
    page_ = stage::ui::Layout::create();
    page_->setContentSize({GameGlobal::screenWidth, GameGlobal::screenHeight});
    page_->setAnchorPoint({0.5f, 0.5f});
    const float centreY = GameGlobal::screenHeight / 2.0f;
    // The page scales about its centre, but kPageFrameY says where the frame's centre should land.
    // On a 960 high canvas the frame lies 515.7 - 480 = 35.7 above the page's centre, about 29.3
    // once scaled, so the page goes to 466 - 29.3 = 436.7 above the zero point.
    page_->setPosition({size.width / 2, GameGlobal::zeroPoint.y + kPageFrameY - (kFrameY - centreY) * kPageScale});
    page_->setScale(kPageScale);
    group_->getRootWidget()->addChild(page_);

    stage::ui::ImageView* frame = stage::ui::ImageView::create(kFrame);
    frame->setName("frame");
    frame->setPosition({GameGlobal::screenWidth / 2.0f, kFrameY});
    frame->setTouchEnabled(false);
    page_->addChild(frame);
    // The slots get a layout of their own, so refreshWithWorld can clear them all without losing
    // the frame.
    shelf_ = stage::ui::Layout::create();
    page_->addChild(shelf_);
}

stage::ui::Button* PasterLayer::addButton(const char* name, const char* normal, const char* pressed,
                                          const stage::Vec2& position) {
    stage::ui::Button* button = stage::ui::Button::create(normal, pressed);
    button->setName(name);
    button->setPosition(position);
    button->setTouchEnabled(true);
    button->setBright(true);
    button->setSelected(false);
    button->addTouchEventListener(
        [this](stage::ui::Widget* sender, stage::ui::TouchEventType type) { onButtonTouch(sender, type); });
    group_->getRootWidget()->addChild(button);
    return button;
}

// Draws the given world but leaves world_ as it is, so the callers here set world_ first; the
// arrows count on from world_, not from what was drawn last.
void PasterLayer::refreshWithWorld(int world) {
    shelf_->removeAllChildren();
    for (int i = 1; i <= kStickersPerWorld; ++i) {
        // Slots fill from the left, top row first: i = 7 gives row 1 and column 2, so x = 68.2 + 2
        // * 133.9 = 336 and y = 790.6 - 175.9 = 614.7.
        const int row = (i - 1) / kColumns;
        const int column = (i - 1) % kColumns;
        stage::ui::Widget* slot = stage::ui::WidgetReader::widgetFromFile(kSlotLayoutFile);
        // A slot that cannot be loaded leaves a gap; the others keep their places, since each
        // position comes from i alone.
        if (!slot) continue;
        slot->setPosition({kFirstSlot.x + column * kSlotStep.x, kFirstSlot.y - row * kSlotStep.y});
        slot->setTouchEnabled(false);
        shelf_->addChild(slot);
        auto* sticker = stage::ui::UIHelper::seekWidget<stage::ui::ImageView>(slot, "Image_4");
        if (!sticker) continue;
        if (GameManager::sharedManager()->getStar(world, i) >= 3) {
            sticker->loadTexture(stickerPicture(world, i));
            sticker->setTouchEnabled(false);
        } else {
            // The layout brings its own picture, so a level short of three stars has it taken out
            // and the bare slot stays.
            sticker->removeFromParent();
        }
    }
    stage::ui::LayoutActionManager::getInstance().playAction("tietuguajian_1.json", "Animation0", false, {});

    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", world, kWorlds);
    // Made on the first call only. Plate and label hang on the root widget, not on the shelf, so
    // clearing the shelf spares them and later calls just change the text.
    if (!worldLabel_) {
        const stage::Vec2 at{group_->getRootWidget()->getContentSize().width / 2, GameGlobal::zeroPoint.y + kLabelY};
        stage::ui::ImageView* plate = stage::ui::ImageView::create(kCountPlate);
        plate->setName("count_plate");
        plate->setPosition(at);
        group_->getRootWidget()->addChild(plate);
        worldLabel_ = stage::ui::LabelAtlas::create();
        // The glyph strip starts at '/', which comes right before '0' in ASCII, so a single run of
        // characters covers both the digits and the slash of "3/5".
        worldLabel_->setProperty(text, kDigitFont, 16, 23, '/');
        worldLabel_->setPosition(at);
        group_->getRootWidget()->addChild(worldLabel_);
    }
    worldLabel_->setString(text);
}

void PasterLayer::toLeftShelf() {
    GameGlobal::playSound(kClickSound);
    // Goes round at the low end: 3 becomes 2, and 1 becomes 5.
    world_ = world_ <= 1 ? kWorlds : world_ - 1;
    refreshWithWorld(world_);
}

void PasterLayer::toRightShelf() {
    GameGlobal::playSound(kClickSound);
    // The mirror of toLeftShelf: 4 becomes 5, and 5 becomes 1.
    world_ = world_ >= kWorlds ? 1 : world_ + 1;
    refreshWithWorld(world_);
}

void PasterLayer::onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type) {
    if (type != stage::ui::TouchEventType::Ended) return;
    if (sender == leftButton_) toLeftShelf();
    if (sender == rightButton_) toRightShelf();
    if (sender == homeButton_) close();
}

void PasterLayer::close() {
    GameGlobal::playSound(kClickSound);
    // The touch group calling is the album's own child, and the listener
    // removes the album: it goes at the end of the frame.
    retain();
    autorelease();
    // With a listener the removal is left wholly to it; the album takes itself off its parent only
    // when none is registered.
    if (listener_) {
        listener_->onPasterLayerClosed();
    } else {
        removeFromParent();
    }
}

void PasterLayer::onEnter() {
    // Before the children enter, so that the buttons are asked first.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    ColorLayer::onEnter();
}

void PasterLayer::onExit() {
    // Undoes the registration made in onEnter, so an album outside the scene is not asked about
    // touches.
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    ColorLayer::onExit();
}

bool PasterLayer::onTouchBegan(stage::Touch& touch) {
    // Kept for onTouchEnded, which measures the swipe from here. A hidden album declines the
    // touch.
    touchStart_ = touch.getLocation();
    return isVisible();
}

void PasterLayer::onTouchEnded(stage::Touch& touch) {
    // Only the sideways distance between start and end counts. From x = 300 to 270 is -30, a swipe
    // to the left that turns to the next world; from 300 to 320 is exactly 20 and does nothing, as
    // the distance must be exceeded.
    const float dx = touch.getLocation().x - touchStart_.x;
    if (dx < -kSwipeDistance) toRightShelf();
    if (dx > kSwipeDistance) toLeftShelf();
}

}  // namespace zavro
