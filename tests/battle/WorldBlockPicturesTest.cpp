// The shipped worlds' own block pictures: each redraws a shared picture at
// its size, so a block's body, fitted to the shared picture by the layout
// check and to the shown one by the battle, is the same in every world.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/files/FileUtils.h"
#include "engine/sprites/PictureCache.h"

namespace zavro {
namespace {

TEST(WorldBlockPictures, EachHasTheSizeOfTheSharedPictureOfItsName) {
    stage::FileUtils::setAssetRoot(ZAVRO_TEST_BUILT_ASSETS);
    stage::PictureCache& pictures = stage::PictureCache::getInstance();
    pictures.purge();
    const std::filesystem::path blocks = std::filesystem::path(ZAVRO_TEST_BUILT_ASSETS) / "GameImages/blocks";
    bool anyWorld = false;
    for (int world = 1; world <= 5; ++world) {
        const std::filesystem::path folder = blocks / std::to_string(world);
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            const stage::PictureInfo own = pictures.info("GameImages/blocks/" + std::to_string(world) + "/" + name);
            const stage::PictureInfo shared = pictures.info("GameImages/blocks/" + name);
            SCOPED_TRACE("world " + std::to_string(world) + ": " + name);
            ASSERT_TRUE(own.found);
            ASSERT_TRUE(shared.found) << "a world's picture needs the shared one the layout check measures";
            EXPECT_EQ(own.width, shared.width);
            EXPECT_EQ(own.height, shared.height);
            anyWorld = true;
        }
    }
    EXPECT_TRUE(anyWorld) << "no world has pictures of its own";
    stage::FileUtils::setAssetRoot("");
}

}  // namespace
}  // namespace zavro
