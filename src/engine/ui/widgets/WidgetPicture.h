#pragma once
// WidgetPicture: a picture that a widget shows, by file name (relative to
// the asset root). Loading a name that cannot be read notes it in
// PictureCache's missing record; a missing picture has no size and draws
// nothing.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Renderer.h"

namespace stage::ui {

class WidgetPicture {
public:
    // An empty name shows nothing and is not missing.
    void load(const std::string& file);
    const std::string& file() const { return file_; }
    bool isLoaded() const { return found_; }
    // The picture's size in pixels, zero when it is not loaded.
    Size size() const { return size_; }

    // The region of the picture stretched over (0, 0, size) of the node
    // space that toWorld maps.
    void draw(Renderer& renderer, const AffineTransform& toWorld, const Size& size, const Color4B& tint,
              const ImageRegion& region = {}) const;

private:
    std::string file_;
    bool found_ = false;
    Size size_;
};

}  // namespace stage::ui
