/*
 * Builds the content of each gallery page as a tree of nodes placed in screen coordinates. Pages
 * with widgets put them in a touch group of their own, and the button callbacks hold plain
 * pointers to nodes of the same page. Most pages are put together by one function and keep no
 * state beyond their nodes and callbacks. Two are classes: the progress page reads its timer on
 * each update, and the message box page tracks an open box from openBox() until the box's answer
 * comes back through answered().
 */
#include "program/GalleryPages.h"

#include <vector>

#include "engine/actions/Repeat.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/particles/ParticleSystem.h"
#include "engine/ui/progress/ProgressActions.h"
#include "engine/ui/progress/ProgressTimer.h"
#include "engine/ui/text/Label.h"
#include "engine/ui/text/LabelAtlas.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/WidgetReader.h"
#include "program/Gallery.h"
#include "program/GalleryLook.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro::gallery {

namespace {

using stage::Color4B;
using stage::Vec2;

constexpr const char* kArmatureFile = "armature/devil_effect/bear/bear.ExportJson";
constexpr const char* kSmokePuff = "armature/cannon/paotaiyanwu/paoyun/1.plist";
constexpr const char* kSparkBurst = "armature/cannon/paotaiyanwu/paouyun2/paoyun2.plist";
constexpr const char* kBigDigits = "GameImages/font/32x46.png";
constexpr const char* kGreenDigits = "GameImages/font/23x32_Green.png";

// 75 + 490 / 2 = 320, the same middle that the other pages write as a plain number.
constexpr float kWellMidX = kWell.origin.x + kWell.size.width / 2;

// A page with a touch group for its widgets.
stage::ui::TouchGroup* addTouchGroup(stage::Node* page) {
    stage::ui::TouchGroup* group = stage::ui::TouchGroup::create();
    page->addChild(group);
    return group;
}

// Like outlined(), but with a fixed width at which the words wrap. The height is passed as 0, so
// only the width is set.
stage::Label* boxed(const std::string& words, float size, float width, const Vec2& at, const stage::Color3B& colour) {
    stage::Label* label = stage::Label::create(words, size, {width, 0}, stage::TextHAlignment::Center);
    label->setPosition(at);
    label->setColor(colour);
    label->enableOutline(kOutline, 2);
    return label;
}

}  // namespace

stage::Node* labelsPage() {
    stage::Node* page = stage::Node::create();
    page->addChild(outlined("Hello, world! · 你好，世界！", 34, {320, 665}, kGold));
    page->addChild(boxed("The quick brown fox jumps over the lazy dog.", 22, 470, {320, 598}, kWhite));
    page->addChild(outlined("敏捷的棕色狐狸跳过了懒狗。", 30, {320, 530}, kWhite));
    page->addChild(boxed("Long text wraps inside its box and keeps its alignment. 长的文字在框里自动换行，并保持对齐。",
                         22, 420, {320, 440}, kPale));
    page->addChild(boxed("第一行\nSecond line · 第二行", 24, 440, {320, 345}, kWhite));
    // The strip starts at '-', so '0' is cell 3 counted from 0 ('-', '.', '/', '0') and '1' is
    // cell 4.
    stage::LabelAtlas* digits = stage::LabelAtlas::create("1234567890", kBigDigits, 32, 46, '-');
    digits->setAnchorPoint({0.5f, 0.5f});
    digits->setPosition(320, 260);
    page->addChild(digits);
    return page;
}

stage::Node* layoutPage() {
    stage::Node* page = stage::Node::create();
    stage::ui::Widget* panel = stage::ui::WidgetReader::widgetFromFile(kGalleryLayout);
    // A layout that cannot be read leaves an empty page rather than a null one, because the scene
    // calls setVisible() on whatever it gets.
    if (!panel) return page;
    panel->setPosition(kWell.origin);
    addTouchGroup(page)->addWidget(panel);
    for (const char* name : {"panelTitle", "tapsCaption", "hint"}) {
        // The cast gives null for a name that is absent or belongs to another kind of widget, and
        // that name is then skipped.
        if (auto* label = dynamic_cast<stage::ui::Label*>(panel->findWidget(name)))
            label->getTextLabel()->enableOutline(kOutline, 2);
    }
    // May be null if the layout has no such widget; the listener below tests it before use.
    auto* taps = dynamic_cast<stage::ui::LabelAtlas*>(panel->findWidget("taps"));
    for (const char* name : {"fire", "ice", "leaf"}) {
        stage::ui::Widget* button = panel->findWidget(name);
        if (!button) continue;
        button->addTouchEventListener([taps, count = 0](stage::ui::Widget*, stage::ui::TouchEventType type) mutable {
            // A touch reports several phases; acting on the end alone gives one click and one run
            // of the action for each press.
            if (type != stage::ui::TouchEventType::Ended) return;
            click();
            if (taps) taps->setString(std::to_string(++count));
            // The second action is started from the first one's callback, so the two follow each
            // other instead of starting together.
            stage::ui::LayoutActionManager::getInstance().playAction(kGalleryLayout, "Animation0", false, [] {
                stage::ui::LayoutActionManager::getInstance().playAction(kGalleryLayout, "Animation1");
            });
        });
    }
    return page;
}

