#pragma once
// ArmatureDataManager: the registry of armature files. Registering a file
// reads it and makes its armatures known by name; registering it again
// reads it afresh. When several registered files define one armature, the
// latest registration wins. Unregistering forgets the file's armatures
// (armatures already created keep what they were built from).
//
// A missing or unreadable file still counts as registered (it defines
// nothing) and its path joins the record of unreadable files, so a loading
// chain always completes. The asynchronous form reads the file and decodes
// its pictures on a worker thread and completes, on the main thread, at the
// start of the next frame (it waits there for the worker if need be), so
// the frame of completion never depends on the machine. Main thread only,
// apart from that worker.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/armature/ArmatureFile.h"

namespace stage {

class ArmatureDataManager {
public:
    static ArmatureDataManager& getInstance();

    void addArmatureFileInfo(const std::string& path);
    // `done` (may be empty) runs exactly once, on the main thread, at the
    // start of the next frame. Unregistering the file before then cancels
    // the registration but not the call.
    void addArmatureFileInfoAsync(const std::string& path, std::function<void()> done);
    void removeArmatureFileInfo(const std::string& path);

    bool isRegistered(const std::string& path) const;
    // The armature of that name from the latest registered file defining it,
    // or null.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;

    // Paths registered since the last purge that could not be read, sorted.
    std::vector<std::string> unreadableFiles() const;
    // Armature names created (Armature::create) that no registered file
    // defined, sorted.
    std::vector<std::string> undefinedArmatures() const;
    void noteUndefinedArmature(const std::string& name);

    // Forgets every file, pending registration and record (tests, tools).
    void purge();

private:
    struct Entry;
    ArmatureDataManager();
    ~ArmatureDataManager();
    void install(const std::string& path, ArmatureFileContents contents);

    std::map<std::string, std::shared_ptr<const Entry>> files_;
    std::map<std::string, unsigned long> pending_;
    unsigned long serial_ = 0;
    std::set<std::string> unreadable_;
    std::set<std::string> undefined_;
};

}  // namespace stage
