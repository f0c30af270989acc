/*
 * Builds one scene that pages through samples of the engine's toolkit: labels, layouts, lists,
 * armatures, particles and progress timers. A table pairs each title with a function that builds
 * the page's node; the scene calls them all in init, keeps the results as hidden children and
 * makes one visible at a time. The two buttons and the keyboard both lead to turn, which works out
 * the wrapped index and hands it to show. The page table, the scene's page list and the shown
 * index share one numbering, so they must stay in the same order.
 */
#include "app/program/Gallery.h"

#include <string>
#include <vector>

#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/events/KeyboardDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sound/SoundEngine.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/particles/ParticleSystem.h"
#include "engine/ui/progress/ProgressActions.h"
#include "engine/ui/progress/ProgressTimer.h"
#include "engine/ui/text/Label.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/WidgetReader.h"

namespace zavro {

namespace {

using stage::Color4B;
using stage::Vec2;

constexpr const char* kArmatureFile = "armature/devil_effect/bear/bear.ExportJson";
constexpr const char* kStar = "GameImages/public/star.png";

void click() { stage::SoundEngine::shared().playEffect(kClickSound, false); }

// The label comes back without a parent; the caller adds it to a page or to the scene.
stage::Label* text(const std::string& words, float size, const Vec2& at) {
    stage::Label* label = stage::Label::create(words, size);
    label->setPosition(at);
    label->enableOutline({20, 14, 48, 255}, 2);
    return label;
}

// A flat, coloured button with a title: a touch-enabled layout.
stage::ui::Layout* flatButton(const std::string& name, const std::string& title, const Color4B& colour,
                              const Vec2& centre, std::function<void()> pressed) {
    stage::ui::Layout* button = stage::ui::Layout::create();
    button->setName(name);
    button->setSize({180, 64});
    // With the anchor in the middle, `centre` is the button's centre: at {150, 80} a 180 x 64
    // button covers x 60 to 240 and y 48 to 112.
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(centre);
    button->setBackgroundColor(colour);
    button->setTouchEnabled(true);
    stage::ui::Label* label = stage::ui::Label::create(title, 26);
    // Half of the 180 x 64 size above, which centres the title; change both together.
    label->setPosition(90, 32);
    button->addChild(label);
    button->addTouchEventListener([pressed](stage::ui::Widget*, stage::ui::TouchEventType type) {
        // Acts on the release alone; the other phases of a touch are ignored.
        if (type == stage::ui::TouchEventType::Ended) pressed();
    });
    return button;
}

stage::Node* labelsPage() {
    stage::Node* page = stage::Node::create();
    page->addChild(text("The quick brown fox jumps over the lazy dog.", 26, {320, 720}));
    page->addChild(text("敏捷的棕色狐狸跳过了懒狗。", 34, {320, 650}));
    // The fixed 460 x 200 box is what makes this text wrap; the label further down has no box and
    // breaks just at its newlines.
    stage::Label* boxed = stage::Label::create(
        "Long text wraps inside its box and keeps its alignment. 长的文字在框里自动换行，并保持对齐。", 24,
        {460, 200}, stage::TextHAlignment::Center, stage::TextVAlignment::Center);
    boxed->setPosition(320, 450);
    boxed->setColor({255, 226, 120});
    page->addChild(boxed);
    stage::Label* plain = stage::Label::create("第一行\nSecond line\n第三行 third", 28);
    plain->setPosition(320, 260);
    page->addChild(plain);
    return page;
}

stage::Node* layoutPage() {
    stage::Node* page = stage::Node::create();
    stage::ui::TouchGroup* group = stage::ui::TouchGroup::create();
    page->addChild(group);
    stage::ui::Widget* panel = stage::ui::WidgetReader::widgetFromFile(kGalleryLayout);
    // Without the layout file the page is still valid, with an empty touch group, so the gallery's
    // numbering does not shift.
    if (!panel) return page;
    panel->setPosition(40, 260);
    group->addWidget(panel);
    // The names are those of widgets inside the layout; one that is not found is skipped and the
    // others still work.
    for (const char* name : {"fire", "ice", "leaf"}) {
        stage::ui::Widget* button = panel->findWidget(name);
        if (!button) continue;
        button->addTouchEventListener([](stage::ui::Widget*, stage::ui::TouchEventType type) {
            if (type != stage::ui::TouchEventType::Ended) return;
            click();
            auto& actions = stage::ui::LayoutActionManager::getInstance();
            // The second animation starts from the first one's end callback, so they run one after
            // the other. Neither lambda captures the panel, because the manager finds the
            // animations by the layout's file name.
            actions.playAction(kGalleryLayout, "Animation0", false, [] {
                stage::ui::LayoutActionManager::getInstance().playAction(kGalleryLayout, "Animation1");
            });
        });
    }
    return page;
}

stage::Node* listPage() {
    stage::Node* page = stage::Node::create();
    stage::ui::TouchGroup* group = stage::ui::TouchGroup::create();
    page->addChild(group);
    stage::ui::ListView* list = stage::ui::ListView::create();
    list->setName("list");
    list->setSize({420, 560});
    list->setPosition(110, 200);
    list->setItemsMargin(8);
    list->setTouchEnabled(true);
    // 24 rows of 60 with 23 gaps of 8 need 1624 units of height against the list's 560, so there
    // is plenty to scroll.
    for (int i = 1; i <= 24; ++i) {
        stage::ui::Layout* row = stage::ui::Layout::create();
        row->setSize({400, 60});
        // Odd rows take the lighter blue and even rows the darker, which keeps neighbours apart
        // while dragging.
        row->setBackgroundColor(i % 2 ? Color4B{70, 92, 190, 255} : Color4B{54, 72, 160, 255});
        stage::ui::Label* label =
            stage::ui::Label::create("Item " + std::to_string(i) + " · 第" + std::to_string(i) + "项", 24);
        label->setPosition(200, 30);
        row->addChild(label);
        list->pushBackCustomItem(row);
    }
    group->addWidget(list);
    page->addChild(text("Drag the list · 拖动列表", 24, {320, 800}));
    return page;
}

stage::Node* armaturePage() {
    stage::Node* page = stage::Node::create();
    // The file must be registered before the next line asks for an armature by name.
    stage::ArmatureDataManager::getInstance().addArmatureFileInfo(kArmatureFile);
    stage::Armature* bear = stage::Armature::create("bear");
    bear->setName("bear");
    bear->setPosition(320, 480);
    bear->setScale(2);
    bear->getAnimation()->play("1", 1);
    page->addChild(bear);
    stage::ui::TouchGroup* group = stage::ui::TouchGroup::create();
    page->addChild(group);
    // The lambda keeps a plain pointer to the bear; bear and button hang under the same page, so
    // neither should be taken off it alone.
    group->addWidget(flatButton("nextAnimation", "Animation", {200, 110, 40, 255}, {320, 260}, [bear] {
        click();
        const std::string& now = bear->getAnimation()->getCurrentMovementID();
        // Steps 1, 2, 3 and back to 1; an unknown movement also leads to 1. The next name is
        // chosen from `now` before play runs, so it does not matter that `now` refers to the
        // animation's own string.
        bear->getAnimation()->play(now == "1" ? "2" : now == "2" ? "3" : "1", 1);
    }));
    return page;
}

stage::Node* particlesPage() {
    stage::Node* page = stage::Node::create();
    stage::ParticleSystem* sparkles = stage::ParticleSystem::create("gallery/Sparkles.plist");
    sparkles->setPosition(320, 380);
    page->addChild(sparkles);
    page->addChild(text("A particle system · 粒子", 26, {320, 760}));
    return page;
}

// A progress timer over a dim copy of its picture, filling for ever.
stage::Node* progressTimer(stage::ProgressTimerType type, const Vec2& at) {
    stage::Node* holder = stage::Node::create();
    holder->setPosition(at);
    // Scaling the holder enlarges the dim copy and the timer alike, so they stay aligned.
    holder->setScale(5);
    stage::Sprite* ghost = stage::Sprite::create(kStar);
    ghost->setOpacity(60);
    holder->addChild(ghost);
    // The timer gets a sprite of its own, since the dim one already has the holder as parent.
    stage::ProgressTimer* timer = stage::ProgressTimer::create(stage::Sprite::create(kStar));
    timer->setType(type);
    if (type == stage::ProgressTimerType::Bar) {
        // The midpoint on the left edge and a change rate of 1 across, 0 upwards, make the bar
        // grow from left to right at full height.
        timer->setMidpoint({0, 0.5f});
        timer->setBarChangeRate({1, 0});
    }
    // Each round takes 2 seconds from 0 to 100 and then jumps back to empty.
    timer->runAction(stage::RepeatForever::create(stage::ProgressFromTo::create(2, 0, 100)));
    holder->addChild(timer);
    return holder;
}

stage::Node* progressPage() {
    stage::Node* page = stage::Node::create();
    page->addChild(progressTimer(stage::ProgressTimerType::Radial, {180, 480}));
    page->addChild(progressTimer(stage::ProgressTimerType::Bar, {460, 480}));
    page->addChild(text("Progress timers · 进度", 26, {320, 760}));
    return page;
}

// The message box is game code (the shared widgets' MessageBoxLayer); its
// page names the place it takes once that exists.
stage::Node* messageBoxPage() {
    stage::Node* page = stage::Node::create();
    page->addChild(text("The message box · 消息框", 26, {320, 760}));
    page->addChild(text("arrives with the game's shared widgets", 22, {320, 480}));
    return page;
}

// Holds a function rather than a node, so the table can exist before any page is built.
struct Page {
    const char* title;
    stage::Node* (*make)();
};

// The order here is the order on screen. The table is built on the first call and shared
// afterwards, so the returned reference stays valid.
const std::vector<Page>& pages() {
    static const std::vector<Page> all = {
        {"Labels · 文字", labelsPage},           {"Layout · 布局", layoutPage},
        {"List view · 列表", listPage},          {"Armature · 骨骼动画", armaturePage},
        {"Particles · 粒子", particlesPage},     {"Progress · 进度", progressPage},
        {"Message box · 消息框", messageBoxPage},
    };
    return all;
}

// Keeps pages_[i] as the node built by pages()[i], and shown_ as the index of the visible one.
class GalleryScene : public stage::Scene, public stage::KeyboardHandler {
public:
    bool init() override {
        if (!stage::Scene::init()) return false;
        addChild(stage::ColorLayer::create({22, 26, 58, 255}));
        addChild(text("Toolkit gallery · 工具画廊", 34, {320, 910}), 5);
        // Made empty here because show writes the text; it must exist before show(0) below. Order
        // 5 keeps title, caption and buttons above the pages, which are added at the default
        // order.
        caption_ = text("", 26, {320, 860});
        caption_->setName("caption");
        addChild(caption_, 5);
        for (const Page& page : pages()) {
            stage::Node* made = page.make();
            // All pages start hidden, so show has just the old and the new one to change.
            made->setVisible(false);
            addChild(made);
            pages_.push_back(made);
        }
        stage::ui::TouchGroup* nav = stage::ui::TouchGroup::create();
        addChild(nav, 5);
        nav->addWidget(flatButton("previous", "◀ Back", {90, 150, 90, 255}, {150, 80}, [this] { turn(-1); }));
        nav->addWidget(flatButton("next", "Next ▶", {230, 120, 40, 255}, {490, 80}, [this] { turn(1); }));
        stage::SoundEngine::shared().preloadEffect(kClickSound);
        // Needs the caption and the filled page list. shown_ is already 0, so the first page is
        // hidden and at once shown again.
        show(0);
        return true;
    }

