/*
 * Builds the gallery scene: a backdrop, a card and a set of pages that are all made in init() and
 * kept as hidden children, with one visible at a time. Buttons and keys both end in turn(), which
 * wraps the index and hands it to show(); show() swaps the visible page and updates the caption
 * and the page number. The title table and the scene's node list share one index, so their order
 * must match.
 */
#include "program/Gallery.h"

#include <string>
#include <vector>

#include "engine/events/KeyboardDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/sound/SoundEngine.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/text/Label.h"
#include "engine/ui/text/LabelAtlas.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "program/GalleryLook.h"
#include "program/GalleryPages.h"

namespace zavro {

namespace {

using gallery::outlined;
using gallery::pillButton;

constexpr const char* kBackground = "GameImages/background/1.png";
constexpr const char* kCard = "GameImages/ui/panel_card.png";
constexpr const char* kPageDigits = "GameImages/font/16x23.png";
// The card's glossy header band, where the page's caption sits.
constexpr stage::Vec2 kCardCentre{320, 500};
constexpr stage::Vec2 kCaptionAt{320, 770};
// Given to the title, caption, buttons and page number. The title and the caption are added before
// the pages, so without it the pages would come after them in drawing order.
constexpr int kFrontZ = 5;

struct Page {
    const char* title;
    // Null for a page that needs the scene as its host. init() turns a null entry into a
    // MessageBoxPage and remembers it in messageBoxPage_, so a second null entry would replace the
    // first there.
    stage::Node* (*make)();
};

// The message box's page comes last; it is made by the scene, which hosts
// its box.
const std::vector<Page>& pages() {
    static const std::vector<Page> all = {
        {"Labels · 文字", gallery::labelsPage},       {"Layout · 布局", gallery::layoutPage},
        {"List view · 列表", gallery::listPage},      {"Armature · 骨骼动画", gallery::armaturePage},
        {"Particles · 粒子", gallery::particlesPage}, {"Progress · 进度", gallery::progressPage},
        {"Message box · 消息框", nullptr},
    };
    return all;
}

class GalleryScene : public stage::Scene, public stage::KeyboardHandler {
public:
    bool init() override {
        if (!stage::Scene::init()) return false;
        addChild(centredSprite(kBackground, {320, 480}));
        addChild(centredSprite(kCard, kCardCentre));
        addChild(outlined("Toolkit gallery · 工具画廊", 38, {320, 905}), kFrontZ);
        caption_ = outlined("", 30, kCaptionAt, gallery::kGold);
        caption_->setName("caption");
        addChild(caption_, kFrontZ);
        for (const Page& page : pages()) {
            stage::Node* made = page.make ? page.make() : (messageBoxPage_ = gallery::MessageBoxPage::create(this));
            made->setVisible(false);
            addChild(made);
            pages_.push_back(made);
        }
        stage::ui::TouchGroup* nav = stage::ui::TouchGroup::create();
        addChild(nav, kFrontZ);
        nav->addWidget(pillButton("previous", "◀ Back", "blue", {150, 80}, [this] { turn(-1); }));
        nav->addWidget(pillButton("next", "Next ▶", "orange", {490, 80}, [this] { turn(1); }));
        // The digit strip starts at '/', the character just before '0' in ASCII, so one atlas can
        // draw a text such as "3/7".
        pageNumber_ = stage::LabelAtlas::create("", kPageDigits, 16, 23, '/');
        pageNumber_->setAnchorPoint({0.5f, 0.5f});
        pageNumber_->setPosition(320, 80);
        pageNumber_->setScale(1.4f);
        addChild(pageNumber_, kFrontZ);
        stage::SoundEngine::getInstance().preloadEffect(kClickSound);
        // Comes last because show() uses the pages, the caption and the page number made above.
        show(0);
        return true;
    }

    void onEnter() override {
        stage::Scene::onEnter();
        stage::KeyboardDispatcher::getInstance().addHandler(this);
    }

    void onExit() override {
        stage::KeyboardDispatcher::getInstance().removeHandler(this);
        stage::Scene::onExit();
    }

    // While the message box is open it has the keys; Back reaches the box
    // itself first and cancels it.
    bool onKeyPressed(const std::string& key) override {
        if (messageBoxPage_ && messageBoxPage_->isBoxOpen()) return true;
        int by = key == "Right" ? 1 : key == "Left" || key == "Back" ? -1 : 0;
        if (by != 0) {
            // The pill buttons click by themselves, so only the key path has to play the sound
            // here.
            gallery::click();
            turn(by);
        }
        return by != 0;
    }

private:
    static stage::Sprite* centredSprite(const std::string& picture, const stage::Vec2& at) {
        stage::Sprite* sprite = stage::Sprite::create(picture);
        sprite->setPosition(at);
        return sprite;
    }

    void turn(int by) {
        int count = static_cast<int>(pages_.size());
        // Adding count before the second remainder keeps the index from going negative. With 7
        // pages, back from 0 gives (-1 + 7) % 7 = 6, and on from 6 gives 0.
        show(((shown_ + by) % count + count) % count);
    }

    void show(int index) {
        // shown_ still names the old page here, so it must be hidden before the index changes. On
        // the first call both are page 0, which is hidden and then shown.
        pages_[shown_]->setVisible(false);
        shown_ = index;
        pages_[shown_]->setVisible(true);
        caption_->setString(pages()[index].title);
        pageNumber_->setString(std::to_string(index + 1) + "/" + std::to_string(pages_.size()));
    }

    stage::Label* caption_ = nullptr;  // children
    stage::LabelAtlas* pageNumber_ = nullptr;
    gallery::MessageBoxPage* messageBoxPage_ = nullptr;
    // In the order of pages(), whose titles show() looks up by the same index.
    std::vector<stage::Node*> pages_;
    int shown_ = 0;
};

}  // namespace

stage::Scene* makeGalleryScene() { return stage::createAutoreleased<GalleryScene>(); }

}  // namespace zavro
