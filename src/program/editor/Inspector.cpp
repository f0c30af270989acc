/*
 * Builds the card from fixed parts made once in init() and from rows that rebuild() throws away
 * and makes again from the draft. A press goes from press() to a button's callback, for a row into
 * step(), which asks stepOf() for the new value and hands an edit to actions_.apply; the draft
 * itself is only read here. The card keeps a pointer to the draft, so the draft must outlive its
 * use here, and show() has to be called after a change for the rows to match it.
 */
#include "program/editor/Inspector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/actions/RotateActions.h"
#include "engine/actions/Repeat.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/text/Label.h"
#include "program/editor/EditorButton.h"
#include "program/editor/EditorLook.h"
#include "program/editor/LevelDraft.h"
#include "program/editor/Palette.h"

namespace zavro::editor {

namespace {

constexpr float kLeft = 968;
constexpr float kRowsTop = 680;
constexpr float kRowStep = 30;
constexpr float kRowWidth = 264;
constexpr float kRowLeft = 20;
constexpr unsigned char kFaded = 110;

// How far one press of "-" or "+" moves a number.
const std::map<std::string_view, double> kSteps = {
    {"px", 4},          {"py", 4},           {"moveSpeed", 10},     {"blockSpeed", 10},
    {"blockExplodeRange", 10}, {"blockAngel", 15}, {"rotateSpeed", 0.5}, {"bronze_score", 500},
    {"silver_score", 500}, {"gold_score", 500},
};
// Where an absent optional number starts.
const std::map<std::string_view, double> kFirstValues = {
    {"blood", 2},      {"blockSpeed", 60},  {"blockExplodeRange", 100}, {"rotateSpeed", 1},
    {"bullets", 5},    {"clockwise", 1},
};
constexpr int kFirstItem = 10001;
constexpr int kLastItem = 10005;

// A name without an entry moves by 1, so kSteps lists just the attributes that need another
// stride.
double stepOfName(std::string_view name) {
    auto found = kSteps.find(name);
    return found == kSteps.end() ? 1 : found->second;
}

// A trailing delimiter adds no empty piece, so "1,2;3,4;" split at ';' counts as two points, and
// empty text gives no pieces. An empty piece in the middle is kept.
std::vector<std::string> split(const std::string& text, char delimiter) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(delimiter, start)) != std::string::npos; start = end + 1) {
        out.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

std::string joined(const std::vector<std::string>& pieces, char delimiter) {
    std::string text;
    for (const std::string& piece : pieces) text += (text.empty() ? "" : std::string(1, delimiter)) + piece;
    return text;
}

std::optional<Inspector::Step> stepName(const std::vector<std::string>& names, const std::string* current, int direction) {
    if (names.empty()) return std::nullopt;
    auto found = current ? std::find(names.begin(), names.end(), *current) : names.end();
    const int count = static_cast<int>(names.size());
    // An absent name, or one that is not in the list, starts at the first entry whichever button
    // was pressed.
    int index = found == names.end() ? 0 : static_cast<int>(found - names.begin()) + direction;
    // The remainder of a negative number is negative in C++, so the count is added before the
    // second remainder: with 5 names, -1 becomes 4, and "-" on the first name wraps to the last.
    index = ((index % count) + count) % count;
    return Inspector::Step{names[static_cast<std::size_t>(index)]};
}

std::optional<Inspector::Step> stepItems(const std::string* current, int direction) {
    std::vector<std::string> items = current ? split(*current, '/') : std::vector<std::string>{};
    // "-" drops the item added last, not the highest number. When the last one goes, the whole
    // attribute is removed rather than left with empty text.
    if (direction < 0) {
        if (items.empty()) return std::nullopt;
        items.pop_back();
        if (items.empty()) return Inspector::Step{std::nullopt};
        return Inspector::Step{joined(items, '/')};
    }
    // "+" adds the lowest number not yet in the list and puts it at the end: "10001/10003" becomes
    // "10001/10003/10002". With all five present there is nothing to add and the step is refused.
    for (int id = kFirstItem; id <= kLastItem; ++id) {
        if (std::find(items.begin(), items.end(), std::to_string(id)) == items.end()) {
            items.push_back(std::to_string(id));
            return Inspector::Step{joined(items, '/')};
        }
    }
    return std::nullopt;
}

std::string limitsOf(const AttributeSpec& spec) {
    switch (spec.type) {
        case AttributeType::Integer:
        case AttributeType::Real: return numberText(spec.min) + " to " + numberText(spec.max);
        case AttributeType::Flag: return "0 or 1";
        case AttributeType::Text: return spec.required ? "a name" : "a name, optional";
        case AttributeType::Point: return "a point on the field";
        case AttributeType::PointList: return "drawn on the field";
        // This text repeats kFirstItem and kLastItem by hand, so it has to change together with
        // them.
        case AttributeType::ItemList: return "items 10001 to 10005";
    }
    return "";
}

// The attributes that the screen shows but does not change: a catalogue
// level keeps its number and layout name.
bool isFixed(const AttributeSpec& spec, bool record, bool inCatalogue) {
    if (!record) return false;
    // The layout name is fixed for a file outside the catalogue too; the two numbers are fixed
    // just inside it, where they are the key by which the record is found.
    if (spec.name == "referred_xml") return true;
    return inCatalogue && (spec.name == "world_id" || spec.name == "level_id");
}

}  // namespace

