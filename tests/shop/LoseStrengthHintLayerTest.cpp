/*
 * Drives the warning card by tapping its buttons by name in a running scene. The observer writes
 * down what it hears, and a test compares the whole record, so a repeated or wrong call shows up
 * as well as an absent one. Frames have to be run between adding the card and tapping it, because
 * its buttons stay dead while the opening action plays. With an observer the card remains in the
 * scene after a choice; without one it removes itself.
 */
#include "shop/LoseStrengthHintLayer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "shop/ShopFixture.h"

namespace zavro {
namespace {

struct Choices : LoseStrengthHintLayerObserver {
    void onLoseStrengthHintLayerCancelSelected() override { heard.push_back("cancel"); }
    void onLoseStrengthHintLayerConfirmSelected(LoseStrengthHintLayerType type) override {
        // The type is written as its number, so the expected strings rely on
        // LoseStrengthHintRestart being 0 and LoseStrengthHintHome being 1.
        heard.push_back("confirm " + std::to_string(type));
    }
    std::vector<std::string> heard;
};

struct ChoiceCase {
    LoseStrengthHintLayerType type;
    const char* button;
    const char* heard;
    friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.button << " type " << c.type; }
};

class LoseStrengthChoices : public test::ShopFixture, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LoseStrengthChoices, EachButtonReachesTheObserverOnceTheCardHasOpened) {
    Choices choices;
    LoseStrengthHintLayer* panel = LoseStrengthHintLayer::create(true, GetParam().type);
    panel->registerObserver(&choices);
    scene->addChild(panel);
    runFrames(test::kOpeningFrames);
    // A tap during the opening would leave the record empty, so stop here rather than report a
    // dead button.
    ASSERT_FALSE(panel->isOpening());
    tap(GetParam().button);
    EXPECT_EQ(choices.heard, std::vector<std::string>{GetParam().heard});
    EXPECT_EQ(panel->getParent(), scene) << "the observer removes the panel";
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, LoseStrengthChoices,
    ::testing::Values(ChoiceCase{LoseStrengthHintRestart, "Button_5", "confirm 0"},
                      ChoiceCase{LoseStrengthHintHome, "Button_5", "confirm 1"},
                      ChoiceCase{LoseStrengthHintRestart, "Button_6", "cancel"},
                      ChoiceCase{LoseStrengthHintHome, "Button_7", "cancel"}),
    [](const auto& info) { return std::string(info.param.button) + "_type" + std::to_string(info.param.type); });

using LoseStrengthHintLayerTest = test::ShopFixture;

TEST_F(LoseStrengthHintLayerTest, ButtonsDoNothingWhileTheCardOpens) {
    Choices choices;
    LoseStrengthHintLayer* panel = LoseStrengthHintLayer::create(true, LoseStrengthHintHome);
    panel->registerObserver(&choices);
    scene->addChild(panel);
    // Five frames fall well short of kOpeningFrames, which is 40.
    runFrames(5);
    ASSERT_TRUE(panel->isOpening());
    for (const char* button : {"Button_5", "Button_6", "Button_7"}) tap(button);
    EXPECT_TRUE(choices.heard.empty());
}

TEST_F(LoseStrengthHintLayerTest, DimmedOrClearAndClaimingEveryTouch) {
    stage::RefPtr<LoseStrengthHintLayer> dimmed(LoseStrengthHintLayer::create(true, LoseStrengthHintRestart));
    stage::RefPtr<LoseStrengthHintLayer> clear(LoseStrengthHintLayer::create(false, LoseStrengthHintRestart));
    EXPECT_EQ(dimmed->getOpacity(), 128);
    EXPECT_EQ(clear->getOpacity(), 0);
    stage::Touch touch(0, {10, 10});
    // The clear panel, with opacity 0, must still stop touches from reaching what lies beneath it.
    EXPECT_TRUE(clear->onTouchBegan(touch));
}

TEST_F(LoseStrengthHintLayerTest, WithoutObserverAButtonClosesThePanel) {
    // The RefPtr keeps the panel alive once it has left the scene, so that getParent() can still
    // be asked.
    stage::RefPtr<LoseStrengthHintLayer> panel(LoseStrengthHintLayer::create(true, LoseStrengthHintRestart));
    scene->addChild(panel.get());
    runFrames(test::kOpeningFrames);
    tap("Button_6");
    EXPECT_EQ(panel->getParent(), nullptr);
}

}  // namespace
}  // namespace zavro