stage::Node* listPage() {
    stage::Node* page = stage::Node::create();
    stage::ui::ListView* list = stage::ui::ListView::create();
    list->setName("list");
    list->setSize({450, 420});
    // Half the list's width of 450 is 225, so it spans x 95 to 545 and y 270 to 690, inside the
    // well's 75 to 565 and 200 to 710.
    list->setPosition(kWellMidX - 225, 270);
    list->setItemsMargin(8);
    list->setTouchEnabled(true);
    // 24 rows of 64 with 23 gaps of 8 come to 1720, far more than the list's height of 420, so
    // there is something to drag.
    for (int i = 1; i <= 24; ++i) {
        stage::ui::Layout* row = stage::ui::Layout::create();
        row->setSize({430, 64});
        // Odd rows get the stronger tint and even rows the fainter one, so that neighbours can be
        // told apart.
        row->setBackgroundColor(i % 2 ? Color4B{120, 150, 255, 70} : Color4B{120, 150, 255, 36});
        // The pictures are numbered 0 to 8 and repeat: item 1 takes 0, item 9 takes 8 and item 10
        // takes 0 again.
        auto* icon = stage::ui::ImageView::create("GameImages/cannon/bullet_icon/" + std::to_string((i - 1) % 9) +
                                                  ".png");
        icon->setPosition(44, 32);
        row->addChild(icon);
        stage::ui::Label* label =
            stage::ui::Label::create("Item " + std::to_string(i) + " · 第" + std::to_string(i) + "项", 24);
        label->getTextLabel()->enableOutline(kOutline, 2);
        // Anchored at its left middle, the text starts at x 86 whatever its length, clear of the
        // icon and level with it at half the row's height.
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(86, 32);
        row->addChild(label);
        list->pushBackCustomItem(row);
    }
    addTouchGroup(page)->addWidget(list);
    page->addChild(outlined("Drag the list · 拖动列表", 22, {320, 234}, kPale));
    return page;
}

stage::Node* armaturePage() {
    stage::Node* page = stage::Node::create();
    // The file has to be registered first, since create() below finds the armature by name only.
    stage::ArmatureDataManager::getInstance().addArmatureFileInfo(kArmatureFile);
    stage::Armature* bear = stage::Armature::create("bear");
    bear->setName("bear");
    bear->setPosition(320, 500);
    bear->setScale(2);
    bear->getAnimation()->play("1", 1);
    page->addChild(bear);
    stage::Label* playing = outlined("Animation 1 · 动画 1", 26, {320, 665}, kGold);
    page->addChild(playing);
    addTouchGroup(page)->addWidget(pillButton("nextAnimation", "Animation", "green", {320, 270}, [bear, playing] {
        // This may refer to the animation's own id, which play() changes, so the next id is made
        // as a separate string before play() is called.
        const std::string& now = bear->getAnimation()->getCurrentMovementID();
        // Goes 1, 2, 3 and back to 1; any other id, an empty one included, also leads to 1.
        const std::string next = now == "1" ? "2" : now == "2" ? "3" : "1";
        bear->getAnimation()->play(next, 1);
        playing->setString("Animation " + next + " · 动画 " + next);
    }));
    return page;
}

stage::Node* particlesPage() {
    stage::Node* page = stage::Node::create();
    stage::ParticleSystem* sparkles = stage::ParticleSystem::create("gallery/Sparkles.plist");
    sparkles->setPosition(320, 420);
    page->addChild(sparkles);
    page->addChild(outlined("A fountain and a cannon's smoke · 粒子", 22, {320, 665}, kPale));
    addTouchGroup(page)->addWidget(pillButton("burst", "Burst", "orange", {320, 270}, [page] {
        for (const char* file : {kSmokePuff, kSparkBurst}) {
            // Each press adds two new systems to the page, so quick presses overlap instead of
            // restarting a running burst.
            stage::ParticleSystem* burst = stage::ParticleSystem::create(file);
            burst->setPosition(320, 560);
            burst->setScale(2);
            // Without this, finished bursts would pile up as children of the page with every
            // press.
            burst->setAutoRemoveOnFinish(true);
            page->addChild(burst);
        }
    }));
    return page;
}