Inspector* Inspector::create(Actions actions) { return stage::createAutoreleased<Inspector>(std::move(actions)); }

bool Inspector::init(Actions actions) {
    if (!stage::Node::init()) return false;
    // Stored before the buttons are made, though their callbacks capture `this` and read actions_
    // only when pressed.
    actions_ = std::move(actions);
    addChild(sideCard("INSPECTOR", kLeft));
    addCommands();
    // Rows and Prove lines each get a holder node of their own, so that either can be emptied
    // without touching the card, the commands or the other.
    rows_ = stage::Node::create();
    addChild(rows_);
    hintLabel_ = stage::Label::create("", 13, {kRowWidth, 44});
    hintLabel_->setAnchorPoint({0, 1});
    hintLabel_->setPosition({kLeft + kRowLeft, 262});
    hintLabel_->setColor(kPale);
    hintLabel_->enableOutline(kOutline, 2);
    addChild(hintLabel_);
    prove_ = stage::Node::create();
    addChild(prove_);
    stage::Label* keys = stage::Label::create(
        "Ctrl+Z undo, Ctrl+Y redo, Ctrl+S save, F5 play\nDelete or right click removes, the wheel turns\n"
        "G grid on and off, Shift places freely",
        12, {kRowWidth, 0});
    keys->setAnchorPoint({0, 0});
    keys->setPosition({kLeft + kRowLeft, 46});
    keys->setColor(kPale);
    keys->enableOutline(kOutline, 2);
    addChild(keys);
    // Has to come after prove_ is created, since showProve() empties that node first.
    showProve({"Not proven yet."}, false);
    return true;
}

void Inspector::addCommands() {
    const EditorButton::Look small{"GameImages/ui/button_pill_blue.png", "", {84, 40}, 17};
    auto pill = [&](const std::string& name, const std::string& colour, const std::string& title, float x, float y,
                    float width, std::function<void()> pressed) {
        EditorButton::Look look = small;
        look.picture = "GameImages/ui/button_pill_" + colour + ".png";
        look.size.width = width;
        EditorButton* button = EditorButton::create(name, look, title, {kLeft + x, y}, std::move(pressed));
        addChild(button);
        // The node tree holds the buttons; commands_ keeps plain pointers for press() and
        // rebuild(), which finds the tabs, undo and redo by their names. Renaming a button here
        // means changing the name there.
        commands_.push_back(button);
    };
    pill("inspector.save", "green", "Save", 62, 840, 84, [this] { actions_.save(); });
    pill("inspector.undo", "blue", "Undo", 152, 840, 84, [this] { actions_.undo(); });
    pill("inspector.redo", "blue", "Redo", 242, 840, 84, [this] { actions_.redo(); });
    pill("inspector.play", "orange", "Play  F5", 87, 792, 134, [this] { actions_.play(); });
    pill("inspector.prove", "red", "Prove", 222, 792, 124, [this] { actions_.prove(); });
    const EditorButton::Look tab{kChipPicture, kChipSelectedPicture, {126, 30}, 16};
    for (auto [name, title, x, which] : {std::tuple{"inspector.tab.object", "Object", 87.0f, Tab::Object},
                                          std::tuple{"inspector.tab.level", "Level", 222.0f, Tab::Level}}) {
        // The tab is copied into `chosen` because a structured binding cannot be captured by its
        // own name before C++20.
        EditorButton* button = EditorButton::create(name, tab, title, {kLeft + x, 746}, [this, chosen = which] { setTab(chosen); });
        addChild(button);
        commands_.push_back(button);
    }
}

