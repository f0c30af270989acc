// Which picture draws a block: its world's own where the assets hold one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleArena.h"
#include "engine/sprites/PictureCache.h"

namespace zavro::testing {
namespace {

TEST(BlockPicture, AWorldShowsItsOwnPictureOfABlockAndTheSharedOneOtherwise) {
    // The arena plays world 2. The world pictures are given other sizes than
    // the shared ones only to tell here which one a block took.
    BattleArena arena("<block blockName=\"plank\" px=\"100\" py=\"300\" blockType=\"0\"/>"
                      "<block blockName=\"rock\" px=\"300\" py=\"300\" blockType=\"0\"/>"
                      "<block blockName=\"gem\" px=\"500\" py=\"300\" blockType=\"0\"/>",
                      1.0f / 60,
                      {{"GameImages/blocks/plank.png", {128, 24}},
                       {"GameImages/blocks/2/plank.png", {64, 24}},
                       {"GameImages/blocks/rock.png", {32, 32}},
                       {"GameImages/blocks/3/rock.png", {16, 16}}});
    struct Case {
        const char* what;
        stage::Size picture;
    };
    const Case cases[] = {
        {"the world's own", {64, 24}},
        {"another world's is not taken", {32, 32}},
        {"neither: the missing shared one's stand-in", {32, 32}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(arena.block(i)->getPictureSize(), cases[i].picture) << cases[i].what;
    }
    // Looking for the world's picture records none as missing.
    EXPECT_EQ(stage::PictureCache::getInstance().missingPictures(), std::vector<std::string>{"GameImages/blocks/gem.png"});
}

}  // namespace
}  // namespace zavro::testing
