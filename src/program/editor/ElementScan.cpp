#include "program/editor/ElementScan.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace zavro::editor {

namespace {

bool nameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void appendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The attribute's text with its entities resolved, as tinyxml2 gives it.
std::string unescaped(const std::string& raw) {
    static const std::pair<const char*, char> kNamed[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < raw.size();) {
        if (raw[i] == '&') {
            bool done = false;
            for (const auto& [entity, c] : kNamed) {
                if (raw.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
                    out += c;
                    i += std::char_traits<char>::length(entity);
                    done = true;
                    break;
                }
            }
            const std::size_t semicolon = raw.find(';', i);
            if (!done && raw.compare(i, 2, "&#") == 0 && semicolon != std::string::npos) {
                const bool hex = i + 2 < raw.size() && (raw[i + 2] == 'x' || raw[i + 2] == 'X');
                appendUtf8(out, std::strtoul(raw.substr(i + (hex ? 3 : 2)).c_str(), nullptr, hex ? 16 : 10));
                i = semicolon + 1;
                done = true;
            }
            if (done) continue;
        }
        out += raw[i++];
    }
    return out;
}

class Scanner {
public:
    explicit Scanner(const std::string& text) : text_(text) {}

    bool run(std::vector<ScannedElement>& out) {
        std::vector<int> open;
        while ((at_ = text_.find('<', at_)) != std::string::npos) {
            if (skip("<?", "?>") || skip("<!--", "-->") || skip("<![CDATA[", "]]>") || skip("<!", ">")) continue;
            if (text_.compare(at_, 2, "</") == 0) {
                if (open.empty()) return false;
                open.pop_back();
                if (!skip("</", ">")) return false;
                continue;
            }
            ScannedElement element;
            element.parent = open.empty() ? -1 : open.back();
            if (!startTag(element)) return false;
            if (!element.closedInItself) open.push_back(static_cast<int>(out.size()));
            out.push_back(std::move(element));
        }
        return open.empty();
    }

private:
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
            const std::size_t close = text_.find(text_[at_], at_ + 1);
            if (close == std::string::npos) return false;
            attribute.value = unescaped(text_.substr(at_ + 1, close - at_ - 1));
            at_ = close + 1;
            attributes.push_back(std::move(attribute));
        }
    }

    const std::string& text_;
    std::size_t at_ = 0;
};

}  // namespace

std::vector<ScannedElement> scanElements(const std::string& text) {
    std::vector<ScannedElement> out;
    if (!Scanner(text).run(out)) out.clear();
    return out;
}

}  // namespace zavro::editor
