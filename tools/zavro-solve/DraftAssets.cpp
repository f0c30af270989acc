/*
 * Builds a temporary folder that mirrors the assets through symbolic links, then puts encrypted
 * files of its own in place of a few of them. The constructor makes the folder and leaves the
 * filling to make, which checks the layout, links the assets and then either replaces one
 * catalogue level's layout or writes a catalogue of a single level. A failure removes the folder
 * and empties dir_, which the destructor takes as nothing left to remove.
 */
#include "DraftAssets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <tinyxml2.h>

#include "app/ResourceManager.h"
#include "data/AESEncryptor.h"
#include "data/GameLevelCatalogue.h"
#include "data/GameLevelData.h"
#include "data/LevelLayout.h"
#include "engine/files/FileUtils.h"
#include "program/editor/DraftFiles.h"

namespace zavro::solve {

namespace {

namespace fs = std::filesystem;

class Catalogue : public GameLevelCatalogue {};

// The draft record's layout name in the draft folder.
constexpr const char* kDraftLayout = "draft";

bool readText(const std::string& file, std::string& text) {
    bool missing = false;
    return !editor::readWholeFile(file, text, missing);
}

void writeEncrypted(const fs::path& file, const std::string& text) {
    std::vector<unsigned char> bytes = AESEncryptor::sharedInstance().encryptText(text);
    // The name may still be a link to a built asset, and opening it for writing would follow the
    // link and overwrite the original, so the link goes first. A name that does not exist is no
    // error here.
    fs::remove(file);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Every entry of `from` linked into `to`.
void linkAll(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    // Only the top level is walked: a subfolder becomes one link to the whole folder, so ownFolder
    // has to run before a file inside it is replaced.
    for (const auto& entry : fs::directory_iterator(from)) fs::create_symlink(entry.path(), to / entry.path().filename());
}

// A linked folder becomes a real folder of links, so a file in it can be
// written without touching the built assets.
void ownFolder(const fs::path& root, const std::string& name) {
    const fs::path folder = root / name;
    if (!fs::is_symlink(folder)) return;
    // The target must be read before the link that holds it is removed.
    const fs::path target = fs::read_symlink(folder);
    fs::remove(folder);
    linkAll(target, folder);
}

}  // namespace

DraftAssets::DraftAssets(const std::string& assets, const std::string& layout, const std::pair<int, int>* record,
                         const std::string& levelXml, std::string& error) {
    std::string pattern = (fs::temp_directory_path() / "zavro-draft-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        error = "cannot make a folder for the draft";
        return;
    }
    dir_ = pattern;
    if (!make(assets, layout, record, levelXml, error)) {
        std::error_code ignored;
        // remove_all deletes links without following them, so the built assets stay.
        fs::remove_all(dir_, ignored);
        dir_.clear();
    }
}

DraftAssets::~DraftAssets() {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
}

bool DraftAssets::make(const std::string& assets, const std::string& layout, const std::pair<int, int>* record,
                       const std::string& levelXml, std::string& error) {
    std::string layoutText;
    tinyxml2::XMLDocument parsed;
    if (!readText(layout, layoutText) || parsed.Parse(layoutText.c_str()) != tinyxml2::XML_SUCCESS ||
        !readLayoutObjects(&parsed)) {
        error = "cannot read the layout " + layout + " (not a level layout)";
        return false;
    }
    const fs::path root = dir_;
    linkAll(assets, root);
    ownFolder(root, "level");
    if (record) {
        Catalogue catalogue;
        catalogue.parseLevelsProperty();
        const GameLevelData* found = catalogue.getLevelData(record->first, record->second);
        if (!found) {
            error = "the catalogue has no level " + std::to_string(record->first) + "-" + std::to_string(record->second);
            return false;
        }
        level_ = *record;
        writeEncrypted(root / ResourceManager::layoutFileOf(*found), layoutText);
        return true;
    }
    std::string recordText;
    tinyxml2::XMLDocument levelFile;
    const tinyxml2::XMLElement* element = nullptr;
    if (readText(levelXml, recordText) && levelFile.Parse(recordText.c_str()) == tinyxml2::XML_SUCCESS) {
        element = levelFile.RootElement();
        // The root may be the level element itself or one around it, whose first level child is
        // then taken.
        if (element && std::string(element->Name()) != "level") element = element->FirstChildElement("level");
    }
    std::unique_ptr<GameLevelData> data = element ? GameLevelData::createWithXMLItem(element) : nullptr;
    // An unreadable file, bad XML and a missing level element all leave data null and end here, as
    // do ids below 1.
    if (!data || data->getWorldId() < 1 || data->getLevelId() < 1) {
        error = "cannot read a <level> record with world_id and level_id from " + levelXml;
        return false;
    }
    level_ = {data->getWorldId(), data->getLevelId()};
    tinyxml2::XMLDocument catalogue;
    tinyxml2::XMLElement* levels = catalogue.NewElement("levels");
    catalogue.InsertEndChild(levels);
    // A tinyxml2 node belongs to the document that made it, so the record is cloned into the new
    // document before it is inserted there.
    tinyxml2::XMLElement* copy = element->DeepClone(&catalogue)->ToElement();
    // Set on the copy only, this names the layout written below as level/draft.en.
    copy->SetAttribute("referred_xml", kDraftLayout);
    levels->InsertEndChild(copy);
    tinyxml2::XMLPrinter printer;
    catalogue.Print(&printer);
    ownFolder(root, "xml_data");
    writeEncrypted(root / GameLevelCatalogue::kLevelFile, printer.CStr());
    writeEncrypted(root / "level" / (std::string(kDraftLayout) + ".en"), layoutText);
    return true;
}

}  // namespace zavro::solve