    void onEnter() override {
        stage::Scene::onEnter();
        // Registered while the scene is on stage and taken off in onExit, so the dispatcher does
        // not keep a pointer to a scene that has left.
        stage::KeyboardDispatcher::shared().addHandler(this);
    }

    void onExit() override {
        stage::KeyboardDispatcher::shared().removeHandler(this);
        stage::Scene::onExit();
    }

    bool onKeyPressed(const std::string& key) override {
        // Right gives 1, Left and Back give -1, any other key 0. A 0 turns nothing and returns
        // false, which reports the key as unused.
        int by = key == "Right" ? 1 : key == "Left" || key == "Back" ? -1 : 0;
        if (by != 0) turn(by);
        return by != 0;
    }

private:
    void turn(int by) {
        click();
        int count = static_cast<int>(pages_.size());
        // The remainder of a negative number is negative in C++, hence the added count. With 7
        // pages, going back from 0 gives -1, then 6; going on from 6 gives 7, then 0.
        show(((shown_ + by) % count + count) % count);
    }

    // The index must lie within the page list; turn wraps it beforehand. The caption counts from
    // one, so index 0 reads "1/7" and the title.
    void show(int index) {
        pages_[shown_]->setVisible(false);
        shown_ = index;
        pages_[shown_]->setVisible(true);
        caption_->setString(std::to_string(index + 1) + "/" + std::to_string(pages_.size()) + "  " +
                            pages()[index].title);
    }

    stage::Label* caption_ = nullptr;
    std::vector<stage::Node*> pages_;  // children
    int shown_ = 0;
};

}  // namespace

// The scene comes back autoreleased, so the caller must run or retain it before the pool drains.
stage::Scene* makeGalleryScene() { return stage::createAutoreleased<GalleryScene>(); }

}  // namespace zavro
