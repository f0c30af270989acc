/*
 * Walks the game's assets breadth first: the given names seed a queue, and a file taken from it is
 * tested for existence, then opened by a reader chosen by its kind. Readers of particle, armature,
 * widget layout and level layout files put the names they find at the back of the same queue, so
 * the walk ends once no new path turns up. A set of normalized paths keeps a path from being
 * queued twice, which also stops files that name each other from looping. A reader returns a
 * reason when the file is bad and nothing when it is good; the walk turns reasons into report
 * lines and counts.
 */
#include "AssetCheck.h"

#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "DataFiles.h"
#include "app/ResourceManager.h"
#include "data/DataFile.h"
#include "data/LevelLayout.h"
#include "engine/armature/ArmatureFile.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/PictureCache.h"
#include "engine/ui/particles/ParticleSystem.h"
#include "engine/ui/particles/PlistDictionary.h"
#include "engine/ui/widgets/WidgetReader.h"
#include "physics/Box2dBlock.h"

namespace zavro::tool {

namespace {

using nlohmann::json;
using Reason = std::optional<std::string>;

bool startsWith(const std::string& data, std::string_view prefix) {
    // compare clamps the length to what data holds, so data shorter than the prefix compares
    // unequal instead of being read past its end.
    return data.compare(0, prefix.size(), prefix) == 0;
}

Reason pictureFault(const std::string& path) {
    // The decoder decides; the raw bytes are looked at only after it fails, to word the reason.
    if (stage::PictureCache::getInstance().pixels(path)) return std::nullopt;
    const std::string data = stage::FileUtils::getString(path);
    if (data.empty()) return "an empty file";
    if (startsWith(data, "\x89PNG\r\n\x1a\n")) return "a PNG that does not decode (truncated or damaged)";
    return "not a picture";
}

// The sound engine decodes MP3, WAV and Ogg: a file that starts as none of
// them stays silent.
Reason soundFault(const std::string& path) {
    const std::string data = stage::FileUtils::getString(path);
    if (data.empty()) return "an empty file";
    // An MPEG frame starts with eleven set bits: a whole 0xFF byte, then the top three bits of the
    // next. FF FB passes, since FB & E0 is E0. The casts matter because a signed char holding 0xFF
    // compares as -1.
    const bool mpegFrame = data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0xFF &&
                           (static_cast<unsigned char>(data[1]) & 0xE0) == 0xE0;
    // Bytes 4 to 7 hold the RIFF chunk's size and are skipped. The length test comes first because
    // compare throws when its start lies past the end of the string.
    const bool wave = data.size() >= 12 && startsWith(data, "RIFF") && data.compare(8, 4, "WAVE") == 0;
    // An MP3 with a leading tag starts with "ID3" instead of a frame, so both beginnings count.
    if (mpegFrame || wave || startsWith(data, "ID3") || startsWith(data, "OggS")) return std::nullopt;
    return "not an MP3, WAV or Ogg sound";
}

Reason fontFault(const std::string& path) {
    const std::string data = stage::FileUtils::getString(path);
    // The first magic gets an explicit length because it begins with a zero byte: measured as a C
    // string it would be an empty prefix, and that matches any file.
    for (std::string_view magic : {std::string_view("\0\1\0\0", 4), std::string_view("OTTO"), std::string_view("true"),
                                   std::string_view("ttcf")}) {
        if (startsWith(data, magic)) return std::nullopt;
    }
    return "not a TrueType or OpenType font";
}

// The JSON document of a layout or armature file, or why there is none.
std::variant<json, std::string> jsonOf(const std::string& path) {
    try {
        // parse throws on malformed text, an empty string included, so a file that yields no text
        // also ends up as a "not JSON" reason.
        return json::parse(stage::FileUtils::getString(path));
    } catch (const json::exception& e) {
        return std::string("not JSON: ") + e.what();
    }
}

// Reads asset after asset; what an asset names joins the queue behind it.
class AssetWalk {
public:
    explicit AssetWalk(const std::vector<NamedAsset>& names) {
        // The seeds pass through the same duplicate test as names found later, so the order of the
        // list decides which namer is reported.
        for (const NamedAsset& asset : names) name(asset.path, asset.kind, asset.namer);
    }

