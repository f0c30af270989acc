#pragma once
// The editable elements of a level draft, kept as the file holds them: each
// attribute's name and text in file order with the white space before it,
// so an element nobody changed is written back byte for byte and a changed
// one keeps its line breaks. What the game makes of an element comes from
// the game's own readers (LevelLayout, GameLevelData), never from a second
// reading here.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/GameLevelData.h"
#include "data/LevelLayout.h"
#include "engine/base/Geometry.h"

namespace zavro::editor {

struct DraftAttribute {
    std::string name;
    std::string value;  // the text as a reader sees it (entities resolved)
    std::string before = " ";  // the white space in front of the name
};

// One element with its attributes ("<collide .../>", "<level .../>").
class DraftElement {
public:
    DraftElement() = default;
    DraftElement(std::string name, std::vector<DraftAttribute> attributes, std::string closing, std::string source);

    const std::string& name() const { return name_; }
    const std::vector<DraftAttribute>& attributes() const { return attributes_; }
    // Null when the element has no such attribute.
    const std::string* value(std::string_view attribute) const;
    // A new attribute goes where `order` puts it among the present ones
    // (at the end when `order` does not name it).
    void set(const std::string& attribute, const std::string& value, const std::vector<std::string_view>& order);
    void remove(std::string_view attribute);
    // The element's text: as it was read while unchanged.
    std::string text() const;

private:
    std::string name_;
    std::vector<DraftAttribute> attributes_;
    std::string closing_;  // the white space before "/>"
    std::string source_;   // the text as read; empty once changed
};

enum class DraftObjectKind { Devil, Block };

// A devil ("collide") or block ("block") of the object list.
struct DraftObject {
    std::string before;  // the file's text between this object and the one in front of it
    DraftElement element;
    LayoutObject game;   // the element as the game reads it
    int line = 0;        // where it started in the file as opened; 0 for a new one

    DraftObjectKind kind() const { return element.name() == "collide" ? DraftObjectKind::Devil : DraftObjectKind::Block; }
    const DevilElement* devil() const { return std::get_if<DevilElement>(&game); }
    const BlockElement* block() const { return std::get_if<BlockElement>(&game); }
    // px, py as the game reads them (without the design-area origin).
    stage::Vec2 position() const;
    // The route as the game reads it (empty for a circling block).
    const std::vector<stage::Vec2>& route() const;
};

// The level's catalogue record ("<level .../>").
struct DraftRecord {
    DraftElement element;
    std::shared_ptr<const GameLevelData> game;  // never null
};

// The objects as the game reads them, in list order.
std::vector<LayoutObject> gameObjects(const std::vector<DraftObject>& objects);

// An object's name, as the layout check gives it: "devil 2" is the second
// devil of the list, "block 1" the first block; empty past the list's end.
std::string objectName(const std::vector<DraftObject>& objects, std::size_t index);

// Re-reads the element as the game does.
void readGameView(DraftObject& object);
void readGameView(DraftRecord& record);

}  // namespace zavro::editor
