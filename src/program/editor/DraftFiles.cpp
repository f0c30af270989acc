/*
 * Cuts a layout or record text into the pieces of a DraftState and joins them again. tinyxml2
 * first decides whether the text is well formed; scanElements then supplies the offsets at which
 * the readers cut. What lies outside the edited elements is kept as raw text, so joining the
 * pieces in order gives back an unchanged file. readLayout can fail after it has begun to fill the
 * state, so its result counts only when no problem is returned.
 */
#include "program/editor/DraftFiles.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <tinyxml2.h>

#include "data/RecordAttributes.h"
#include "program/editor/ElementScan.h"

namespace zavro::editor {

namespace {

namespace fs = std::filesystem;

std::string at(const std::string& file, int line, const std::string& why) {
    return file + ": line " + std::to_string(line) + ": " + why;
}

// "XML_ERROR_MISMATCHED_ELEMENT" as "mismatched element".
std::string faultName(const tinyxml2::XMLDocument& document) {
    std::string name = document.ErrorName() ? document.ErrorName() : "";
    const std::string prefix = "XML_ERROR_";
    if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
    for (char& c : name) c = c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.empty() ? "unknown fault" : name;
}

// tinyxml2's own verdict, with the line it names.
std::optional<std::string> parseProblem(const std::string& text, const std::string& file,
                                        tinyxml2::XMLDocument& document) {
    // Parsing can succeed without a root element, for instance when the text holds just a comment,
    // so the root is tested as well.
    if (document.Parse(text.c_str(), text.size()) == tinyxml2::XML_SUCCESS && document.RootElement()) {
        return std::nullopt;
    }
    if (document.Error()) return at(file, document.ErrorLineNum(), "not well-formed XML (" + faultName(document) + ")");
    return at(file, 1, "no root element");
}

// Other elements in the list are not lost: their text ends up in `before` of the next object or in
// the tail.
bool isObject(const ScannedElement& e) {
    return e.element.name() == "collide" || e.element.name() == "block";
}

// Any scanned attribute read as atoi reads it.
int numberOf(const DraftElement& element, std::string_view name) {
    // A missing attribute reads as 0, the same as one written "0".
    const std::string* value = element.value(name);
    return value ? readInt(value->c_str()) : 0;
}

// An empty list written "<objects/>" stays so until it gets an object; then
// it opens, and closes on a line of its own.
void readClosedList(const std::string& text, const ScannedElement& list, DraftState& state) {
    // For "<objects/>" on a line indented by four spaces, openedList becomes "<objects>" and
    // listClosing a line break, four spaces and "</objects>". layoutText chooses between the two
    // forms when writing.
    const std::string written = text.substr(list.start, list.end - list.start);
    const std::size_t lineStart = text.rfind('\n', list.start);
    const std::size_t indentFrom = lineStart == std::string::npos ? 0 : lineStart + 1;
    const std::string indent = text.substr(indentFrom, list.start - indentFrom);
    state.objects.clear();
    state.layoutHead = text.substr(0, list.start);
    state.closedList = written;
    state.openedList = written.substr(0, written.size() - 2) + ">";
    // If something other than blanks stands before the list on its line, that text is no
    // indentation, and the closing tag starts at the line's beginning.
    state.listClosing = "\n" + (indent.find_first_not_of(" \t") == std::string::npos ? indent : "") + "</" +
                        list.element.name() + ">";
    state.layoutTail = text.substr(list.end);
}

}  // namespace

std::optional<std::string> readLayout(const std::string& text, const std::string& file, DraftState& state) {
    tinyxml2::XMLDocument document;
    if (auto problem = parseProblem(text, file, document)) return problem;
    const std::vector<ScannedElement> scanned = scanElements(text, document);
    if (scanned.empty()) return at(file, 1, "cannot be read as the editor reads layouts");
    int list = -1;
    // The first child of the root is taken as the object list, whatever its name.
    for (std::size_t i = 0; i < scanned.size() && list < 0; ++i) {
        if (scanned[i].parent == 0) list = static_cast<int>(i);
    }
    if (list < 0) return at(file, scanned[0].line, "the root element holds no object list");
    if (scanned[list].closedInItself) {
        readClosedList(text, scanned[list], state);
        return std::nullopt;
    }
    // A closed list left from an earlier read would make layoutText write the list in the wrong
    // form.
    state.closedList.clear();
    // For a list with content, `end` lies just behind its opening tag. From here on it marks how
    // far the text has been handed out.
    std::size_t end = scanned[list].end;
    state.objects.clear();
    for (const ScannedElement& e : scanned) {
        // Only direct children of the list count; elements deeper down stay in the raw text.
        if (e.parent != list || !isObject(e)) continue;
        // DraftElement writes its text with a closing "/>", so content inside an object would have
        // no place to be kept.
        if (!e.closedInItself) return at(file, e.line, "a <" + e.element.name() + "> with content inside");
        DraftObject object;
        // Takes all text since the last cut, including comments and line breaks, so that no byte
        // is dropped between two objects.
        object.before = text.substr(end, e.start - end);
        object.element = e.element;
        object.line = e.line;
        readGameView(object);
        state.objects.push_back(std::move(object));
        end = e.end;
    }
    // The head ends behind the list's opening tag and the tail starts behind the last object, so
    // the tail holds the list's closing tag. With no objects the two meet at the same offset.
    state.layoutHead = text.substr(0, scanned[list].end);
    state.layoutTail = text.substr(end);
    return std::nullopt;
}

std::optional<std::string> readRecord(const std::string& text, const std::string& file,
                                      const std::optional<std::pair<int, int>>& level, DraftState& state) {
    tinyxml2::XMLDocument document;
    if (auto problem = parseProblem(text, file, document)) return problem;
    const std::vector<ScannedElement> scanned = scanElements(text, document);
    if (scanned.empty()) return at(file, 1, "cannot be read as the editor reads records");
    // Points into `scanned`, which must stay unchanged until the pieces are cut below. The state
    // is not touched before every check has passed.
    const ScannedElement* found = nullptr;
    for (const ScannedElement& e : scanned) {
        if (level) {
            // There is no break, so of two records with the same ids the later one wins. The
            // element's name plays no part here.
            if (e.parent == 0 && numberOf(e.element, "world_id") == level->first &&
                numberOf(e.element, "level_id") == level->second) {
                found = &e;
            }
        } else if ((e.parent == -1 && e.element.name() == "level") ||
                   (e.parent == 0 && e.element.name() == "level" && !found)) {
            // Without a level, a root named "level" settles the search at once; otherwise the
            // first "level" child is kept and later ones are passed over.
            found = &e;
            if (e.parent == -1) break;
        }
    }
    if (!found && level) {
        return file + ": holds no level " + std::to_string(level->first) + "-" + std::to_string(level->second);
    }
    if (!found) return at(file, scanned[0].line, "holds no <level> record");
    if (!found->closedInItself) return at(file, found->line, "the level's record has content inside");
    state.recordHead = text.substr(0, found->start);
    state.record.element = found->element;
    // Must follow the assignment of the element, since the game view is made from the element's
    // text.
    readGameView(state.record);
    state.recordTail = text.substr(found->end);
    return std::nullopt;
}

std::string layoutText(const DraftState& state) {
    std::string objects;
    for (const DraftObject& object : state.objects) objects += object.before + object.element.text();
    // An empty closedList means that the head and tail already hold the list's own tags.
    if (state.closedList.empty()) return state.layoutHead + objects + state.layoutTail;
    // With no objects the list goes back to its closed form exactly as it was read, so adding an
    // object and removing it again leaves no trace.
    const std::string list = state.objects.empty() ? state.closedList : state.openedList + objects + state.listClosing;
    return state.layoutHead + list + state.layoutTail;
}

std::string recordText(const DraftState& state) {
    return state.recordHead + state.record.element.text() + state.recordTail;
}

// The list is written open, so readLayout takes its ordinary path and the tail keeps the closing
// tag on its own line.
std::string emptyLayoutText() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<level>\n    <objects>\n    </objects>\n</level>\n";
}