namespace {

// A faint copy of a picture, the part a progress timer has not filled yet.
stage::Sprite* dimCopy(const std::string& picture, const Vec2& at, float scale) {
    // Uses the same picture, place and scale as the timer it lies under, so the two outlines
    // match.
    stage::Sprite* ghost = stage::Sprite::create(picture);
    ghost->setPosition(at);
    ghost->setScale(scale);
    ghost->setOpacity(70);
    return ghost;
}

// Two progress timers filling for ever, the radial one's percent beside it.
class ProgressPage : public stage::Node {
public:
    bool init() override {
        if (!stage::Node::init()) return false;
        // Added before the timer, so that the filled part draws over the faint copy.
        addChild(dimCopy("GameImages/ui/button_round_blue.png", {230, 530}, 1.6f));
        radial_ = filling("GameImages/ui/button_round_blue.png", stage::ProgressTimerType::Radial, {230, 530}, 1.6f);
        stage::Sprite* trough = stage::Sprite::create("GameImages/cannon/energy_bar_bg.png");
        trough->setPosition(320, 330);
        trough->setScale(2);
        addChild(trough);
        stage::ProgressTimer* bar =
            filling("GameImages/cannon/energy_bar.png", stage::ProgressTimerType::Bar, {320, 330}, 2);
        // With the midpoint on the left edge and change along x only, the bar grows from left to
        // right at full height; at 50 percent its left half shows.
        bar->setMidpoint({0, 0.5f});
        bar->setBarChangeRate({1, 0});
        percent_ = stage::LabelAtlas::create("0", kGreenDigits, 23, 32, '-');
        percent_->setAnchorPoint({0.5f, 0.5f});
        percent_->setPosition(440, 530);
        percent_->setScale(1.5f);
        addChild(percent_);
        addChild(outlined("Radial and bar · 圆形和条形", 22, {320, 665}, kPale));
        // update() uses radial_ and percent_ without a test, so both are set before updates are
        // asked for.
        scheduleUpdate();
        return true;
    }

    // The cast drops the fraction, so 99.7 shows as "99".
    void update(float) override { percent_->setString(std::to_string(static_cast<int>(radial_->getPercentage()))); }

private:
    // Makes a timer that runs from 0 to 100 in 2 seconds and starts over for ever, reaching 50
    // after 1 second. It adds the timer to the page itself, so callers must not add it again.
    stage::ProgressTimer* filling(const std::string& picture, stage::ProgressTimerType type, const Vec2& at,
                                  float scale) {
        stage::ProgressTimer* timer = stage::ProgressTimer::create(stage::Sprite::create(picture));
        timer->setType(type);
        timer->setPosition(at);
        timer->setScale(scale);
        timer->runAction(stage::RepeatForever::create(stage::ProgressFromTo::create(2, 0, 100)));
        addChild(timer);
        return timer;
    }

    stage::ProgressTimer* radial_ = nullptr;  // children
    stage::LabelAtlas* percent_ = nullptr;
};

}  // namespace

stage::Node* progressPage() { return stage::createAutoreleased<ProgressPage>(); }

MessageBoxPage* MessageBoxPage::create(stage::Node* host) { return stage::createAutoreleased<MessageBoxPage>(host); }

// The host is kept as a plain pointer and must be there whenever openBox() runs. The gallery
// passes its scene, which also holds this page as a child.
bool MessageBoxPage::init(stage::Node* host) {
    if (!stage::Node::init()) return false;
    host_ = host;
    addChild(outlined("A modal question · 模态对话框", 24, {320, 665}, kPale));
    stage::Sprite* devil = stage::Sprite::create("armature/devil_effect/imp/imp.png");
    devil->setPosition(320, 545);
    devil->setScale(1.6f);
    addChild(devil);
    answer_ = outlined("Not asked yet · 还没有问", 26, {320, 420}, kWhite);
    answer_->setName("answer");
    addChild(answer_);
    addTouchGroup(this)->addWidget(pillButton("openMessageBox", "Ask · 提问", "blue", {320, 290}, [this] { openBox(); }));
    return true;
}

void MessageBoxPage::openBox() {
    // One box at a time: while box_ is set, another call does nothing.
    if (box_) return;
    box_ = MessageBoxLayer::create("Shall the imp stay in the gallery?\n小鬼要留在画廊里吗？", "Question · 问题", this);
    box_->setName("messageBox");
    // kBoxZ is 10, above the 5 the scene gives its page buttons and captions, so the box draws
    // over them as well.
    host_->addChild(box_, kBoxZ);
}

void MessageBoxPage::onMessageBoxConfirmClick() { answered("You pressed OK · 你点了确定"); }

void MessageBoxPage::onMessageBoxCancelClick() { answered("You cancelled · 你点了取消"); }

// Both answers end here. Clearing box_ makes isBoxOpen() false, which gives the keys back to the
// scene and lets openBox() open a new box. The pointer is only dropped; this method does not take
// the box off the host.
void MessageBoxPage::answered(const std::string& words) {
    click();
    box_ = nullptr;
    answer_->setString(words);
}

}  // namespace zavro::gallery
