// The playfield measured on the battle's layouts: the battery's panel below,
// the top bar above, the walls at the sides.
#include "battle/BattlePlayfield.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/cannon/ArtilleryBatteryLayer.h"
#include "battle/main/Box2dMainLayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/PictureCache.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dDevil.h"
#include "support/TempAssetRoot.h"

namespace zavro {
namespace {

// The measured layouts are left to the pool, which no frame drains here.
class BattlePlayfield : public ::testing::Test {
protected:
    void TearDown() override { stage::AutoreleasePool::current().drain(); }
};

TEST_F(BattlePlayfield, TheShippedBattleLeavesTheBandBetweenTheBatteryAndTheTopBar) {
    stage::FileUtils::setAssetRoot(ZAVRO_TEST_BUILT_ASSETS);
    stage::PictureCache::getInstance().purge();
    // The energy bar's trough tops the battery at 200; the top bar's strip
    // (132 high, centred at 894) ends at 828.
    EXPECT_EQ(battlePlayfield(), stage::Rect(0, 200, 640, 628));
}

// One picture of 100 x 40 in a layout of the canvas's size.
std::string layoutWith(const char* anchorY, float pictureY, bool visible = true) {
    return std::string(R"({"root": {"type": "Layout", "name": "root", "width": 640, "height": 960, "anchorX": 0, "anchorY": )") +
           anchorY + R"(, "children": [{"type": "ImageView", "name": "picture", "x": 320, "y": )" +
           std::to_string(pictureY) + R"(, "visible": )" + (visible ? "true" : "false") +
           R"(, "picture": "p.png"}]}})";
}

TEST_F(BattlePlayfield, IsMeasuredOnTheLayoutsAsTheBattlePlacesThem) {
    struct Case {
        const char* what;
        std::optional<std::string> battery;
        std::optional<std::string> topBar;
        std::optional<stage::Rect> field;
    };
    const Case cases[] = {
        // The bar's layout stands with its anchor at 750: 0.78125 of 960.
        {"both", layoutWith("0", 230), layoutWith("0.78125", 900), stage::Rect(0, 250, 640, 630)},
        {"the bar moved by its anchor", layoutWith("0", 230), layoutWith("0", 100), stage::Rect(0, 250, 640, 580)},
        {"the bar above the wall's top", layoutWith("0", 230), layoutWith("0.78125", 960), stage::Rect(0, 250, 640, 670)},
        {"a hidden picture", layoutWith("0", 230, false), layoutWith("0.78125", 900, false), stage::Rect(0, 40, 640, 880)},
        {"no battery", std::nullopt, layoutWith("0.78125", 900), std::nullopt},
        {"no top bar", layoutWith("0", 230), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempAssetRoot assets;
        const std::string battery = ArtilleryBatteryLayer::kLayoutFile;
        const std::string bar = Box2dMainLayer::kTopBarLayout;
        for (const std::string& file : {battery, bar}) {
            assets.writePng(file.substr(0, file.rfind('/') + 1) + "p.png", 100, 40);
        }
        if (c.battery) assets.write(battery, *c.battery);
        if (c.topBar) assets.write(bar, *c.topBar);
        EXPECT_EQ(battlePlayfield(), c.field);
    }
}

}  // namespace
}  // namespace zavro
