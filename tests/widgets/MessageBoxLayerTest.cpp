/*
 * Tests the message box, a dark mask with a card whose opening action has to end before the texts
 * and pictures appear and the buttons answer. Most tests write a small layout and pictures into a
 * temporary asset folder, open the box on a running scene, let the opening pass and then tap
 * buttons by widget name. A button tells the listener, if there is one, and the box then leaves
 * its parent. The last test does without the fixture and opens the box from the built assets, so
 * it sets up and resets the shared engine objects itself.
 */
#include "widgets/MessageBoxLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/driver/NodeLookup.h"
#include "engine/files/FileUtils.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/PictureCache.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "support/TempAssetRoot.h"

namespace zavro {
namespace {

// 0.5 s at the fixture's 1/60 s a frame. Tests that need the box open run one frame more, so that
// the end of the action has been handled.
constexpr int kOpeningFrames = 30;  // the fixture's "Animation0" lasts 0.5 s

// A card with the two buttons the box looks for and an opening action.
const std::string kCard = R"({
  "root": {"type": "Layout", "name": "Panel", "width": 640, "height": 960, "children": [
    {"type": "ImageView", "name": "Card", "picture": "card.png", "x": 320, "y": 500, "anchorX": 0.5, "anchorY": 0.5},
    {"type": "Button", "name": "Button_13", "normal": "ok.png", "x": 220, "y": 330, "anchorX": 0.5, "anchorY": 0.5},
    {"type": "Button", "name": "Button_5", "normal": "cancel.png", "x": 420, "y": 330, "anchorX": 0.5, "anchorY": 0.5}
  ]},
  "actions": [{"name": "Animation0", "duration": 0.5, "tracks": [
    {"widget": "Card", "keys": [{"time": 0, "scaleX": 0.2, "scaleY": 0.2}, {"time": 0.5, "scaleX": 1, "scaleY": 1}]}
  ]}]
})";

// Keeps the answers in order, so comparing the whole list also catches a second call or the wrong
// one.
struct Answers : MessageBoxListener {
    void onMessageBoxConfirmClick() override { heard.push_back("confirm"); }
    void onMessageBoxCancelClick() override { heard.push_back("cancel"); }
    std::vector<std::string> heard;
};

// The screen below the box: does it still hear taps?
struct ScreenTouches : stage::TouchHandler {
    bool onTouchBegan(stage::Touch&) override {
        ++began;
        return true;
    }
    int began = 0;
};

class MessageBoxLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The layout and its pictures have to be in place before a test creates the box, since the
        // buttons and the action come from this file.
        assets.write(MessageBoxLayer::kLayoutFile, kCard);
        assets.writePng("panelkit/Dialog/MessageBox/card.png", 480, 400);
        assets.writePng("panelkit/Dialog/MessageBox/ok.png", 150, 70);
        assets.writePng("panelkit/Dialog/MessageBox/cancel.png", 150, 70);
        assets.writePng("pictures/one.png", 40, 30);
        assets.writePng("pictures/two.png", 60, 50);
        scene = stage::Scene::create();
        stage::Director::getInstance().runWithScene(scene);
        backend.runFrames(1);
        dispatcher().addTargetedHandler(&screen, 0, true);
    }
    void TearDown() override {
        // The screen handler is a member of the fixture and the dispatcher holds a plain pointer
        // to it, so it goes first. The action manager is shared between tests, so the actions are
        // released as well, or the next test could meet those of this layout.
        dispatcher().removeHandler(&screen);
        stage::Director::getInstance().purge();
        stage::ui::LayoutActionManager::getInstance().releaseActions();
    }
    static stage::TouchDispatcher& dispatcher() { return stage::Director::getInstance().getTouchDispatcher(); }

    // The scene owns the box that is returned. A test in which the box closes and is looked at
    // afterwards wraps it in a RefPtr.
    MessageBoxLayer* open(MessageBoxListener* listener, const std::string& picture1 = {},
                          const std::string& picture2 = {}) {
        MessageBoxLayer* box = MessageBoxLayer::create("网络连接失败，请稍后再试。", "提示", listener, picture1, picture2);
        scene->addChild(box, 10);
        return box;
    }
    // Taps the named widget through the box's touch group, as a finger would.
    void tap(const std::string& name) {
        stage::Node* node = stage::findTouchable(*scene, stage::NodeRef{name, {}});
        // A failed ASSERT ends this helper and not the test that called it, so the checks after
        // tap() still run.
        ASSERT_NE(node, nullptr) << name;
        backend.tap(stage::touchCentre(*node));
        backend.runFrames(1);
    }

    test::TempAssetRoot assets;
    stage::HeadlessBackend backend{1.0f / 60};
    stage::Scene* scene = nullptr;
    ScreenTouches screen;
};

