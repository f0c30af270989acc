#pragma once
// The asset files the game names, each with the kind of reader that opens
// it and who names it: the paths the code declares, those it builds from
// the game's data (a level's layout from its record, the tutorial and
// sticker pictures of every level, the pictures of every bullet kind), and
// those that other assets name (a widget layout's pictures, an armature's
// bone pictures, a particle file's texture, a level layout's devils and
// blocks). Names are relative to the asset root.
#include <string>
#include <vector>

namespace zavro::tool {

enum class AssetKind { picture, font, sound, particles, armature, widgetLayout, dataFile, levelLayout };

struct NamedAsset {
    std::string path;
    AssetKind kind;
    std::string namer;  // "GameFailLayer", "level 2-7", "panelkit/X/X.json", ...
};

// What the code and the data files name directly. The data files are read
// below the current asset root.
std::vector<NamedAsset> assetsNamedByTheGame();

}  // namespace zavro::tool
