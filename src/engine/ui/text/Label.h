#pragma once
// Label: a node that shows UTF-8 text in a TrueType font. Without a box
// (zero dimensions) each '\n' starts a line and nothing wraps; the content
// size is the text's extent. With a box the text wraps at word boundaries
// within its width (CJK text may break between any two characters), is
// aligned inside the box, and the content size is the box. The text is
// rendered white, so the node's colour tints it and its opacity fades it;
// an outline is drawn under the fill. A font that cannot be opened leaves
// the label empty (zero size unless a box is given), never a failure.
// Metrics need no display: headless layout knows the sizes.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/text/TextLayout.h"

namespace stage {

struct PicturePixels;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    // Uses the default font of FontLibrary.
    static Label* create(const std::string& text, float fontSize, const Size& dimensions = {},
                         TextHAlignment h = TextHAlignment::Left,
                         TextVAlignment v = TextVAlignment::Top);
    static Label* createWithFont(const std::string& fontFile, const std::string& text,
                                 float fontSize, const Size& dimensions = {},
                                 TextHAlignment h = TextHAlignment::Left,
                                 TextVAlignment v = TextVAlignment::Top);
    using Node::init;
    bool init(const std::string& fontFile, const std::string& text, float fontSize,
              const Size& dimensions, TextHAlignment h, TextVAlignment v);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // Empty font file: the default font.
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return fontFile_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment h);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment v);
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void enableOutline(const Color4B& color, int width);
    void disableOutline();
    bool isOutlined() const { return outlineWidth_ > 0; }

    // The number of laid-out lines (after wrapping).
    int getLineCount() const { return static_cast<int>(lines_.size()); }

    void draw(Renderer& renderer) override;

private:
    // Lines and content size, from the font's metrics.
    void relayout();
    // The pictures of the laid-out lines (fill, and outline if any).
    void renderPictures();

    std::string fontFile_;
    std::string text_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Color4B outlineColor_{0, 0, 0, 255};
    int outlineWidth_ = 0;

    std::vector<TextLine> lines_;
    int lineSkip_ = 0;
    bool picturesStale_ = true;
    std::shared_ptr<const PicturePixels> fill_;
    std::shared_ptr<const PicturePixels> outline_;
};

}  // namespace stage
