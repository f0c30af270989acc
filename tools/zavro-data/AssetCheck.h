#pragma once
// Checks asset files below the current asset root with the game's own
// readers: each path once, with the first who names it. A file that is
// there is opened as its kind is opened by the game (a picture decoded, a
// layout, armature or particle file parsed, a data file decrypted), and
// the assets it names in turn are checked too.
#include <string>
#include <vector>

#include "GameAssets.h"

namespace zavro::tool {

struct AssetReport {
    // One line per problem, in the order found: "missing PATH (named by
    // NAMER)" or "unreadable PATH: REASON (named by NAMER)".
    std::vector<std::string> problems;
    int checked = 0;
    int missing = 0;
    int unreadable = 0;
};

AssetReport checkAssets(const std::vector<NamedAsset>& names);

}  // namespace zavro::tool
