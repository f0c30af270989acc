// Every data-file reader, from the encrypted bytes up: the input is the
// plain text of a data file; the first byte picks the reader.
#include <cstddef>
#include <cstdint>

#include "FuzzFiles.h"
#include "app/GameGlobal.h"
#include "data/Box2dBulletManager.h"
#include "data/Box2dShapeManager.h"
#include "data/GameItemManager.h"
#include "data/StoryManager.h"
#include "progress/GameLevelManager.h"

using namespace zavro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // The first byte is the selector, so an empty input has nothing to choose with, and size - 1
    // below would wrap round.
    if (size == 0) return 0;
    std::string file = fuzz::writeEncryptedScratch("data", data + 1, size - 1);
    // A first byte of 7 gives 7 % 6 = 1, the level reader. A one-byte input still reaches a
    // reader, with empty plain text.
    switch (data[0] % 6) {
        case 0: GameGlobal::readStringTable(file); break;
        case 1: {
            GameLevelManager* levels = GameLevelManager::create();
            levels->parseLevelsProperty(file);
            // Looks each parsed level up again by its own world and level ids, so the look-up runs
            // on whatever ids parsing left.
            for (const auto& [key, level] : levels->getAllLevels()) {
                (void)level->getBulletTutorialType();
                (void)levels->getLevelData(level->getWorldId(), level->getLevelId());
            }
            GameLevelManager::destroy(levels);
            break;
        }
        case 2: {
            GameItemManager* items = GameItemManager::create();
            items->parseItemsData(file);
            GameItemManager::destroy(items);
            break;
        }
        case 3: {
            StoryManager* story = StoryManager::create();
            story->parseStoryData(file);
            StoryManager::destroy(story);
            break;
        }
        case 4: Box2dBulletManager::destroy(Box2dBulletManager::create(file)); break;
        case 5: {
            // Lives on the stack, so each input starts with a new object that ends at the closing
            // brace without a destroy call.
            Box2dShapeManager shapes;
            shapes.init(file);
            break;
        }
    }
    return 0;
}
