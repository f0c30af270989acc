#pragma once
// Palette: what can be placed on the field, on the left card: every devil
// figure of the shape catalogue and every block picture of the assets, as
// tiles with the game's own picture and a name, and for each the kinds 0..6
// as chips. Choosing a figure or picture also chooses the kind it usually
// has (a bear is armoured, a bomb picture a bomb); a chip changes it.
// Choosing the chosen tile again puts it down. Buttons are named for
// scripts: "palette.devil.imp", "palette.block.bomb", "palette.devil-kind.2",
// "palette.block-kind.0".
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "program/editor/DraftEdit.h"

namespace zavro::editor {

class EditorButton;

class Palette : public stage::Node {
public:
    static Palette* create();
    bool init() override;

    // True when a touch at the window point landed on one of its buttons,
    // which then did its part.
    bool press(const stage::Vec2& world);
    bool hasChoice() const { return choice_.has_value(); }
    void clearChoice();
    // The chosen object placed at a point of the layout file.
    std::optional<AddObject> placement(const stage::Vec2& file) const;
    // What the status line says of the choice.
    std::string choiceText() const;

    static const char* devilKindName(int kind);
    static const char* blockKindName(int kind);
    // The figures and pictures it offers.
    static std::vector<std::string> figures();
    static std::vector<std::string> blockPictures();

private:
    struct Choice {
        DraftObjectKind kind;
        std::string name;
    };

    void addSection(const std::string& title, float top, DraftObjectKind kind, const std::vector<std::string>& names);
    void choose(DraftObjectKind kind, const std::string& name);
    void chooseKind(DraftObjectKind kind, int value);
    void refresh();

    std::optional<Choice> choice_;
    int devilKind_ = 0;
    int blockKind_ = 0;
    std::vector<EditorButton*> buttons_;
};

}  // namespace zavro::editor