    // Moves the report out at the end, so a walk is good for one run.
    AssetReport run() {
        while (!queue_.empty()) {
            // A copy, not a reference: pop_front destroys the front element, and check still needs
            // its path and namer while it appends to the queue.
            const NamedAsset asset = queue_.front();
            queue_.pop_front();
            check(asset);
            // Done after each asset, so that objects the engine's readers leave in the pool do not
            // pile up over the whole walk.
            stage::AutoreleasePool::current().drain();
        }
        return std::move(report_);
    }

private:
    // Names are compared, and shown, without "." and ".." parts.
    void name(const std::string& path, AssetKind kind, const std::string& namer) {
        // Optional names may be empty, such as a bone without a picture; dropping them here spares
        // the callers a test.
        if (path.empty()) return;
        // Purely textual, without asking the disk: "ui/../pics/a.png" becomes "pics/a.png", so
        // both spellings count as one asset.
        const std::string normal = std::filesystem::path(path).lexically_normal().generic_string();
        // The first kind wins along with the first namer: a path named again with another kind is
        // not opened a second time.
        if (!seen_.insert(normal).second) return;
        queue_.push_back({normal, kind, namer});
    }

    void check(const NamedAsset& asset) {
        ++report_.checked;
        // A missing file never reaches its reader, so an asset adds at most one line, and problems
        // holds as many lines as missing and unreadable add up to.
        if (!stage::FileUtils::isFileExist(asset.path)) {
            ++report_.missing;
            report_.problems.push_back("missing " + asset.path + " (named by " + asset.namer + ")");
            return;
        }
        if (Reason why = read(asset)) {
            ++report_.unreadable;
            report_.problems.push_back("unreadable " + asset.path + ": " + *why + " (named by " + asset.namer + ")");
        }
    }

    Reason read(const NamedAsset& asset) {
        // There is no default label, so a compiler that warns about unhandled enumerators can
        // point at a newly added kind.
        switch (asset.kind) {
            case AssetKind::picture: return pictureFault(asset.path);
            case AssetKind::font: return fontFault(asset.path);
            case AssetKind::sound: return soundFault(asset.path);
            case AssetKind::particles: return readParticles(asset.path);
            case AssetKind::armature: return readArmature(asset.path);
            case AssetKind::widgetLayout: return readWidgetLayout(asset.path);
            case AssetKind::dataFile: return readDataFile(asset.path);
            case AssetKind::levelLayout: return readLevelLayout(asset.path);
        }
        return std::nullopt;
    }

    Reason readParticles(const std::string& path) {
        if (stage::PlistDictionary::parse(stage::FileUtils::getString(path)).empty()) {
            return "not a property list of particle values";
        }
        // The texture name is taken from the configuration of a system built from the file, and is
        // queued with this file as its namer.
        if (stage::ParticleSystem* system = stage::ParticleSystem::create(path)) {
            name(system->getConfig().textureFileName, AssetKind::picture, path);
        }
        return std::nullopt;
    }

    Reason readArmature(const std::string& path) {
        auto document = jsonOf(path);
        // The separate parse is there for its message: readArmatureFile reports failure only
        // through a flag.
        if (auto* why = std::get_if<std::string>(&document)) return *why;
        const stage::ArmatureFileContents contents = stage::readArmatureFile(path);
        if (!contents.readable) return "no armatures list";
        for (const stage::ArmatureData& armature : contents.armatures) {
            for (const stage::BoneData& bone : armature.bones) name(bone.picture, AssetKind::picture, path);
        }
        return std::nullopt;
    }

    Reason readWidgetLayout(const std::string& path) {
        auto document = jsonOf(path);
        if (auto* why = std::get_if<std::string>(&document)) return *why;
        if (!stage::ui::WidgetReader::widgetFromFile(path)) return "no widget of a known type at its root";
        // "ui/shop/bar.json" gives "ui/shop/". Without a slash, rfind returns npos, npos + 1 wraps
        // to 0, and the folder is empty.
        const std::string folder = path.substr(0, path.rfind('/') + 1);
        const json& layout = std::get<json>(document);
        // A const lookup with [] requires the key to exist, so this has to follow the widget
        // reader's acceptance of the root.
        nameWidgetFiles(layout["root"], folder, path, 0);
        if (layout.contains("actions")) nameActionPictures(layout["actions"], folder, path);
        return std::nullopt;
    }

