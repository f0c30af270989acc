#pragma once
// ui::LabelAtlas: a line of characters from a font picture as a widget
// (see the engine's LabelAtlas). It takes the label's size and is centred
// on it; until setProperty it shows nothing.
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/ui/text/LabelAtlas.h"
#include "engine/ui/widgets/Widget.h"

namespace stage::ui {

class LabelAtlas : public Widget {
public:
    static LabelAtlas* create();
    bool init() override;

    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                     int itemHeight, int startChar);
    void setString(const std::string& text);
    // Empty until setProperty.
    std::string getString() const { return atlas_ ? atlas_->getString() : std::string(); }
    std::string getCharMapFile() const { return atlas_ ? atlas_->getCharMapFile() : std::string(); }

    stage::LabelAtlas* getAtlasLabel() const { return atlas_.get(); }

private:
    void fitToText();

    RefPtr<stage::LabelAtlas> atlas_;
};

}  // namespace stage::ui
