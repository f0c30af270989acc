/*
 * Checks how a Sprite gets its size from its picture, what it falls back to when the picture
 * cannot be read, and how PictureCache keeps sizes, pixels and a list of missing names. The cases
 * look at both sides, since creating a sprite is what puts a bad name on the cache's list. That
 * cache is one shared object, so expectations about the whole list hold only if it starts out
 * empty.
 */
#include "engine/sprites/Sprite.h"

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/sprites/PictureCache.h"
#include "support/TempAssetRoot.h"

namespace stage {
namespace {

using zavro::test::TempAssetRoot;

class SpriteTest : public ::testing::Test {
protected:
    void TearDown() override { Director::getInstance().purge(); }
    TempAssetRoot assets;
};

TEST_F(SpriteTest, ContentSizeIsThePictureSizeAndTheAnchorItsCentre) {
    assets.writePng("GameImages/blocks/wall (long).png", 59, 30);
    Sprite* sprite = Sprite::create("GameImages/blocks/wall (long).png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(59, 30));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getTextureFile(), "GameImages/blocks/wall (long).png");
    EXPECT_FALSE(sprite->isPictureMissing());
    EXPECT_TRUE(PictureCache::getInstance().missingPictures().empty());

    // Placed by its centre.
    sprite->setPosition(100, 100);
    // With the anchor at the centre the corner lies half a size away: 100 - 59 / 2 = 70.5 and 100
    // - 30 / 2 = 85.
    EXPECT_EQ(sprite->getBoundingBox(), Rect(70.5f, 85, 59, 30));
}

TEST_F(SpriteTest, AbsentOrBrokenPicturesGiveTheFallbackSizeAndAreRecorded) {
    assets.write("not a picture.png", "this is text, not a PNG");
    assets.write("empty.png", "");
    // Just the eight-byte PNG signature, so the file starts like a picture but has no header to
    // read a size from.
    assets.write("cut.png", "\x89PNG\r\n\x1a\n");
    // An empty name counts as a picture that was asked for and not found, unlike create() without
    // a name, which records nothing.
    const char* names[] = {"nowhere.png", "not a picture.png", "empty.png", "cut.png", ""};
    for (const char* name : names) {
        Sprite* sprite = Sprite::create(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_TRUE(sprite->isPictureMissing()) << name;
        EXPECT_EQ(sprite->getContentSize(), kMissingPictureSize) << name;
        EXPECT_EQ(sprite->getTextureFile(), name);
    }
    Sprite::create("nowhere.png");  // recorded once
    // The list comes back sorted and without duplicates: "" is first although it was asked for
    // last, and the two requests for nowhere.png give one entry.
    EXPECT_EQ(PictureCache::getInstance().missingPictures(),
              (std::vector<std::string>{"", "cut.png", "empty.png", "not a picture.png", "nowhere.png"}));

    PictureCache::getInstance().clearMissingPictures();
    EXPECT_TRUE(PictureCache::getInstance().missingPictures().empty());
    Sprite::create("nowhere.png");  // still missing, so recorded again
    EXPECT_EQ(PictureCache::getInstance().missingPictures(), (std::vector<std::string>{"nowhere.png"}));
}

TEST_F(SpriteTest, ASpriteWithoutAPictureIsEmptyAndNotMissing) {
    Sprite* sprite = Sprite::create();
    // Without a name the size is zero and not kMissingPictureSize, which is kept for pictures that
    // failed to load.
    EXPECT_EQ(sprite->getContentSize(), Size());
    EXPECT_FALSE(sprite->isPictureMissing());
    EXPECT_TRUE(PictureCache::getInstance().missingPictures().empty());
}

TEST_F(SpriteTest, FlippingLeavesTheGeometryAlone) {
    assets.writePng("a.png", 10, 4);
    Sprite* sprite = Sprite::create("a.png");
    sprite->setFlippedX(true);
    sprite->setFlippedY(true);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_TRUE(sprite->isFlippedY());
    EXPECT_EQ(sprite->getContentSize(), Size(10, 4));
    // Flipping is held apart from the scale; a negative scale would show up here.
    EXPECT_EQ(sprite->getScaleX(), 1);
}

TEST(PictureCacheTest, SizesAndPixelsAreCachedByFullPath) {
    TempAssetRoot assets;
    assets.writePng("p.png", 3, 2);
    PictureCache& cache = PictureCache::getInstance();
    PictureInfo info = cache.info("p.png");
    EXPECT_TRUE(info.found);
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 2);

    auto pixels = cache.pixels("p.png");
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->width, 3);
    EXPECT_EQ(pixels->height, 2);
    // 3 * 2 pixels of 4 bytes make 24. Pixel (2, 1) starts at (1 * 3 + 2) * 4 = 20, so it is the
    // last one, and this assertion keeps the iterators below within the buffer.
    ASSERT_EQ(pixels->rgba.size(), 3u * 2 * 4);
    // Pixel (2, 1): rows from the top.
    EXPECT_EQ(std::vector<std::uint8_t>(pixels->rgba.begin() + 20, pixels->rgba.begin() + 24),
              (std::vector<std::uint8_t>{2, 1, 7, 255}));

    // Rewriting the file changes nothing until the cache is purged.
    assets.writePng("p.png", 5, 5);
    EXPECT_EQ(cache.info("p.png").width, 3);
    // A separate entry for the absolute path would have read the rewritten file and given 5.
    EXPECT_EQ(cache.info(assets.root() + "/p.png").width, 3);  // the same full path
    cache.purge();
    EXPECT_EQ(cache.info("p.png").width, 5);

    EXPECT_EQ(cache.pixels("absent.png"), nullptr);
    // Asking for pixels records a missing picture too, with no sprite involved.
    EXPECT_EQ(cache.missingPictures(), (std::vector<std::string>{"absent.png"}));
}

}  // namespace
}  // namespace stage
