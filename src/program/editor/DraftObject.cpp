/*
 * Edits the attributes of single elements, writes the elements as text and has the game's readers
 * interpret them. An element returns its source text until set or remove clears it; from then on
 * text() builds it from the name, the attributes and the closing white space. readGameView parses
 * that text, so it has to run again after a change, or position, route and names still show the
 * old values.
 */
#include "program/editor/DraftObject.h"

#include <algorithm>

#include <tinyxml2.h>

namespace zavro::editor {

namespace {

// Values are held with entities resolved, so the special characters are turned back here: a<b
// becomes a&lt;b. The single quote can stay, because text() puts values in double quotes.
std::string escaped(const std::string& value) {
    std::string out;
    for (char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The element alone as a document, for the game's readers.
bool parseAlone(const DraftElement& element, tinyxml2::XMLDocument& document) {
    return document.Parse(element.text().c_str()) == tinyxml2::XML_SUCCESS && document.RootElement();
}

// route() returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<stage::Vec2> kNoRoute;

}  // namespace

DraftElement::DraftElement(std::string name, std::vector<DraftAttribute> attributes, std::string closing,
                           std::string source)
    : name_(std::move(name)), attributes_(std::move(attributes)), closing_(std::move(closing)),
      source_(std::move(source)) {}

const std::string* DraftElement::value(std::string_view attribute) const {
    for (const DraftAttribute& a : attributes_) {
        if (a.name == attribute) return &a.value;
    }
    return nullptr;
}

void DraftElement::set(const std::string& attribute, const std::string& value,
                       const std::vector<std::string_view>& order) {
    // Cleared even if the value turns out to be the same, so the element is rebuilt from its
    // attributes from now on.
    source_.clear();
    for (DraftAttribute& a : attributes_) {
        if (a.name == attribute) {
            a.value = value;
            return;
        }
    }
    // A name that `order` does not hold gets order.size() as its rank.
    auto rank = [&](std::string_view name) {
        return static_cast<std::size_t>(std::find(order.begin(), order.end(), name) - order.begin());
    };
    const std::size_t own = rank(attribute);
    auto place = attributes_.end();
    if (own < order.size()) {
        // Finds the first present attribute that ranks later. With blockName, blockType and rotate
        // present, a new blockAngel goes before rotate. Names unknown to `order` are passed over.
        place = std::find_if(attributes_.begin(), attributes_.end(),
                             [&](const DraftAttribute& a) { return rank(a.name) > own && rank(a.name) < order.size(); });
    }
    // The new attribute gets the default single space in front. Pointers handed out by value() may
    // no longer hold after this.
    attributes_.insert(place, DraftAttribute{attribute, value});
}

void DraftElement::remove(std::string_view attribute) {
    auto found = std::find_if(attributes_.begin(), attributes_.end(),
                              [&](const DraftAttribute& a) { return a.name == attribute; });
    // Leaves before the source is cleared, so removing an absent attribute keeps the element's
    // original text.
    if (found == attributes_.end()) return;
    source_.clear();
    attributes_.erase(found);
}

std::string DraftElement::text() const {
    if (!source_.empty()) return source_;
    std::string out = "<" + name_;
    for (const DraftAttribute& a : attributes_) out += a.before + a.name + "=\"" + escaped(a.value) + "\"";
    return out + closing_ + "/>";
}

stage::Vec2 DraftObject::position() const {
    if (const DevilElement* d = devil()) return {d->px, d->py};
    // A game view that is no devil must hold a block here.
    return {block()->px, block()->py};
}

const std::vector<stage::Vec2>& DraftObject::route() const {
    if (const DevilElement* d = devil()) return d->roadLinkPoints;
    if (const BlockElement* b = block()) return b->roadLinkPoints;
    return kNoRoute;
}

std::vector<LayoutObject> gameObjects(const std::vector<DraftObject>& objects) {
    std::vector<LayoutObject> game;
    for (const DraftObject& object : objects) game.push_back(object.game);
    return game;
}

std::string objectName(const std::vector<DraftObject>& objects, std::size_t index) {
    // Names carry a number within their kind, so the whole list is needed to name one object.
    const std::vector<std::string> names = layoutObjectNames(gameObjects(objects));
    return index < names.size() ? names[index] : "";
}

void readGameView(DraftObject& object) {
    tinyxml2::XMLDocument document;
    const bool parsed = parseAlone(object.element, document);
    if (object.kind() == DraftObjectKind::Devil) {
        // An element that does not parse gets a default one of its own kind, so the game view
        // still matches kind().
        object.game = parsed ? readDevilElement(*document.RootElement()) : DevilElement{};
    } else {
        object.game = parsed ? readBlockElement(*document.RootElement()) : BlockElement{};
    }
}

void readGameView(DraftRecord& record) {
    tinyxml2::XMLDocument document;
    // Owns the blank "level" element used when parsing fails. `item` belongs to one of the two
    // documents, so both must live until createWithXMLItem has returned.
    tinyxml2::XMLDocument empty;
    const tinyxml2::XMLElement* item = parseAlone(record.element, document) ? document.RootElement()
                                                                            : empty.NewElement("level");
    record.game = GameLevelData::createWithXMLItem(item);
}

}  // namespace zavro::editor
