/*
 * Loads bullet records into a map keyed by kind, and separately reports records that lack their
 * kind. Loading and checking walk the file through forEachBulletRecord, so both see the same
 * elements. The map is filled in the constructor and stays unchanged afterwards, so pointers from
 * getBulletInfo hold until the manager is destroyed.
 */
#include "data/Box2dBulletManager.h"

#include "data/DataFile.h"

namespace zavro {

namespace {

// Skips groups with another name, and elements in a group that are not "bullet". A null document
// leads to no visits.
template <class Visit>
void forEachBulletRecord(const tinyxml2::XMLDocument* document, Visit visit) {
    forEachRecord(document, [&](const tinyxml2::XMLElement* group) {
        if (!group->Name() || std::string(group->Name()) != "bulletInfo") return;
        for (const tinyxml2::XMLElement* e = group->FirstChildElement("bullet"); e;
             e = e->NextSiblingElement("bullet")) {
            visit(*e);
        }
    });
}

std::string at(const tinyxml2::XMLElement& element) {
    return "line " + std::to_string(element.GetLineNum()) + ": ";
}

}  // namespace

Box2dBulletManager* Box2dBulletManager::create() { return create(kSettingFile); }

Box2dBulletManager* Box2dBulletManager::create(const std::string& file) {
    return new Box2dBulletManager(file);
}

void Box2dBulletManager::destroy(Box2dBulletManager* manager) { delete manager; }

Box2dBulletManager::Box2dBulletManager(const std::string& file) { parseBullets(file); }

void Box2dBulletManager::parseBullets(const std::string& file) {
    auto document = readDataDocument(file);
    forEachBulletRecord(document.get(), [&](const tinyxml2::XMLElement& e) {
        std::unique_ptr<Box2dBulletInfo> info = Box2dBulletInfo::create(&e);
        Box2dBulletType type = info->getType();
        infos_[type] = std::move(info);
    });
}

const Box2dBulletInfo* Box2dBulletManager::getBulletInfo(Box2dBulletType type) const {
    auto found = infos_.find(type);
    return found == infos_.end() ? nullptr : found->second.get();
}

std::vector<std::string> Box2dBulletManager::check(const std::string& file) {
    auto document = readDataDocument(file);
    if (!document) return {"no such file"};
    // A file that does not parse still yields a document, so the null test above does not catch
    // it.
    if (!document->FirstChildElement()) return {"not an XML document"};
    std::vector<std::string> problems;
    forEachBulletRecord(document.get(), [&](const tinyxml2::XMLElement& e) {
        // The loader reads such a record as kind 0, where it would replace an earlier record of
        // that kind.
        if (!e.Attribute("bulletType")) problems.push_back(at(e) + "bullet without \"bulletType\"");
    });
    return problems;
}

}  // namespace zavro