    // The keys of a widget that name a file, as the widget reader reads them.
    void nameWidgetFiles(const json& widget, const std::string& folder, const std::string& layout, int depth) {
        // The root is depth 0, so widgets down to depth kMaxLayoutDepth are still visited; the
        // bound also limits the recursion.
        if (!widget.is_object() || depth > stage::ui::kMaxLayoutDepth) return;
        for (const char* key : {"backgroundImage", "normal", "pressed", "disabled", "picture", "charMap"}) {
            nameRelative(widget, key, AssetKind::picture, folder, layout);
        }
        nameRelative(widget, "font", AssetKind::font, folder, layout);
        if (auto children = widget.find("children"); children != widget.end() && children->is_array()) {
            for (const json& child : *children) nameWidgetFiles(child, folder, layout, depth + 1);
        }
    }

    void nameActionPictures(const json& actions, const std::string& folder, const std::string& layout) {
        if (!actions.is_array()) return;
        for (const json& action : actions) {
            // contains must come before the const [] lookup, which may not be used on an absent
            // key. An entry of another shape is skipped without a report.
            if (!action.is_object() || !action.contains("tracks") || !action["tracks"].is_array()) continue;
            for (const json& track : action["tracks"]) {
                if (!track.is_object() || !track.contains("keys") || !track["keys"].is_array()) continue;
                for (const json& key : track["keys"]) nameRelative(key, "picture", AssetKind::picture, folder, layout);
            }
        }
    }

    // A name starting with "/" stands as it is; any other is relative to
    // the layout's folder.
    void nameRelative(const json& object, const char* key, AssetKind kind, const std::string& folder,
                      const std::string& layout) {
        if (!object.is_object()) return;
        auto value = object.find(key);
        if (value == object.end() || !value->is_string()) return;
        const std::string file = value->get<std::string>();
        // In folder "ui/shop/", the name "ok.png" becomes "ui/shop/ok.png", while "/pics/ok.png"
        // is left alone.
        if (!file.empty()) name(file.front() == '/' ? file : folder + file, kind, layout);
    }

    // A data file decrypts to an XML document made of whole blocks.
    static Reason dataFault(const std::string& path, const tinyxml2::XMLDocument* document) {
        if (!document) return "cannot be read";
        if (Reason why = documentFault(*document, path)) return why;
        // The size is asked of the file system, which knows nothing of the asset root, so the name
        // is resolved to a full path first.
        return partialBlockFault(stage::FileUtils::fullPathForFilename(path));
    }

    // The temporary document lives until the full expression ends, so the raw pointer stays valid
    // throughout dataFault, and the returned reason owns its text.
    static Reason readDataFile(const std::string& path) { return dataFault(path, readDataDocument(path).get()); }

    // A level layout names its devils' animations and its blocks' pictures.
    Reason readLevelLayout(const std::string& path) {
        std::unique_ptr<tinyxml2::XMLDocument> document = readDataDocument(path);
        if (Reason why = dataFault(path, document.get())) return why;
        auto objects = readLayoutObjects(document.get());
        if (!objects) return "no object list below its root";
        for (const std::string& devil : ResourceManager::devilsOfLayout(*document)) {
            name(ResourceManager::getDevilArmatureFile(devil), AssetKind::armature, path);
        }
        for (const LayoutObject& object : *objects) {
            // get_if gives null for an object of another type, and a block without a name adds no
            // picture.
            if (const auto* block = std::get_if<BlockElement>(&object); block && !block->blockName.empty()) {
                name(Box2dBlock::pictureOf(block->blockName), AssetKind::picture, path);
            }
        }
        return std::nullopt;
    }

    std::deque<NamedAsset> queue_;
    // Paths stay here after they leave the queue, which is what stops a checked file from being
    // queued again.
    std::set<std::string> seen_;
    AssetReport report_;
};

}  // namespace

AssetReport checkAssets(const std::vector<NamedAsset>& names) { return AssetWalk(names).run(); }

}  // namespace zavro::tool
