#pragma once
// LevelSheet: every level's opening playfield on one picture, world by
// world in rows of ten, each thumbnail with its number, its kind (bullets
// or seconds), its star scores and the best play the solver found, so a
// designer sees the levels side by side instead of reading their files.
// The thumbnails are the game's own frames at the first moment to fire.
#include <string>
#include <vector>

#include "LevelSearch.h"

namespace zavro::solve {

struct SheetEntry {
    LevelResult result;
    std::string picture;  // the thumbnail's PNG; missing: an empty frame
    std::string kind;     // "5 bullets", "60 s"
    int bronze = 0, silver = 0, gold = 0;
};

// False (with `error`) when the sheet cannot be written.
bool drawLevelSheet(const std::vector<SheetEntry>& entries, const std::string& file, std::string& error);

}  // namespace zavro::solve
