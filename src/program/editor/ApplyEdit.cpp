/*
 * Carries out one edit on a draft by visiting the DraftEdit variant with Editing, which has a call
 * operator for each kind of edit. An operator returns nothing on success or the reason for
 * refusing. An object or record exists twice, as the element with its attribute text and as the
 * game view read from it, so an attribute change is followed by readGameView. Most edits of
 * existing objects go through the private helpers, which check the index, the attribute name and
 * the value before writing.
 */
#include "program/editor/ApplyEdit.h"

#include <algorithm>

#include "program/editor/DraftAttributes.h"

namespace zavro::editor {

namespace {

// The indentation a new object gets: the first object's, else the usual.
std::string newObjectBefore(const DraftState& state) {
    // Only the part from the last line break on is taken, so a comment in front of that object is
    // not copied: "\n  <!-- a -->\n    " gives "\n    ". Objects with no line break before them
    // are skipped.
    for (const DraftObject& object : state.objects) {
        const std::size_t line = object.before.rfind('\n');
        if (line != std::string::npos) return object.before.substr(line);
    }
    return "\n        ";
}

// Works directly on the caller's state and keeps no copy to go back to, so an edit made of several
// writes can stop halfway.
class Editing {
public:
    Editing(DraftState& state, bool inCatalogue) : state_(state), inCatalogue_(inCatalogue) {}

    std::optional<std::string> operator()(const AddObject& add) {
        const std::vector<AttributeSpec>& specs = attributesOf(add.kind);
        // A place equal to the size is allowed and means the end: with three objects, 3 appends
        // and 4 is refused.
        if (add.at && *add.at > state_.objects.size()) return "there is no place " + std::to_string(*add.at) + " in the list";
        DraftObject object;
        object.before = newObjectBefore(state_);
        object.element = DraftElement(add.kind == DraftObjectKind::Devil ? "collide" : "block", {}, "", "");
        for (const auto& [name, value] : add.attributes) {
            const AttributeSpec* spec = findAttribute(specs, name);
            if (!spec) return "no attribute " + name + " for this object";
            if (auto problem = valueProblem(*spec, value)) return problem;
            object.element.set(name, value, attributeOrder(specs));
        }
        // Checked after all given attributes are in, so their order in the edit does not matter.
        for (const AttributeSpec& spec : specs) {
            if (spec.required && !object.element.value(spec.name)) return std::string(spec.name) + " is required";
        }
        // The view is read before the insertion, because the object is moved from there.
        readGameView(object);
        const std::size_t at = add.at.value_or(state_.objects.size());
        state_.objects.insert(state_.objects.begin() + static_cast<long>(at), std::move(object));
        return std::nullopt;
    }

    std::optional<std::string> operator()(const RemoveObject& remove) {
        if (auto missing = checkObject(remove.object)) return missing;
        // Comments and other elements in front of the object stay; only the
        // white space that set it on its line goes with it.
        std::string kept = state_.objects[remove.object].before;
        // Cuts behind the last character that is not white space: "\n  <!-- a -->\n    " keeps "\n
        // <!-- a -->". Where there is only white space, find_last_not_of gives npos and the whole
        // text goes.
        const std::size_t last = kept.find_last_not_of(" \t\r\n");
        kept.erase(last == std::string::npos ? 0 : last + 1);
        state_.objects.erase(state_.objects.begin() + static_cast<long>(remove.object));
        // After the erase this index names the object that followed. The kept text goes in front
        // of that one's own, or in front of the layout's tail if the removed object was last, so
        // the text keeps its order.
        if (remove.object < state_.objects.size()) state_.objects[remove.object].before.insert(0, kept);
        else state_.layoutTail.insert(0, kept);
        return std::nullopt;
    }

    std::optional<std::string> operator()(const MoveObject& move) {
        if (auto missing = checkObject(move.object)) return missing;
        DraftObject& object = state_.objects[move.object];
        // Taken before px and py are written, since set refreshes the view that position() reads.
        // From (100, 200) to (130, 180) this is (30, -20), and a centre at (300, 300) then goes to
        // (330, 280).
        const stage::Vec2 by = move.to - object.position();
        if (auto refused = set(object, "px", numberText(move.to.x))) return refused;
        if (auto refused = set(object, "py", numberText(move.to.y))) return refused;
        const BlockElement* block = object.block();
        // The circle's centre or the route's points are stored as positions of their own, so they
        // are shifted by the same amount to keep the path's shape around the object. With a centre
        // present, the route is left alone.
        if (block && block->center) {
            if (auto refused = set(object, "center", pointText(*block->center + by))) return refused;
        } else if (object.element.value("roadLinkPoints")) {
            std::vector<stage::Vec2> route = object.route();
            for (stage::Vec2& point : route) point = point + by;
            if (auto refused = setRoute(object, route)) return refused;
        }
        return std::nullopt;
    }

