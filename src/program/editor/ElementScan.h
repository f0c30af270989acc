#pragma once
// ElementScan: the start tags of an XML text that tinyxml2 has accepted,
// each with where it stands in the text, its parent and its attributes as
// written (their values as tinyxml2 reads them), so an editor can take
// elements out and put them back without touching a byte around them.
#include <cstddef>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "program/editor/DraftObject.h"

namespace zavro::editor {

struct ScannedElement {
    DraftElement element;   // attributes as written, the source text kept
    std::size_t start = 0;  // the "<" of the start tag
    std::size_t end = 0;    // just past the start tag (a closed-in element ends there)
    bool closedInItself = false;
    std::string closing;    // the white space before "/>" or ">"
    int parent = -1;        // index of the parent element; -1 for the root
    int line = 1;
};

// Every start tag in document order; nothing when the text is not the
// well-formed XML the scan expects. `document`: the text as tinyxml2 parsed it.
std::vector<ScannedElement> scanElements(const std::string& text, const tinyxml2::XMLDocument& document);

}  // namespace zavro::editor