void Inspector::setTab(Tab tab) {
    tab_ = tab;
    rebuild();
}

void Inspector::show(const LevelDraft& draft, std::optional<std::size_t> selected) {
    // A newly selected object brings its tab forward, but showing the same selection again keeps
    // the tab. So a record edit made while object 3 stays selected does not throw the user off the
    // Level tab. With no selection the Level tab is forced.
    if (selected != selected_ && selected) tab_ = Tab::Object;
    if (!selected) tab_ = Tab::Level;
    draft_ = &draft;
    selected_ = selected;
    rebuild();
}

void Inspector::rebuild() {
    rows_->removeAllChildren();
    // The row buttons are children of rows_, so their pointers must be forgotten along with the
    // nodes, or press() would test buttons that are gone.
    rowButtons_.clear();
    for (EditorButton* button : commands_) {
        if (button->getName() == "inspector.tab.object") button->setSelected(tab_ == Tab::Object);
        if (button->getName() == "inspector.tab.level") button->setSelected(tab_ == Tab::Level);
    }
    hintLabel_->setString(hint_);
    // Before the first show() there is no draft; the tabs and the hint are already up to date by
    // this point.
    if (!draft_) return;
    // What cannot be done now is shown faded.
    for (EditorButton* button : commands_) {
        // Fading is only a look: press() does not test the opacity, so a faded button still calls
        // its action.
        if (button->getName() == "inspector.undo") button->setOpacity(draft_->canUndo() ? 255 : kFaded);
        if (button->getName() == "inspector.redo") button->setOpacity(draft_->canRedo() ? 255 : kFaded);
    }
    float y = kRowsTop;
    // The selection is an index, and an undo or a removal can leave it past the end of the list.
    // Such an index is treated like no selection, and no row buttons are made for it.
    if (tab_ == Tab::Object && (!selected_ || *selected_ >= draft_->objects().size())) {
        rows_->addChild(outlinedLabel("No object selected", 18, {kLeft + kRowLeft, 714}, kGold));
        rows_->addChild(outlinedLabel("Click one on the field to see it here", 14, {kLeft + kRowLeft, y}, kPale));
        return;
    }
    const bool record = tab_ == Tab::Level;
    if (record) {
        const std::string title = draft_->title() + (draft_->modified() ? "  (changed)" : "");
        rows_->addChild(outlinedLabel("level " + title, 18, {kLeft + kRowLeft, 714}, kGold));
        for (const AttributeSpec& spec : recordAttributes()) {
            addRow(spec, draft_->record().element.value(spec.name), y, true,
                   !isFixed(spec, true, draft_->inCatalogue()));
            y -= kRowStep;
        }
        return;
    }
    const DraftObject& object = draft_->objects()[*selected_];
    const bool devil = object.kind() == DraftObjectKind::Devil;
    const std::string* name = object.element.value(devil ? "collideName" : "blockName");
    const std::string* kind = object.element.value(devil ? "isYing" : "blockType");
    // A missing or unreadable kind counts as 0 for the title; the row below still shows the
    // attribute as it is.
    const int kindNumber = kind ? std::atoi(kind->c_str()) : 0;
    std::string title = objectName(draft_->objects(), *selected_) + ": " + (name ? *name : "?") + ", " +
                        (devil ? Palette::devilKindName(kindNumber) : Palette::blockKindName(kindNumber));
    rows_->addChild(outlinedLabel(title, 18, {kLeft + kRowLeft, 714}, kGold));
    for (const AttributeSpec& spec : attributesOf(object.kind())) {
        addRow(spec, object.element.value(spec.name), y, false, true);
        y -= kRowStep;
    }
}

std::string Inspector::valueText(const AttributeSpec& spec, const std::string* value) const {
    if (!value) return "-";
    if (spec.type == AttributeType::PointList) {
        const std::size_t points = split(*value, ';').size();
        return std::to_string(points) + (points == 1 ? " point" : " points");
    }
    if (spec.type == AttributeType::ItemList) {
        const std::size_t items = split(*value, '/').size();
        return std::to_string(items) + (items == 1 ? " item" : " items");
    }
    if (spec.type == AttributeType::Flag) return *value == "1" ? "on" : "off";
    // Up to 11 characters are shown whole; a text of 12 or more is cut to its first 10 and two
    // dots, so the label never exceeds 12 characters.
    return value->size() > 11 ? value->substr(0, 10) + ".." : *value;
}

