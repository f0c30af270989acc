/*
 * Prints both numbers into a 16-byte buffer, where snprintf cuts an overlong text short, and pairs
 * each font picture with its own digit size.
 */
#include "battle/panels/LevelNumberLabel.h"

#include <cstdio>

#include "engine/ui/text/LabelAtlas.h"

namespace zavro {

stage::LabelAtlas* createLevelNumberLabel(int world, int level, LevelNumberFont font) {
    char text[16];
    std::snprintf(text, sizeof text, "%d-%d", world, level);
    if (font == LevelNumberFont::Big) return stage::LabelAtlas::create(text, kBigLevelNumberFont, 32, 46, '-');
    return stage::LabelAtlas::create(text, kSmallLevelNumberFont, 13, 21, '-');
}

}  // namespace zavro
