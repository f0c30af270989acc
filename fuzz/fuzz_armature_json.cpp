// The armature file reader: the input is the text of an armature file. It
// is read as such, every value it gives is checked against what the format
// promises (finite poses within bounds, key times within their animation,
// keys in time order; a broken promise aborts), and then, registered as a
// file, its armatures are built and their animations played for a few
// updates, as the battle plays a devil's.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/ArmatureFile.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/sprites/PictureCache.h"

using namespace stage;

namespace {

// The format's bound on every number.
constexpr float kLargestValue = 1e6f;
// Each armature and animation costs a few sprites and updates; these many
// reach every path.
constexpr std::size_t kMostArmatures = 4;
constexpr std::size_t kMostAnimations = 8;
constexpr float kUpdates[] = {0, 0.25f, 0.5f, 1.5f};

void fail(const char* promise) {
    std::fprintf(stderr, "armature file: %s\n", promise);
    std::abort();
}

bool bounded(float value) { return std::isfinite(value) && std::fabs(value) <= kLargestValue; }

// Read poses keep the bound; a pose between two keys, rounded, may pass it
// by a hair, but stays finite.
void checkPose(const BonePose& pose, bool (*valid)(float) = bounded) {
    if (!valid(pose.position.x) || !valid(pose.position.y) || !valid(pose.rotation) || !valid(pose.scaleX) ||
        !valid(pose.scaleY)) {
        fail("a pose value is not finite or out of bounds");
    }
}

bool isFinite(float value) { return std::isfinite(value); }

void checkTrack(const BoneTrack& track, const MovementData& movement, const BonePose& rest) {
    float previous = 0;
    for (const BoneKey& key : track.keys) {
        if (!(key.time >= previous && key.time <= movement.duration)) fail("a key time out of order or range");
        previous = key.time;
        checkPose(key.pose);
    }
    for (float at : {-1.0f, 0.0f, movement.duration / 3, movement.duration, movement.duration + 1}) {
        checkPose(track.poseAt(at, rest), isFinite);
    }
}

void check(const ArmatureData& armature) {
    for (const BoneData& bone : armature.bones) checkPose(bone.pose);
    for (const MovementData& movement : armature.movements) {
        if (!(movement.duration >= 0) || !bounded(movement.duration)) fail("a duration out of range");
        for (const BoneTrack& track : movement.tracks) {
            const BoneData* bone = nullptr;
            for (const BoneData& candidate : armature.bones) {
                if (candidate.name == track.bone) bone = &candidate;
            }
            if (!bone) fail("a track of no bone");
            checkTrack(track, movement, bone->pose);
        }
    }
}

// The input as a file for the registry, in a folder of this process that
// is removed at exit.
class ScratchFile {
public:
    ScratchFile()
        : dir_(std::filesystem::temp_directory_path() / ("zavro-fuzz-armature-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    std::string write(const std::string& text) const {
        const std::string file = (dir_ / "fuzz.ExportJson").string();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        return file;
    }

private:
    std::filesystem::path dir_;
};

void play(const ArmatureData& data) {
    Armature* armature = Armature::create(data.name);
    std::size_t played = 0;
    for (const MovementData& movement : data.movements) {
        if (played++ == kMostAnimations) break;
        armature->getAnimation()->play(movement.name);
        for (float dt : kUpdates) armature->update(dt);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ArmatureFileContents contents = parseArmatureFile(text, "armature/fuzz/");
    for (const ArmatureData& armature : contents.armatures) check(armature);

    static const ScratchFile scratch;
    ArmatureDataManager& armatures = ArmatureDataManager::getInstance();
    armatures.addArmatureFileInfo(scratch.write(text));
    std::size_t built = 0;
    for (const ArmatureData& armature : contents.armatures) {
        if (built++ == kMostArmatures) break;
        play(armature);
    }
    AutoreleasePool::current().drain();
    // Bone pictures are named by the input: forget what the records hold.
    armatures.purge();
    PictureCache::getInstance().purge();
    return 0;
}