void Inspector::addRow(const AttributeSpec& spec, const std::string* value, float y, bool record, bool editable) {
    stage::Sprite* back = stage::Sprite::create(kRowPicture);
    back->setAnchorPoint({0, 0.5f});
    back->setPosition({kLeft + kRowLeft, y});
    rows_->addChild(back);
    const std::string name(spec.name);
    rows_->addChild(outlinedLabel(name, 13, {kLeft + kRowLeft + 8, y + 5}, kWhite));
    rows_->addChild(outlinedLabel(limitsOf(spec), 10, {kLeft + kRowLeft + 8, y - 8}, kPale));
    stage::Label* shown = outlinedLabel(valueText(spec, value), 15, {kLeft + 196, y}, value ? kGold : kPale, {1, 0.5f});
    shown->setName(std::string("inspector.") + (record ? "level." : "") + name + ".value");
    rows_->addChild(shown);
    // A fixed attribute keeps its name, limits and value but gets no buttons, which is all that
    // keeps it from being changed on this card.
    if (!editable) return;
    const EditorButton::Look chip{kChipPicture, kChipSelectedPicture, {30, 26}, 18};
    const std::string prefix = std::string("inspector.") + (record ? "level." : "") + name;
    for (auto [suffix, title, x, direction] :
         {std::tuple{".minus", "-", 222.0f, -1}, std::tuple{".plus", "+", 256.0f, 1}}) {
        // `spec` is captured by value, so the callback has its own copy and does not depend on the
        // reference passed in.
        EditorButton* button = EditorButton::create(prefix + suffix, chip, title, {kLeft + x, y},
                                                    [this, spec, record, sign = direction] { step(spec, record, sign); });
        rows_->addChild(button);
        rowButtons_.push_back(button);
    }
}

// A level is played with bullets (1), against the clock (2), or against a
// clock of that many seconds (10 and more): the steps skip the numbers
// that mean nothing and go by 5 seconds.
std::optional<Inspector::Step> stepLevelType(const std::string* current, int direction) {
    // An absent type counts as 1. The steps up are 1, 2, 10, 15, 20 and so on; the steps down from
    // 12 are 10, 2 and 1, since 12 - 5 is held at 10 before the jump to 2.
    const long now = current ? std::strtol(current->c_str(), nullptr, 10) : 1;
    long next = now;
    if (direction > 0) next = now < 2 ? 2 : now < 10 ? 10 : now + 5;
    if (direction < 0) next = now > 10 ? std::max(10L, now - 5) : now > 2 ? 2 : 1;
    // Going up from 997 gives 999, and a further "+" changes nothing. An absent value is let
    // through the next test even when the number is the same, so that "-" can write out the 1 it
    // stood for.
    next = std::min(next, 999L);
    if (next == now && current) return std::nullopt;
    return Inspector::Step{std::to_string(next)};
}

std::optional<Inspector::Step> Inspector::stepOf(const AttributeSpec& spec, const std::string* current, int direction) {
    // Tested before the type, because plain number steps would stop at the values between 2 and
    // 10.
    if (spec.name == "level_type") return stepLevelType(current, direction);
    switch (spec.type) {
        case AttributeType::Integer:
        case AttributeType::Real: {
            // An absent number can only be started, by "+", at its entry in kFirstValues or else
            // at its least value. The clamp keeps a start from that table within the limits of the
            // spec.
            if (!current) {
                if (direction < 0) return std::nullopt;
                auto first = kFirstValues.find(spec.name);
                double start = first == kFirstValues.end() ? spec.min : first->second;
                return Step{numberText(std::clamp(start, spec.min, spec.max))};
            }
            const double now = std::strtod(current->c_str(), nullptr);
            // Removal takes a press of its own at the least value. With a least of 20 and a stride
            // of 10, an optional 25 goes first to 20 and only then away; a required number stays
            // at 20, as the clamp below leaves it unchanged.
            if (direction < 0 && !spec.required && now <= spec.min) return Step{std::nullopt};
            double next = now + direction * stepOfName(spec.name);
            if (spec.type == AttributeType::Integer) next = std::round(next);
            next = std::clamp(next, spec.min, spec.max);
            if (next == now) return std::nullopt;
            return Step{numberText(next)};
        }
        case AttributeType::Flag:
            // "+" sets "1" from either absent or "0". "-" goes down by stages: "1" becomes "0",
            // and "0" becomes absent, so a flag written as off stays distinct from one not
            // written.
            if (direction > 0) return current && *current == "1" ? std::nullopt : std::optional<Step>(Step{"1"});
            if (!current) return std::nullopt;
            return *current == "1" ? Step{"0"} : Step{std::nullopt};
        case AttributeType::Text:
            if (spec.name == "collideName") return stepName(Palette::figures(), current, direction);
            if (spec.name == "blockName") return stepName(Palette::blockPictures(), current, direction);
            return std::nullopt;
        case AttributeType::ItemList: return stepItems(current, direction);
        case AttributeType::Point:
        case AttributeType::PointList: return std::nullopt;
    }
    return std::nullopt;
}

