#pragma once
// EditorButton: a named picture with a title that does something when
// pressed: a palette tile, a kind chip, an inspector stepper, a command
// button. The picture is stretched to the button's size; a selected button
// shows its second picture. Buttons do not listen to touches themselves:
// the editor scene asks its panels which button a touch landed on, so
// that one handler decides between the panels and the field.
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace stage {
class Label;
class Sprite;
}  // namespace stage

namespace zavro::editor {

class EditorButton : public stage::Node {
public:
    struct Look {
        std::string picture;
        std::string selectedPicture;  // empty: the same picture
        stage::Size size;
        float titleSize = 18;
    };

    // The button's centre is at `centre` in its parent's space.
    static EditorButton* create(const std::string& name, const Look& look, const std::string& title,
                                const stage::Vec2& centre, std::function<void()> pressed);

    // True when the world point lies on the button while it is shown.
    bool contains(const stage::Vec2& world) const;
    void press();
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setTitle(const std::string& title);
    stage::Label* titleLabel() const { return title_; }

private:
    Look look_;
    std::function<void()> pressed_;
    stage::Sprite* picture_ = nullptr;
    stage::Label* title_ = nullptr;
    bool selected_ = false;
};

}  // namespace zavro::editor