TEST_F(MessageBoxLayerTest, TextsAndPicturesAppearOnceTheCardHasOpened) {
    Answers answers;
    MessageBoxLayer* box = open(&answers, "pictures/one.png", "pictures/two.png");
    EXPECT_EQ(box->getOpacity(), 128) << "the box darkens the screen like a mask";
    // The texts were passed to create() but are held back until the card has opened.
    EXPECT_EQ(box->getTitleLabel()->getString(), "");
    EXPECT_EQ(box->getMessageLabel()->getString(), "");
    EXPECT_EQ(box->getPicture1View()->getTexture(), "");

    backend.runFrames(kOpeningFrames + 1);
    EXPECT_EQ(box->getTitleLabel()->getString(), "提示");
    EXPECT_EQ(box->getMessageLabel()->getString(), "网络连接失败，请稍后再试。");
    EXPECT_EQ(box->getPicture1View()->getTexture(), "pictures/one.png");
    EXPECT_EQ(box->getPicture2View()->getTexture(), "pictures/two.png");

    const auto& face = box->getTouchGroup()->getRootWidget()->getChildren();
    // Gives a node's place among the root widget's children. Later children are drawn over earlier
    // ones, so the higher index is the one on top.
    auto at = [&](const stage::Node* node) { return std::find(face.begin(), face.end(), node) - face.begin(); };
    EXPECT_GT(at(box->getPicture1View()), at(box->getPicture2View())) << "the first picture lies on top";
}

// No frame is run here: the places and sizes are fixed as soon as the box exists, before it has
// opened.
TEST_F(MessageBoxLayerTest, LabelsSitWhereTheBoxPutsThem) {
    MessageBoxLayer* box = open(nullptr);
    stage::ui::Label* title = box->getTitleLabel();
    stage::ui::Label* message = box->getMessageLabel();
    EXPECT_EQ(title->getFontSize(), 50);
    EXPECT_EQ(title->getPosition(), (stage::Vec2{320, 660}));
    EXPECT_EQ(message->getFontSize(), 24);
    EXPECT_EQ(message->getTextAreaSize(), (stage::Size{400, 89}));
    // Anchor (0, 1) is the top left corner, so the 400 by 89 text area at (130, 480) spans x from
    // 130 to 530 and y from 391 to 480.
    EXPECT_EQ(message->getAnchorPoint(), (stage::Vec2{0, 1}));
    EXPECT_EQ(message->getPosition(), (stage::Vec2{130, 480}));
    EXPECT_EQ(message->getTextVerticalAlignment(), stage::TextVAlignment::Center);
    EXPECT_EQ(box->getPicture1View()->getPosition(), (stage::Vec2{320, 560}));
}

// Pairs a button's widget name with the answer the listener should hear; the answer also serves as
// the test's name.
struct ButtonCase {
    const char* widget;
    const char* heard;
};

class MessageBoxButtons : public MessageBoxLayerTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MessageBoxButtons, AButtonTellsTheListenerOnceAndClosesTheBox) {
    Answers answers;
    // Closing takes the box off the scene, and this reference keeps it alive for the checks that
    // follow.
    stage::RefPtr<MessageBoxLayer> box(open(&answers));
    backend.runFrames(kOpeningFrames + 1);
    // Buttons are dead until the card has opened, so this makes sure a silent tap is not just an
    // early one.
    ASSERT_EQ(box->getTitleLabel()->getString(), "提示");
    tap(GetParam().widget);
    EXPECT_EQ(answers.heard, std::vector<std::string>{GetParam().heard});
    EXPECT_EQ(box->getParent(), nullptr);
    // A handler left behind would go on taking touches for a box that is no longer on the screen.
    EXPECT_FALSE(dispatcher().hasHandler(box.get()));
}

TEST_P(MessageBoxButtons, WithoutListenerAButtonStillClosesTheBox) {
    stage::RefPtr<MessageBoxLayer> box(open(nullptr));
    backend.runFrames(kOpeningFrames + 1);
    tap(GetParam().widget);
    EXPECT_EQ(box->getParent(), nullptr);
}

TEST_P(MessageBoxButtons, ButtonsDoNothingBeforeTheCardHasOpened) {
    Answers answers;
    MessageBoxLayer* box = open(&answers);
    // 15 of the 30 opening frames. tap() fails if it cannot find the widget, so the silence comes
    // from the box and not from a button that is not there yet.
    backend.runFrames(kOpeningFrames / 2);
    tap(GetParam().widget);
    EXPECT_TRUE(answers.heard.empty());
    EXPECT_EQ(box->getParent(), scene);
}

INSTANTIATE_TEST_SUITE_P(Both, MessageBoxButtons,
                         ::testing::Values(ButtonCase{"Button_13", "confirm"}, ButtonCase{"Button_5", "cancel"}),
                         [](const auto& info) { return std::string(info.param.heard); });

