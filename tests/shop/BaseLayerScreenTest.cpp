// The top bar drawn with the built assets over the world map's sky, with
// its function menu open, as a player sees it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "engine/files/FileUtils.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/PictureCache.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/widgets/Button.h"
#include "shop/BaseLayer.h"
#include "shop/ShopFixture.h"

namespace zavro {
namespace {

class BaseLayerScreen : public test::ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        stage::FileUtils::setAssetRoot(ZAVRO_TEST_BUILT_ASSETS);
        stage::PictureCache::getInstance().purge();
    }
};

bool reddish(const stage::Color4B& c) { return c.r > 170 && c.r > c.g + 60 && c.r > c.b + 40; }
bool bluish(const stage::Color4B& c) { return c.b > c.r + 30 && c.b > 90; }

TEST_F(BaseLayerScreen, ShowsHeartsGemsAndTheOpenMenu) {
    giveItems(10007, 1280);
    GameManager::sharedManager()->minusStrength(2);
    stage::Sprite* sky = stage::Sprite::create("GameImages/background/1.png");
    sky->setPosition({320, 480});
    scene->addChild(sky);
    BaseLayer* bar = BaseLayer::create(true);
    scene->addChild(bar);
    runFrames(90);
    now += 900;
    tap(bar->getFoldButton());
    runFrames(60);

    stage::OffscreenTarget target;
    ASSERT_TRUE(target.isValid());
    target.drawScene(*scene);
    EXPECT_EQ(stage::PictureCache::getInstance().missingPictures(), std::vector<std::string>{});
    // Hearts 0..2 full, 3 and 4 empty, on the left lobe (the life
    // background's left edge is at x 2); heart 3 is half refilled from below.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(reddish(target.pixelAtDesign({2 + 124.0f + 52 * i, 904})), i < 3) << "heart " << i;
    }
    EXPECT_TRUE(reddish(target.pixelAtDesign({2 + 118.0f + 52 * 3, 890}))) << "the ring's lower half";
    EXPECT_TRUE(bluish(target.pixelAtDesign({116 - 20, 62}))) << "the sound button is out";
}

}  // namespace
}  // namespace zavro
