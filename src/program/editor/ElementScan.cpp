/*
 * Reads the start tags of an XML text in two passes. Scanner walks the raw text from one "<" to
 * the next and notes offsets, line, parent and attribute names, but no attribute values.
 * scanElements then walks the parsed tree in the same document order, checks the names against the
 * scan and copies the values in. Where the two disagree in names or counts, the result is an empty
 * list, not a partial one.
 */
#include "program/editor/ElementScan.h"

#include <algorithm>
#include <cctype>

namespace zavro::editor {

namespace {

// Bytes from 0x80 up count as name characters, so a multi-byte UTF-8 name stays in one piece. The
// casts matter because std::isalnum is undefined for a negative char.
bool nameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Visits an element before its children and the children before the next sibling, which is the
// order of the start tags in the text. A null element visits nothing.
template <typename Visit>
void forEachElement(const tinyxml2::XMLElement* element, const Visit& visit) {
    for (; element; element = element->NextSiblingElement()) {
        visit(*element);
        forEachElement(element->FirstChildElement(), visit);
    }
}

class Scanner {
public:
    explicit Scanner(const std::string& text) : text_(text) {}

    bool run(std::vector<ScannedElement>& out) {
        // Indices into out of the elements still open, innermost last.
        std::vector<int> open;
        while ((at_ = text_.find('<', at_)) != std::string::npos) {
            // The bare "<!" must come last: it also matches comments and CDATA, and would end them
            // at their first ">".
            if (skip("<?", "?>") || skip("<!--", "-->") || skip("<![CDATA[", "]]>") || skip("<!", ">")) continue;
            if (text_.compare(at_, 2, "</") == 0) {
                // End tags are paired by count alone; their names are not compared.
                if (open.empty()) return false;
                open.pop_back();
                if (!skip("</", ">")) return false;
                continue;
            }
            ScannedElement element;
            element.parent = open.empty() ? -1 : open.back();
            if (!startTag(element)) return false;
            // Taken before the push below, so this is the index the element is about to get. In
            // <a><b/><c> the parents come out as -1, 0 and 0, because b never opens.
            if (!element.closedInItself) open.push_back(static_cast<int>(out.size()));
            out.push_back(std::move(element));
        }
        return open.empty();
    }

private:
    // Leaves at_ alone when the opening does not match, so the caller can try the next one. When
    // the closing is missing, at_ goes to the end of the text, which ends the scan.
    bool skip(const char* opening, const char* closing) {
        if (text_.compare(at_, std::char_traits<char>::length(opening), opening) != 0) return false;
        const std::size_t end = text_.find(closing, at_ + std::char_traits<char>::length(opening));
        at_ = end == std::string::npos ? text_.size() : end + std::char_traits<char>::length(closing);
        return true;
    }

    std::string name() {
        const std::size_t from = at_;
        while (at_ < text_.size() && nameChar(text_[at_])) ++at_;
        return text_.substr(from, at_ - from);
    }

    std::string spaces() {
        const std::size_t from = at_;
        while (at_ < text_.size() && space(text_[at_])) ++at_;
        return text_.substr(from, at_ - from);
    }

    // Expects at_ on the "<" and leaves it just past the tag.
    bool startTag(ScannedElement& element) {
        element.start = at_;
        element.line = 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<long>(at_), '\n'));
        ++at_;
        const std::string tag = name();
        if (tag.empty()) return false;
        std::vector<DraftAttribute> attributes;
        for (;;) {
            std::string before = spaces();
            if (at_ >= text_.size()) return false;
            if (text_[at_] == '>' || text_.compare(at_, 2, "/>") == 0) {
                element.closedInItself = text_[at_] == '/';
                at_ += element.closedInItself ? 2 : 1;
                element.end = at_;
                element.closing = before;
                element.element = DraftElement(tag, std::move(attributes), before,
                                               text_.substr(element.start, element.end - element.start));
                return true;
            }
            DraftAttribute attribute;
            attribute.before = before;
            attribute.name = name();
            spaces();
            if (attribute.name.empty() || at_ >= text_.size() || text_[at_] != '=') return false;
            ++at_;
            spaces();
            if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) return false;
            // Looking for the same quote that opened the value steps over a ">" or the other kind
            // of quote inside it.
            const std::size_t close = text_.find(text_[at_], at_ + 1);
            if (close == std::string::npos) return false;
            at_ = close + 1;
            attributes.push_back(std::move(attribute));
        }
    }

    const std::string& text_;
    std::size_t at_ = 0;
};

}  // namespace

std::vector<ScannedElement> scanElements(const std::string& text, const tinyxml2::XMLDocument& document) {
    std::vector<ScannedElement> out;
    if (!Scanner(text).run(out)) return {};
    // The values as tinyxml2 reads them, entities and all, element by
    // element and attribute by attribute in document order.
    std::size_t at = 0;
    bool same = true;
    forEachElement(document.RootElement(), [&](const tinyxml2::XMLElement& element) {
        if (!same || at >= out.size() || out[at].element.name() != element.Name()) {
            same = false;
            return;
        }
        std::vector<DraftAttribute> attributes = out[at].element.attributes();
        std::size_t i = 0;
        for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a && same; a = a->Next(), ++i) {
            same = i < attributes.size() && attributes[i].name == a->Name();
            if (same) attributes[i].value = a->Value();
        }
        // Catches attributes the text has beyond those of the tree.
        same = same && i == attributes.size();
        out[at].element = DraftElement(out[at].element.name(), std::move(attributes), out[at].closing, out[at].element.text());
        ++at;
    });
    // Here at is short of the size when the text holds more elements than the tree.
    if (!same || at != out.size()) return {};
    return out;
}

}  // namespace zavro::editor
