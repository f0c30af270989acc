#pragma once
// Inspector: the right card. At the top the editor's commands (save, undo,
// redo, play, prove); below them two tabs: the selected object's
// attributes, or the level's record. Every attribute the layout format
// has is listed in the shipped files' order with its value (a dash when
// absent) and its limits, and changed with its "-" and "+" buttons: numbers
// step within their limits (an optional one below its least is removed),
// flags switch, a figure or picture steps through the palette's, items
// are added and dropped one at a time; "+" on a route or a circle centre
// starts drawing it on the field, "-" drops its last point or the centre.
// Under the list: what the last touched attribute means and its limits,
// and the last Prove. Buttons are named "inspector.ATTRIBUTE.minus" and
// ".plus" ("inspector.level.ATTRIBUTE..." on the record tab),
// "inspector.save", ".undo", ".redo", ".play", ".prove", ".tab.object",
// ".tab.level".
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "program/editor/DraftAttributes.h"
#include "program/editor/DraftEdit.h"

namespace stage {
class Label;
}

namespace zavro::editor {

class EditorButton;
class LevelDraft;

class Inspector : public stage::Node {
public:
    struct Actions {
        std::function<void(const DraftEdit&)> apply;
        std::function<void()> save, undo, redo, play, prove;
        // Drawing on the field: the selected block's route, or its centre.
        std::function<void()> drawRoute, placeCentre;
    };
    enum class Tab { Object, Level };

    static Inspector* create(Actions actions);
    using stage::Node::init;
    bool init(Actions actions);

    // Shows the draft's selected object (or the record) as it stands now.
    void show(const LevelDraft& draft, std::optional<std::size_t> selected);
    void setTab(Tab tab);
    Tab tab() const { return tab_; }
    bool press(const stage::Vec2& world);
    // The last Prove, in lines; `running` shows the working indicator.
    void showProve(const std::vector<std::string>& lines, bool running);

    // What a step of "-" (-1) or "+" (+1) makes of a number, flag, name or
    // item list, from its current text (null: absent); nothing when the step
    // changes nothing. Routes and centres are drawn on the field instead.
    struct Step {
        std::optional<std::string> value;  // nothing: remove
    };
    static std::optional<Step> stepOf(const AttributeSpec& spec, const std::string* current, int direction);

private:
    void addCommands();
    void rebuild();
    void addRow(const AttributeSpec& spec, const std::string* value, float y, bool record, bool editable);
    void step(const AttributeSpec& spec, bool record, int direction);
    std::string valueText(const AttributeSpec& spec, const std::string* value) const;

    Actions actions_;
    Tab tab_ = Tab::Level;
    const LevelDraft* draft_ = nullptr;
    std::optional<std::size_t> selected_;
    std::string hint_;
    std::vector<EditorButton*> commands_;
    std::vector<EditorButton*> rowButtons_;
    stage::Node* rows_ = nullptr;
    stage::Label* hintLabel_ = nullptr;
    stage::Node* prove_ = nullptr;
};

}  // namespace zavro::editor
