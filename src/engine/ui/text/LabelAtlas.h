#pragma once
// LabelAtlas: a line of characters cut from a font picture, a grid of
// cells itemWidth x itemHeight read left to right, top to bottom, the first
// cell being startChar. The content size is itemWidth * characters by
// itemHeight, whatever the picture holds; characters before startChar or
// past the picture's last cell take their place but draw nothing. A missing
// picture draws nothing and joins PictureCache's missing record.
#include <memory>
#include <string>

#include "engine/scene/Node.h"

namespace stage {

struct PicturePixels;

class LabelAtlas : public Node {
public:
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile,
                              int itemWidth, int itemHeight, int startChar);

    using Node::init;
    bool init(const std::string& text, const std::string& charMapFile, int itemWidth,
              int itemHeight, int startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getCharMapFile() const { return charMapFile_; }

    void draw(Renderer& renderer) override;

private:
    std::string text_;
    std::string charMapFile_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startChar_ = 0;
    int columns_ = 0;  // cells of the picture
    int cells_ = 0;
    std::shared_ptr<const PicturePixels> picture_;
    bool pictureLoaded_ = false;
};

}  // namespace stage
