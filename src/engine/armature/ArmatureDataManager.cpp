/*
 * Holds the loaded armature files by path and answers lookups by armature name. Both ways of
 * registering end in install(), which gives the entry a rising serial; getArmatureData() uses it
 * to let the newest file win. The asynchronous way also leaves a ticket in pending_, and its main
 * thread callback installs the result only if that ticket is still the current one.
 */
#include "engine/armature/ArmatureDataManager.h"

#include <future>
#include <system_error>

#include "engine/armature/ArmatureFile.h"
#include "engine/director/Director.h"
#include "engine/sprites/PictureCache.h"

namespace stage {

struct ArmatureDataManager::Entry {
    ArmatureFileContents contents;
    unsigned long serial = 0;
};

namespace {

// Reads the file and the sizes of its pictures; safe off the main thread.
ArmatureFileContents load(const std::string& path) {
    ArmatureFileContents contents = readArmatureFile(path);
    for (const ArmatureData& armature : contents.armatures) {
        for (const BoneData& bone : armature.bones) {
            // The returned value is dropped; the call is made for what it leaves in the picture
            // cache.
            if (!bone.picture.empty()) PictureCache::getInstance().info(bone.picture);
        }
    }
    return contents;
}

std::shared_future<ArmatureFileContents> loadInBackground(const std::string& path) {
    try {
        // share() makes the future copyable, so the lambda that captures it can be copied too, as
        // a std::function would require.
        return std::async(std::launch::async, load, path).share();
    } catch (const std::system_error&) {
        // No thread to be had: read it when the result is wanted.
        return std::async(std::launch::deferred, load, path).share();
    }
}

}  // namespace

ArmatureDataManager& ArmatureDataManager::getInstance() {
    static ArmatureDataManager manager;
    return manager;
}

ArmatureDataManager::ArmatureDataManager() = default;
ArmatureDataManager::~ArmatureDataManager() = default;

void ArmatureDataManager::addArmatureFileInfo(const std::string& path) { install(path, load(path)); }

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& path, std::function<void()> done) {
    unsigned long ticket = ++serial_;
    pending_[path] = ticket;
    std::shared_future<ArmatureFileContents> work = loadInBackground(path);
    Director::getInstance().runOnMainThread([this, path, ticket, work, done = std::move(done)] {
        auto it = pending_.find(path);
        // Two requests for one path get different tickets and pending_ keeps the later one, so the
        // first callback installs nothing. Its done still runs. After a removal there is no ticket
        // at all.
        if (it != pending_.end() && it->second == ticket) {
            pending_.erase(it);
            // get() blocks until the worker has finished, or does the reading here if the load was
            // deferred.
            install(path, work.get());
        }
        if (done) done();
    });
}

void ArmatureDataManager::install(const std::string& path, ArmatureFileContents contents) {
    // The path stays in this record even if a later registration can read the file or the file is
    // removed; only purge() clears it.
    if (!contents.readable) unreadable_.insert(path);
    auto entry = std::make_shared<Entry>();
    entry->contents = std::move(contents);
    // The serial is taken at installation and not at the request, so the order in which files were
    // installed decides which definition wins.
    entry->serial = ++serial_;
    files_[path] = std::move(entry);
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& path) {
    files_.erase(path);
    pending_.erase(path);
}

bool ArmatureDataManager::isRegistered(const std::string& path) const { return files_.count(path) != 0; }

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    std::shared_ptr<const ArmatureData> found;
    unsigned long foundSerial = 0;
    for (const auto& [path, entry] : files_) {
        // files_ is ordered by path, not by age: after a match with serial 5, an entry with serial
        // 3 is skipped, while one with serial 7 may replace the match.
        if (entry->serial < foundSerial) continue;
        for (const ArmatureData& armature : entry->contents.armatures) {
            if (armature.name != name) continue;
            // Shares the entry's lifetime, so unregistering cannot pull it away.
            found = std::shared_ptr<const ArmatureData>(entry, &armature);
            foundSerial = entry->serial;
        }
    }
    return found;
}

std::vector<std::string> ArmatureDataManager::unreadableFiles() const {
    return {unreadable_.begin(), unreadable_.end()};
}

std::vector<std::string> ArmatureDataManager::undefinedArmatures() const {
    return {undefined_.begin(), undefined_.end()};
}

void ArmatureDataManager::noteUndefinedArmature(const std::string& name) { undefined_.insert(name); }

// serial_ keeps counting, so a callback queued before the purge cannot match a ticket handed out
// after it.
void ArmatureDataManager::purge() {
    files_.clear();
    pending_.clear();
    unreadable_.clear();
    undefined_.clear();
}

}  // namespace stage
