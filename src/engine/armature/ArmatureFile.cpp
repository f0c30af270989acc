/*
 * Turns the JSON text of an armature file into plain armature data, tolerating bad input piece by
 * piece. Small readers return a fallback for a field that is missing or of the wrong type, and
 * list entries that cannot be used are skipped, so one bad entry does not cost the rest of the
 * file. Within an armature the bones are read first, because the tracks of its movements refer to
 * them by name and start from their rest poses.
 */
#include "engine/armature/ArmatureFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/files/FileUtils.h"

namespace stage {

namespace {

using nlohmann::json;

// Larger magnitudes are garbage, not geometry; they would overflow later.
constexpr double kLargestValue = 1e6;

double number(const json& object, const char* key, double fallback) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return fallback;
    double value = it->get<double>();
    // A value out of range is replaced by the fallback and not cut to the limit: 2000000 for x
    // gives the base x.
    return std::isfinite(value) && std::fabs(value) <= kLargestValue ? value : fallback;
}

std::string text(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The result refers into object, or to a static empty array, so a caller can loop over it without
// a check but must keep object alive.
const json& array(const json& object, const char* key) {
    static const json empty = json::array();
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : empty;
}

BonePose readPose(const json& object, const BonePose& base) {
    BonePose pose;
    pose.position = {static_cast<float>(number(object, "x", base.position.x)),
                     static_cast<float>(number(object, "y", base.position.y))};
    pose.rotation = static_cast<float>(number(object, "rotation", base.rotation));
    pose.scaleX = static_cast<float>(number(object, "scaleX", base.scaleX));
    pose.scaleY = static_cast<float>(number(object, "scaleY", base.scaleY));
    // Clamped before rounding, so that the result fits an unsigned char: 300 becomes 255 and -5
    // becomes 0.
    double opacity = std::clamp(number(object, "opacity", base.opacity), 0.0, 255.0);
    pose.opacity = static_cast<unsigned char>(std::lround(opacity));
    return pose;
}

std::string pictureName(const std::string& picture, const std::string& dir) {
    // A path with a leading slash is kept as it is; others are taken relative to dir, which must
    // end in a slash because none is added here.
    if (picture.empty() || picture.front() == '/') return picture;
    return dir + picture;
}

std::vector<BoneData> readBones(const json& armature, const std::string& pictureDir) {
    std::vector<BoneData> bones;
    std::set<std::string> names;
    for (const json& entry : array(armature, "bones")) {
        if (!entry.is_object()) continue;
        BoneData bone;
        bone.name = text(entry, "name");
        // Names must be unique because tracks find their bone by name; of several entries with one
        // name, the first usable one is kept.
        if (bone.name.empty() || !names.insert(bone.name).second) continue;
        bone.picture = pictureName(text(entry, "picture"), pictureDir);
        bone.zOrder = static_cast<int>(number(entry, "z", 0));
        bone.pose = readPose(entry, BonePose{});
        bones.push_back(std::move(bone));
    }
    return bones;
}

const BoneData* findBone(const std::vector<BoneData>& bones, const std::string& name) {
    for (const BoneData& bone : bones) {
        if (bone.name == name) return &bone;
    }
    return nullptr;
}

std::vector<BoneTrack> readTracks(const json& movement, float duration,
                                  const std::vector<BoneData>& bones) {
    std::vector<BoneTrack> tracks;
    for (const json& entry : array(movement, "tracks")) {
        if (!entry.is_object()) continue;
        const BoneData* bone = findBone(bones, text(entry, "bone"));
        // A track for an unknown bone is dropped, as there is no rest pose to start from.
        if (!bone) continue;
        std::vector<std::pair<float, const json*>> keys;
        for (const json& key : array(entry, "keys")) {
            if (!key.is_object()) continue;
            // Times are held within the movement: with duration 2, a key at 5 moves to 2 and one
            // at -1 moves to 0. The pointer leads into the parsed document, which outlives this
            // list.
            keys.emplace_back(static_cast<float>(std::clamp(number(key, "time", 0), 0.0, double(duration))), &key);
        }
        // The order matters twice: poseAt() expects sorted keys, and each key inherits from the
        // one before. A stable sort keeps keys of equal time in file order.
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // A key names only what changes: the fields it leaves out keep the
        // values of the key before it (the first key starts from the rest pose).
        BoneTrack track{bone->name, {}};
        // From a rest pose at (10, 20), a key with only x 50 gives (50, 20), and a following key
        // with only y 0 gives (50, 0).
        BonePose previous = bone->pose;
        for (const auto& [time, key] : keys) {
            previous = readPose(*key, previous);
            track.keys.push_back({time, previous});
        }
        tracks.push_back(std::move(track));
    }
    return tracks;
}

std::vector<MovementData> readMovements(const json& armature, const std::vector<BoneData>& bones) {
    std::vector<MovementData> movements;
    std::set<std::string> names;
    for (const json& entry : array(armature, "animations")) {
        if (!entry.is_object()) continue;
        MovementData movement;
        movement.name = text(entry, "name");
        if (movement.name.empty() || !names.insert(movement.name).second) continue;
        double duration = number(entry, "duration", kDefaultMovementDuration);
        // Zero is accepted as a duration; a negative one is replaced by the default.
        movement.duration = static_cast<float>(duration >= 0 ? duration : kDefaultMovementDuration);
        auto loop = entry.find("loop");
        movement.loop = loop != entry.end() && loop->is_boolean() && loop->get<bool>();
        movement.tracks = readTracks(entry, movement.duration, bones);
        movements.push_back(std::move(movement));
    }
    return movements;
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    // The slash is kept, so "a/b.json" gives "a/" and a bare file name gives an empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ArmatureFileContents parseArmatureFile(const std::string& document, const std::string& pictureDir) {
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so leaves the contents marked as not readable.
    json root = json::parse(document, nullptr, false);
    ArmatureFileContents contents;
    if (!root.is_object()) return contents;
    auto list = root.find("armatures");
    if (list == root.end() || !list->is_array()) return contents;
    // Set as soon as the list is found: a file with an empty list, or with no usable entry in it,
    // still counts as readable.
    contents.readable = true;
    std::set<std::string> names;
    for (const json& entry : *list) {
        if (!entry.is_object()) continue;
        ArmatureData armature;
        armature.name = text(entry, "name");
        if (armature.name.empty() || !names.insert(armature.name).second) continue;
        armature.bones = readBones(entry, pictureDir);
        armature.movements = readMovements(entry, armature.bones);
        contents.armatures.push_back(std::move(armature));
    }
    return contents;
}

ArmatureFileContents readArmatureFile(const std::string& path) {
    return parseArmatureFile(FileUtils::getString(path), folderOf(path));
}

}  // namespace stage
