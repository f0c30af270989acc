#pragma once
// ArmatureFile: reads our JSON armature file (format in assets/README.md).
// Garbage never throws: a file that is not our format yields nothing, and
// within a good file an entry that is not sound is skipped or takes its
// documented default.
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace stage {

struct ArmatureFileContents {
    bool readable = false;  // false: missing, not JSON, or not our format
    std::vector<ArmatureData> armatures;
};

ArmatureFileContents parseArmatureFile(const std::string& document, const std::string& pictureDir);
// Reads `path` through FileUtils; bone pictures are named relative to the
// file's folder.
ArmatureFileContents readArmatureFile(const std::string& path);

}  // namespace stage
