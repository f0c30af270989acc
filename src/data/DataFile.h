#pragma once
// Reading a game data file, the one procedure every reader uses: resolve the
// name below the asset root; a missing file gives no document; otherwise
// decrypt it whole in place (names ending in ".en"; any other name is read
// as plain XML, for tools and tests) and parse the text up to its first zero
// byte. A file that does not parse gives a document without a root.
#include <memory>
#include <string>

#include <tinyxml2.h>

namespace zavro {

std::unique_ptr<tinyxml2::XMLDocument> readDataDocument(const std::string& name);

// Whether readDataDocument decrypts the file of this name: it ends in ".en".
bool isEncryptedDataName(const std::string& name);

// Calls visit(element) for each child element of the document's root (its
// first child element), in document order. No document, no root: no calls.
template <class Visit>
void forEachRecord(const tinyxml2::XMLDocument* document, Visit visit) {
    if (!document) return;
    const tinyxml2::XMLElement* root = document->FirstChildElement();
    if (!root) return;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        visit(e);
    }
}

}  // namespace zavro
