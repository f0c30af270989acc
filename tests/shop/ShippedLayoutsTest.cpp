// The layouts the shop's screens load hold the widgets and the opening
// actions the screens look for; without them the screens still open.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/UIHelper.h"
#include "engine/ui/widgets/WidgetReader.h"
#include "engine/scene/Scene.h"
#include "shop/LoseStrengthHintLayer.h"
#include "shop/PopupShopLayer.h"
#include "shop/ShopFixture.h"
#include "shop/ShopLayer.h"
#include "shop/StrengthHintLayer.h"
#include "shop/UniqueItemPackageLayer.h"

namespace zavro {
namespace {

struct LayoutCase {
    const char* name;
    const char* file;
    std::vector<std::string> buttons;
    std::vector<std::string> widgets;
    bool opens;  // plays "Animation0"
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class ShippedLayouts : public test::ShopFixture, public ::testing::WithParamInterface<LayoutCase> {};

// Loads a layout by itself, without building its screen, so a widget that is gone is reported by
// name. The root is asserted first because the searches below start from it.
TEST_P(ShippedLayouts, HoldTheWidgetsTheScreensUse) {
    const LayoutCase& c = GetParam();
    stage::ui::Widget* root = stage::ui::WidgetReader::widgetFromFile(c.file);
    ASSERT_NE(root, nullptr) << c.file;
    // Buttons are sought by type as well as name: a widget with the right name but another type
    // gives null here. The second list asks for the name alone.
    for (const std::string& name : c.buttons) {
        EXPECT_NE(stage::ui::UIHelper::seekWidget<stage::ui::Button>(root, name), nullptr) << name;
    }
    for (const std::string& name : c.widgets) {
        EXPECT_NE(stage::ui::UIHelper::seekWidgetByName(root, name), nullptr) << name;
    }
    // Actions are looked up by file name without folders:
    // "panelkit/LoseStrengthUI/tilimianban_1.json" becomes "tilimianban_1.json". With no slash,
    // npos + 1 wraps to 0 and the whole name is kept.
    const std::string fileName = std::string(c.file).substr(std::string(c.file).rfind('/') + 1);
    // Checked both ways: a row with opens set to false fails if the action does exist.
    EXPECT_EQ(stage::ui::LayoutActionManager::getInstance().getAction(fileName, "Animation0") != nullptr, c.opens);
}

// The shop is the one row here without an opening action. A new button or widget that a screen
// looks up by name belongs in its row.
INSTANTIATE_TEST_SUITE_P(
    Screens, ShippedLayouts,
    ::testing::Values(
        LayoutCase{"Shop", ShopLayer::kLayoutFile, {"Button_23"}, {}, false},
        LayoutCase{"UniquePackage", UniqueItemPackageLayer::kLayoutFile, {"Button_3"}, {}, true},
        LayoutCase{"StrengthFull", StrengthHintLayer::kFullLayoutFile, {"Button_6", "Button_9"}, {}, true},
        LayoutCase{"StrengthLacked",
                   StrengthHintLayer::kLackedLayoutFile,
                   {"Button_8", "Button_9"},
                   {"Image_4", "Image_6", "Image_10"},
                   true},
        LayoutCase{"LoseStrength", LoseStrengthHintLayer::kLayoutFile, {"Button_5", "Button_6", "Button_7"}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

using UnreadableLayouts = test::ShopFixture;

TEST_F(UnreadableLayouts, TheScreensStillOpenAndRun) {
    for (const char* file : {ShopLayer::kLayoutFile, UniqueItemPackageLayer::kLayoutFile,
                             StrengthHintLayer::kFullLayoutFile, StrengthHintLayer::kLackedLayoutFile,
                             LoseStrengthHintLayer::kLayoutFile, PopupShopLayer::kLayoutFile}) {
        // Replaces the layouts in the temporary asset root, which must happen before the first
        // create(). The text starts as an object but is not valid JSON.
        assets.write(file, "{\"root\": [not json");
    }
    loadCatalogue();
    scene->addChild(ShopLayer::create());
    scene->addChild(UniqueItemPackageLayer::create());
    scene->addChild(StrengthHintLayer::create(false));
    scene->addChild(PopupShopLayer::create(10003));
    LoseStrengthHintLayer* warning = LoseStrengthHintLayer::create(true, LoseStrengthHintHome);
    scene->addChild(warning);
    // Seventy frames at 1/60 s are about 1.17 s; the usual 40 frames, about 0.67 s, would be too
    // short here.
    runFrames(70);  // a missing opening action still ends, after a second
    EXPECT_FALSE(warning->isOpening());
    // One child for each screen added above, so none has removed itself.
    EXPECT_EQ(scene->getChildrenCount(), 5u);
}

}  // namespace
}  // namespace zavro