void Inspector::step(const AttributeSpec& spec, bool record, int direction) {
    if (!draft_) return;
    // Set before any edit, as rebuild() copies it to the label. This is also why the branches that
    // change nothing still call rebuild(): otherwise the hint for the touched row would not
    // appear.
    hint_ = std::string(spec.name) + ": " + std::string(spec.meaning) + " (" + limitsOf(spec) + ")";
    const std::string name(spec.name);
    if (record) {
        if (auto next = stepOf(spec, draft_->record().element.value(spec.name), direction)) {
            actions_.apply(SetRecordField{name, next->value});
        } else {
            rebuild();
        }
        return;
    }
    if (!selected_) return;
    const std::size_t object = *selected_;
    // The index is not tested again here. Object rows exist only when rebuild() found it in range,
    // so the card must be shown afresh after the draft changes and before the next press.
    const DraftObject& current = draft_->objects()[object];
    if (spec.type == AttributeType::PointList) {
        const std::size_t points = current.element.value(spec.name) ? split(*current.element.value(spec.name), ';').size() : 0;
        if (direction > 0) return actions_.drawRoute();
        // The last point's index is one less than the count: with 3 points, point 2 is removed. A
        // lone point is taken away by removing the attribute, so no empty route is left behind.
        if (points > 1) return actions_.apply(RemoveRoutePoint{object, points - 1});
        if (points == 1) return actions_.apply(SetAttribute{object, name, std::nullopt});
        return rebuild();
    }
    if (spec.type == AttributeType::Point) {
        if (direction > 0) return actions_.placeCentre();
        if (current.element.value(spec.name)) return actions_.apply(SetAttribute{object, name, std::nullopt});
        return rebuild();
    }
    if (auto next = stepOf(spec, current.element.value(spec.name), direction)) {
        actions_.apply(SetAttribute{object, name, next->value});
    } else {
        rebuild();
    }
}

bool Inspector::press(const stage::Vec2& world) {
    for (const std::vector<EditorButton*>* list : {&commands_, &rowButtons_}) {
        for (EditorButton* button : *list) {
            if (button->contains(world)) {
                // The press may rebuild the rows, and with them the button.
                button->retain();
                button->press();
                button->release();
                // Leaving at once is needed, not just quicker: the press may have cleared and
                // refilled rowButtons_, which would make the running loop's iterators invalid.
                return true;
            }
        }
    }
    return false;
}

void Inspector::showProve(const std::vector<std::string>& lines, bool running) {
    // This also drops an earlier spinner, so a call with `running` false is what ends the
    // indicator.
    prove_->removeAllChildren();
    prove_->addChild(outlinedLabel("PROVE", 18, {kLeft + kRowLeft, 196}, kGold));
    float y = 170;
    for (const std::string& line : lines) {
        stage::Label* label = outlinedLabel(line, 14, {kLeft + kRowLeft + 4, y}, kWhite);
        label->setName("inspector.prove.line");
        prove_->addChild(label);
        y -= 22;
    }
    if (!running) return;
    // A turning point says the solver is at work.
    stage::Sprite* spinner = stage::Sprite::create(kCentrePicture);
    spinner->setName("inspector.prove.running");
    spinner->setPosition({kLeft + 266, 196});
    spinner->runAction(stage::RepeatForever::create(stage::RotateBy::create(1.0f, 360)));
    prove_->addChild(spinner);
}

}  // namespace zavro::editor