// The root itself is the <level> element, which readRecord finds when it is given no level.
std::string defaultRecordText() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<level world_id=\"1\" level_id=\"1\" level_type=\"1\" default_bullet=\"0\" bullets=\"5\"\n"
           "       bronze_score=\"0\" silver_score=\"0\" gold_score=\"0\"/>\n";
}

std::optional<std::string> readWholeFile(const std::string& file, std::string& text, bool& missing) {
    std::error_code error;
    missing = !fs::exists(file, error);
    if (missing) return file + ": no such file";
    if (!fs::is_regular_file(file, error)) return file + ": not a regular file";
    // Binary mode keeps line endings as they are, so that an unchanged draft can be written back
    // byte for byte.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The test is on `in`, not on `bytes`: copying an empty file sets the fail state of `bytes`,
    // yet an empty file has been read properly.
    if (!in) return file + ": cannot be read";
    text = bytes.str();
    return std::nullopt;
}

std::optional<std::string> writeWholeFile(const std::string& file, const std::string& text) {
    // Standing beside the target keeps the temporary file in the same directory, so the rename
    // need not cross file systems.
    const std::string temporary = file + ".saving";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Flushing brings out write errors, such as a full disk, before the stream is tested. The
        // block then closes the file ahead of the rename.
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return file + ": cannot be written";
        }
    }
    std::error_code error;
    // The target is replaced only here, once the whole text has been written.
    fs::rename(temporary, file, error);
    if (error) {
        std::remove(temporary.c_str());
        return file + ": cannot be written (" + error.message() + ")";
    }
    return std::nullopt;
}

}  // namespace zavro::editor
