/*
 * Shows the help pages side by side in a horizontal scroll view, turned by arrow buttons or by
 * swiping. Both ways set forward_ and then animate the content offset; the scroll view reports
 * back to scrollViewDidScroll, which counts page_ on arrival and updates the arrows. The observer
 * hears of the buttons but not of swipes. Armature files are registered in init and unregistered
 * in the destructor.
 */
#include "widgets/HelpLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/GameGlobal.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/ui/menus/Menu.h"
#include "engine/ui/menus/MenuItemImage.h"
#include "engine/ui/scroll/ScrollView.h"

namespace zavro {

// The order here is the order of the pages. Each armature name is what init passes to
// Armature::create, so it has to be one that the file beside it defines.
const std::array<HelpPage, HelpLayer::kPages> HelpLayer::kHelpPages = {{
    {"chuji", "armature/tutorial/chuji/chuji.ExportJson"},
    {"mowang", "armature/tutorial/mowang/mowang.ExportJson"},
    {"chuenzhangshuohua", "armature/tutorial/chuenzhangshuohua/chuenzhangshuohua.ExportJson"},
    {"lvzidan", "armature/tutorial/lvzidan/lvzidan.ExportJson"},
    {"yuzidan", "armature/tutorial/yuzidan/yuzidan.ExportJson"},
    {"huazidan", "armature/tutorial/huazidan/huazidan.ExportJson"},
    {"niuzidan", "armature/tutorial/niuzidan/niuzidan.ExportJson"},
    {"mifengzidan", "armature/tutorial/mifengzidan/mifengzidan.ExportJson"},
    {"yinshenzidan", "armature/tutorial/yinshenzidan/yinshenzidan.ExportJson"},
    {"guijizidan", "armature/tutorial/guijizidan/guijizidan.ExportJson"},
}};

namespace {

constexpr const char* kClickSound = "GameSound/ui_dianji.mp3";
constexpr float kPageHeight = 960;
constexpr float kPageCentreY = 480;
constexpr float kBoundaryTolerance = 0.001f;
// Past this offset the last page is shown: a swipe never goes beyond it.
constexpr float kLastPageLimit = -6080;
constexpr float kSnapSpeed = 1000;  // pixels a second
constexpr stage::Vec2 kBackPosition{48, 48};
constexpr stage::Vec2 kNextPosition{592, 48};

// Measures the distance in pixels to the nearest whole page. With pages 640 wide, -640 is 0 away
// and counts as a boundary, while -650 is 10 away and does not. The tolerance absorbs float error
// left by dividing and animating.
bool nearPageBoundary(float offset) {
    const float pages = offset / HelpLayer::kPageWidth;
    return std::abs(pages - std::round(pages)) * HelpLayer::kPageWidth < kBoundaryTolerance;
}

stage::ArmatureDataManager& armatures() { return stage::ArmatureDataManager::getInstance(); }

}  // namespace

HelpLayer* HelpLayer::create() { return stage::createAutoreleased<HelpLayer>(); }

// Only detaches the layer; unlike a release, it gives back no reference that a caller took. Null
// is ignored.
void HelpLayer::destroy(HelpLayer* layer) {
    if (layer) layer->removeFromParent();
}

HelpLayer::~HelpLayer() {
    for (const HelpPage& page : kHelpPages) armatures().removeArmatureFileInfo(page.file);
}

bool HelpLayer::init() {
    if (!ColorLayer::init(stage::Color4B{0, 0, 0, 128})) return false;
    // Has to come before the loop below, which creates the armatures by name.
    for (const HelpPage& page : kHelpPages) armatures().addArmatureFileInfo(page.file);

    const stage::Size window = stage::Director::getInstance().getWinSize();
    scrollView_ = stage::ScrollView::create({kPageWidth, kPageHeight});
    scrollView_->getContainer()->setContentSize({kPageWidth, kPageHeight});
    scrollView_->setPosition(GameGlobal::zeroPoint);
    scrollView_->setDirection(stage::ScrollViewDirection::Horizontal);
    scrollView_->setDelegate(this);
    addChild(scrollView_);
    for (int i = 0; i < kPages; ++i) {
        stage::Armature* board = stage::Armature::create(kHelpPages[i].armature);
        // Centres each board in its own page: with pages 640 wide, page 0 sits at x 320 and page 1
        // at 960.
        board->setPosition({(i + 0.5f) * kPageWidth, kPageCentreY});
        board->getAnimation()->play("2");
        scrollView_->getContainer()->addChild(board);
    }

    backButton_ = stage::MenuItemImage::create("GameImages/pasters/ui/left_button.png",
                                               "GameImages/pasters/ui/left_button_selected.png",
                                               [this](stage::MenuItem*) { onBack(); });
    backButton_->setPosition(kBackPosition);
    // The first page has none before it. updateButtons runs only on a change of page, so the
    // opening state is set here.
    backButton_->setVisible(false);
    nextButton_ = stage::MenuItemImage::create("GameImages/pasters/ui/right_button.png",
                                               "GameImages/pasters/ui/right_button_selected.png",
                                               [this](stage::MenuItem*) { onNext(); });
    nextButton_->setPosition(kNextPosition);
    closeButton_ = stage::MenuItemImage::create("GameImages/public/close.png", "GameImages/public/close_selected.png",
                                                [this](stage::MenuItem*) { onClose(); });
    closeButton_->setBackKey(true);
    const stage::Size closeSize = closeButton_->getContentSize();
    closeButton_->setPosition({window.width - closeSize.width / 2, window.height - closeSize.height / 2});
    addChild(stage::Menu::create({backButton_, nextButton_, closeButton_}));
    return true;
}

bool HelpLayer::isScrolling() const { return !nearPageBoundary(scrollView_->getContentOffset().x); }

// A page is as wide as the canvas, not the window: a window wider than the
// canvas (a 3:4 tablet) shows the same pages with a margin.
void HelpLayer::switchToNextPage() {
    // Set before the scroll starts, because scrollViewDidScroll relies on it to count page_ up or
    // down.
    forward_ = true;
    scrollView_->setContentOffsetInDuration(scrollView_->getContentOffset() - stage::Vec2{kPageWidth, 0}, kPageTime);
}

void HelpLayer::switchToPreviousPage() {
    forward_ = false;
    scrollView_->setContentOffsetInDuration(scrollView_->getContentOffset() + stage::Vec2{kPageWidth, 0}, kPageTime);
}

// The click sounds even when the tap is then ignored because the pages are between two stops. The
// observer is told before the page limit is checked, so it hears of a tap on the last page too.
void HelpLayer::onNext() {
    GameGlobal::playSound(kClickSound);
    if (isScrolling()) return;
    if (observer_) observer_->onHelpLayerClickNext();
    if (page_ <= kPages - 2) switchToNextPage();
}

void HelpLayer::onBack() {
    GameGlobal::playSound(kClickSound);
    if (isScrolling()) return;
    if (observer_) observer_->onHelpLayerClickBack();
    if (page_ >= 1) switchToPreviousPage();
}

void HelpLayer::onClose() {
    // The menu calling is the layer's own child, and the observer removes
    // the layer: it goes at the end of the frame.
    retain();
    autorelease();
    if (observer_) {
        observer_->onHelpLayerClosed();
    } else {
        hide();
    }
}

void HelpLayer::scrollViewDidScroll(stage::ScrollView* view) {
    // Offsets turn negative as the pages advance, so the size alone is compared with page_.
    const float a = std::abs(view->getContentOffset().x);
    // Nothing changes while the view rests on the current page or is between pages. Going forward
    // from page 0 with pages 640 wide, 320 is passed over, and 640 differs from 0 and lies on a
    // boundary, so page_ becomes 1.
    if (a == page_ * kPageWidth || !nearPageBoundary(a)) return;
    page_ = std::clamp(forward_ ? page_ + 1 : page_ - 1, 0, kPages - 1);
    updateButtons();
}

void HelpLayer::updateButtons() {
    backButton_->setVisible(page_ != 0);
    nextButton_->setVisible(page_ != kPages - 1);
}

void HelpLayer::onEnter() {
    // Before the children enter, so that the scroll view, which lets the
    // finger through, is asked first.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    ColorLayer::onEnter();
}

void HelpLayer::onExit() {
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    ColorLayer::onExit();
}

// Keeps the starting point, from which onTouchEnded works out the direction. A hidden layer does
// not claim the touch.
bool HelpLayer::onTouchBegan(stage::Touch& touch) {
    touchStart_ = touch.getLocation();
    return isVisible();
}

void HelpLayer::onTouchEnded(stage::Touch& touch) {
    // A tap leaves the page alone; pages that the finger moved snap, even
    // when it came back to where it began (or the view would spring back to
    // the first page, its container being one page wide).
    if (!scrollView_->hasFingerMovedContent()) return;
    const float endX = touch.getLocation().x;
    // A finger that ends left of its start pulls the next page in; one that ends level with its
    // start counts as backward.
    forward_ = endX < touchStart_.x;
    snapToPage();
}

void HelpLayer::snapToPage() {
    const float x = scrollView_->getContentOffset().x;
    // The remainder keeps the sign of the offset: with pages 640 wide, -700 gives -60 and -1000
    // gives -360.
    const int r = static_cast<int>(x) % static_cast<int>(kPageWidth);
    // Up to half a page past a stop returns to that stop, further goes on to the next. With pages
    // 640 wide, -700 settles at -640 and -1000 at -1280. At -6100 the remainder is -340, which
    // would lead on to -6400, but the limit sends it back to -5760. A positive offset, from
    // pulling the first page right, returns to 0.
    const bool back = r >= -kPageWidth / 2 || x <= kLastPageLimit;
    const float target = back ? x - r : x - (r + kPageWidth);
    // The integer remainder leaves a fraction in the target: -700.4 gives -640.4. Rounding to a
    // whole page lets the exact comparison in scrollViewDidScroll recognise a return to the same
    // page.
    const float page = -std::round(std::abs(target) / kPageWidth) * kPageWidth;
    // The time follows the distance left, so the speed is constant: 60 pixels back take 0.06
    // seconds, 280 forward take 0.28.
    const float seconds = back ? std::abs(r) / kSnapSpeed : (r + kPageWidth) / kSnapSpeed;
    scrollView_->setContentOffsetInDuration({page, scrollView_->getContentOffset().y}, seconds);
}

}  // namespace zavro
