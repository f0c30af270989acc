#pragma once
// A fresh temporary directory that is the asset root while the object
// lives. The engine's picture cache and armature registry are forgotten on
// both ends, so no test sees another's assets.
#include <string>

#include "support/TempDir.h"

namespace zavro::test {

class TempAssetRoot : public TempDir {
public:
    TempAssetRoot();
    ~TempAssetRoot();

    std::string root() const { return path().string(); }
    // A picture of the given size whose pixel (x, y) is (x, y, 7, 255).
    void writePng(const std::string& name, int width, int height) const;
};

}  // namespace zavro::test
