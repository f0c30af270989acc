// The shop's screens drawn with the built assets, as a player sees them:
// every picture they show exists.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "engine/files/FileUtils.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/PictureCache.h"
#include "shop/LoseStrengthHintLayer.h"
#include "shop/PopupShopLayer.h"
#include "shop/ShopFixture.h"
#include "shop/ShopLayer.h"
#include "shop/StrengthHintLayer.h"
#include "shop/UniqueItemPackageLayer.h"

namespace zavro {
namespace {

struct ScreenCase {
    const char* name;
    int strength;
    // A factory rather than a node, because the parameters are built before SetUp() has run, when
    // there is no scene, store or layout yet.
    std::function<stage::Node*()> make;
    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

class ShippedScreens : public test::ShopFixture, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The base step comes first, since it writes layouts to the temporary root and runs a frame.
    // Then the root moves to the built assets, and the purge clears what the cache gathered before
    // the move.
    void SetUp() override {
        ShopFixture::SetUp();
        stage::FileUtils::setAssetRoot(ZAVRO_TEST_BUILT_ASSETS);
        stage::PictureCache::getInstance().purge();
    }
};

TEST_P(ShippedScreens, EveryPictureShownIsDrawn) {
    loadCatalogue();
    giveItems(10007, 150);
    GameManager* game = GameManager::sharedManager();
    // Takes off the difference: at a strength of 5, a case asking for 3 removes 2. This must come
    // before make(), as the three strength hint cases make the same create(false) call and differ
    // in nothing but this value.
    game->minusStrength(game->getStrength() - GetParam().strength);
    scene->addChild(GetParam().make());
    // One second, longer than the 40 frames an opening needs, so the settled screen is what gets
    // drawn.
    runFrames(60);
    stage::OffscreenTarget target;
    target.drawScene(*scene);
    // Comparing with an empty list, not a count of zero, makes a failure print the picture names.
    EXPECT_EQ(stage::PictureCache::getInstance().missingPictures(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ShippedScreens,
    ::testing::Values(ScreenCase{"ShopGems", 5, [] { return ShopLayer::create(); }},
                      ScreenCase{"ShopItems", 5,
                                 [] {
                                     ShopLayer* shop = ShopLayer::create();
                                     shop->checkShopTab(ShopTabConsumable);
                                     return shop;
                                 }},
                      ScreenCase{"PopupShop", 5, [] { return PopupShopLayer::create(10003); }},
                      ScreenCase{"UniquePackage", 5, [] { return UniqueItemPackageLayer::create(); }},
                      ScreenCase{"StrengthFull", 5, [] { return StrengthHintLayer::create(false); }},
                      ScreenCase{"StrengthLacked", 3, [] { return StrengthHintLayer::create(false); }},
                      ScreenCase{"StrengthEmpty", 0, [] { return StrengthHintLayer::create(false); }},
                      ScreenCase{"LoseStrength", 5,
                                 [] { return LoseStrengthHintLayer::create(true, LoseStrengthHintRestart); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zavro