// A screen that closes itself when the player answers.
struct ClosingScreen : MessageBoxListener {
    // Takes away the box's parent, and the box with it, while the box is still busy with the click
    // that led here.
    void onMessageBoxConfirmClick() override { screen->removeFromParent(); }
    void onMessageBoxCancelClick() override {}
    stage::Node* screen = nullptr;
};

TEST_F(MessageBoxLayerTest, AListenerMayCloseTheScreenThatHoldsTheBox) {
    ClosingScreen closing;
    // The test holds no reference to the screen or the box, so the removal may destroy both during
    // the callback. The pointer must not be used after the tap, which is why the checks below go
    // through the scene.
    closing.screen = stage::Layer::create();
    scene->addChild(closing.screen);
    closing.screen->addChild(MessageBoxLayer::create("m", "t", &closing));
    backend.runFrames(kOpeningFrames + 1);
    tap("Button_13");
    // Gives anything still scheduled for the removed box the chance to run and show itself.
    backend.runFrames(2);
    EXPECT_TRUE(scene->getChildren().empty());
    EXPECT_EQ(stage::findTouchable(*scene, stage::NodeRef{"Button_13", {}}), nullptr);
}

TEST_F(MessageBoxLayerTest, TheScreenBelowHearsNothingWhileTheBoxIsShown) {
    MessageBoxLayer* box = open(nullptr);
    backend.runFrames(kOpeningFrames + 1);
    // The card is 480 by 400 around (320, 500), so it covers x from 80 to 560 and y from 300 to
    // 700. This tap misses it and the buttons, and the box still has to keep it from the screen.
    backend.tap({30, 900});  // beside the card
    backend.runFrames(1);
    EXPECT_EQ(screen.began, 0);

    // The box is still on the scene here; being invisible is enough for it to stop claiming
    // touches.
    box->setVisible(false);
    backend.tap({30, 900});
    backend.runFrames(1);
    EXPECT_EQ(screen.began, 1) << "a hidden box lets touches through";
}

TEST_F(MessageBoxLayerTest, ABoxThatLeavesBeforeOpeningNeverOpens) {
    stage::RefPtr<MessageBoxLayer> box(open(nullptr));
    backend.runFrames(5);
    box->removeFromParent();
    // Twice the opening time. If leaving the scene did not stop the opening, the title would have
    // been set by now; the RefPtr keeps the box readable until then.
    backend.runFrames(kOpeningFrames * 2);
    EXPECT_EQ(box->getTitleLabel()->getString(), "");
}

TEST_F(MessageBoxLayerTest, AMissingLayoutGivesAMaskThatStillOpensItsTexts) {
    // Replaces the card that SetUp wrote, before the box is created.
    assets.write(MessageBoxLayer::kLayoutFile, "not json");
    stage::ui::LayoutActionManager::getInstance().releaseActions();
    MessageBoxLayer* box = open(nullptr);
    // With no layout there is no button to find, and the getter gives null instead of failing.
    EXPECT_EQ(box->getConfirmButton(), nullptr);
    // 65 frames are a little more than that second; the 31 that do for the real card would be too
    // few.
    backend.runFrames(65);  // a missing action still ends, after a second
    EXPECT_EQ(box->getTitleLabel()->getString(), "提示");
}

TEST(ShippedMessageBox, TheCardOpensWithItsButtonsAndPictures) {
    stage::FileUtils::setAssetRoot(ZAVRO_TEST_BUILT_ASSETS);
    // The picture cache is shared, so pictures that earlier tests failed to find must not show up
    // in the list checked below.
    stage::PictureCache::getInstance().purge();
    stage::HeadlessBackend backend{1.0f / 60};
    stage::Scene* scene = stage::Scene::create();
    stage::Director::getInstance().runWithScene(scene);
    MessageBoxLayer* box = MessageBoxLayer::create("message", "title", nullptr);
    scene->addChild(box);
    ASSERT_NE(box->getConfirmButton(), nullptr);
    ASSERT_NE(box->getCancelButton(), nullptr);
    // Checked on its own because a box without its action opens too, after a second, and the title
    // alone would not tell the two apart.
    ASSERT_NE(stage::ui::LayoutActionManager::getInstance().getAction(MessageBoxLayer::kLayoutFile, "Animation0"),
              nullptr);
    backend.runFrames(60);
    EXPECT_EQ(box->getTitleLabel()->getString(), "title");
    stage::OffscreenTarget target;
    // Drawing asks for the pictures, so the list of missing ones says something only after a whole
    // scene has been drawn.
    target.drawScene(*scene);
    EXPECT_EQ(stage::PictureCache::getInstance().missingPictures(), std::vector<std::string>{});

    // Puts back what the test changed for the whole process: the scene, the actions, the pictures
    // and the asset root.
    stage::Director::getInstance().purge();
    stage::ui::LayoutActionManager::getInstance().releaseActions();
    stage::PictureCache::getInstance().purge();
    stage::FileUtils::setAssetRoot("");
}

}  // namespace
}  // namespace zavro
