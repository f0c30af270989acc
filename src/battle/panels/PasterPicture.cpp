/*
 * Builds a sticker's path from its numbers: world 2, level 7 gives paster_2_7.png, while world 6
 * gives the default picture.
 */
#include "battle/panels/PasterPicture.h"

#include <cstdio>

namespace zavro {

namespace {

constexpr int kWorldsWithPasters = 5;

}  // namespace

std::string pasterPictureOf(int world, int level) {
    if (world > kWorldsWithPasters) return "GameImages/pasters/paster_default.png";
    char file[60];
    std::snprintf(file, sizeof file, "GameImages/pasters/paster_%d_%d.png", world, level);
    return file;
}

}  // namespace zavro