    std::optional<std::string> operator()(const SetAttribute& edit) {
        if (auto missing = checkObject(edit.object)) return missing;
        DraftObject& object = state_.objects[edit.object];
        // A value means write; no value means take the attribute away, which is refused for a
        // required one.
        if (edit.value) return set(object, edit.name, *edit.value);
        const AttributeSpec* spec = findAttribute(attributesOf(object.kind()), edit.name);
        if (!spec) return noAttribute(object, edit.name);
        if (spec->required) return edit.name + " is required";
        object.element.remove(edit.name);
        readGameView(object);
        return std::nullopt;
    }

    std::optional<std::string> operator()(const SetRoutePoint& edit) {
        return editRoute(edit.object, edit.point, false, [&](std::vector<stage::Vec2>& route) {
            // Indexing is in range here, because editRoute checks the point before it calls the
            // change.
            route[edit.point] = edit.to;
        });
    }

    std::optional<std::string> operator()(const InsertRoutePoint& edit) {
        return editRoute(edit.object, edit.point, true, [&](std::vector<stage::Vec2>& route) {
            // A point equal to the route's length appends.
            route.insert(route.begin() + static_cast<long>(edit.point), edit.at);
        });
    }

    std::optional<std::string> operator()(const RemoveRoutePoint& edit) {
        return editRoute(edit.object, edit.point, false, [&](std::vector<stage::Vec2>& route) {
            // Taking out the last remaining point leaves an empty route, for which setRoute drops
            // the attribute.
            route.erase(route.begin() + static_cast<long>(edit.point));
        });
    }

    std::optional<std::string> operator()(const SetRecordField& edit) {
        const AttributeSpec* spec = findAttribute(recordAttributes(), edit.name);
        if (!spec) return "the record has no field " + edit.name;
        // Comes before the split into writing and removing, so in the catalogue these three fields
        // can be neither changed nor taken away.
        if (inCatalogue_ && (edit.name == "world_id" || edit.name == "level_id" || edit.name == "referred_xml")) {
            return edit.name + " ties the record to its place in the catalogue and its layout file";
        }
        DraftElement& element = state_.record.element;
        if (!edit.value) {
            if (spec->required) return edit.name + " is required";
            element.remove(edit.name);
        } else {
            if (auto problem = valueProblem(*spec, *edit.value)) return problem;
            element.set(edit.name, *edit.value, attributeOrder(recordAttributes()));
        }
        readGameView(state_.record);
        return std::nullopt;
    }

private:
    // Returns nothing when the object exists. Operators call it before indexing state_.objects,
    // which does no range check itself.
    std::optional<std::string> checkObject(std::size_t index) const {
        if (index < state_.objects.size()) return std::nullopt;
        return "there is no object " + std::to_string(index);
    }

    std::string noAttribute(const DraftObject& object, const std::string& name) const {
        return std::string(object.kind() == DraftObjectKind::Devil ? "a devil" : "a block") + " has no attribute " + name;
    }

    // A refusal leaves the element as it was, since both checks come before the write. The
    // refreshed view lets a later step in the same edit read the new values.
    std::optional<std::string> set(DraftObject& object, const std::string& name, const std::string& value) {
        const std::vector<AttributeSpec>& specs = attributesOf(object.kind());
        const AttributeSpec* spec = findAttribute(specs, name);
        if (!spec) return noAttribute(object, name);
        if (auto problem = valueProblem(*spec, value)) return problem;
        object.element.set(name, value, attributeOrder(specs));
        readGameView(object);
        return std::nullopt;
    }

    std::optional<std::string> setRoute(DraftObject& object, const std::vector<stage::Vec2>& route) {
        // No points means no attribute at all, rather than one with empty text.
        if (route.empty()) {
            object.element.remove("roadLinkPoints");
            readGameView(object);
            return std::nullopt;
        }
        return set(object, "roadLinkPoints", pointListText(route));
    }

    // Runs `change` on a copy of the route and writes the result back as text, so the attribute
    // stays the source of the view.
    template <typename Change>
    std::optional<std::string> editRoute(std::size_t index, std::size_t point, bool inserting, Change change) {
        if (auto missing = checkObject(index)) return missing;
        DraftObject& object = state_.objects[index];
        const BlockElement* block = object.block();
        if (block && block->center) return objectName(state_.objects, index) + " circles; it has no route while it has a centre";
        std::vector<stage::Vec2> route = object.route();
        // Inserting has one more valid place than the other edits: with three points it takes 0 to
        // 3, they take 0 to 2. On an empty route only an insertion at 0 passes, which is how a
        // route begins.
        if (point > route.size() || (!inserting && point == route.size())) {
            return objectName(state_.objects, index) + " has no route point " + std::to_string(point);
        }
        change(route);
        return setRoute(object, route);
    }

    DraftState& state_;
    bool inCatalogue_;
};

}  // namespace

std::optional<std::string> applyEdit(DraftState& state, const DraftEdit& edit, bool inCatalogue) {
    // The visit compiles only if Editing accepts each alternative, so a new kind of edit needs an
    // operator there.
    return std::visit(Editing(state, inCatalogue), edit);
}

}  // namespace zavro::editor
