/*
 * Checks how armature files are registered, replaced, removed and loaded asynchronously, and which
 * data a lookup by armature name then returns. Two files define the same armature "a" with
 * durations 2 and 3, so the duration found tells which registration is in force. Asynchronous
 * requests take effect when the headless backend runs a frame, and their call-backs come after the
 * registration itself.
 */
#include "engine/armature/ArmatureDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/sprites/PictureCache.h"
#include "support/TempAssetRoot.h"

namespace stage {
namespace {

using zavro::test::TempAssetRoot;

// Builds a file with one bone and a movement "1" of the given duration. The picture is named
// without a folder, so it is looked up beside the file: "armature/a/a.ExportJson" leads to
// "armature/a/b.png".
std::string fileDefining(const std::string& armature, float duration) {
    return R"({"armatures": [{"name": ")" + armature + R"(", "bones": [{"name": "b", "picture": "b.png"}],
               "animations": [{"name": "1", "duration": )" + std::to_string(duration) + "}]}]}";
}

// Gives -1 when no registered file defines the armature. An armature that is found must have a
// movement "1", as the result of findMovement() is used unchecked.
float idleDuration(const std::string& armature) {
    auto data = ArmatureDataManager::getInstance().getArmatureData(armature);
    return data ? data->findMovement("1")->duration : -1;
}

class ArmatureDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.write("armature/a/a.ExportJson", fileDefining("a", 2));
        assets.write("armature/a2/a2.ExportJson", fileDefining("a", 3));
        // Cut off in the middle of the array, so it exists but does not parse.
        assets.write("armature/broken.ExportJson", "{\"armatures\": [");
        assets.writePng("armature/a/b.png", 8, 8);
    }
    void TearDown() override { Director::getInstance().purge(); }

    ArmatureDataManager& manager = ArmatureDataManager::getInstance();
    TempAssetRoot assets;
    HeadlessBackend backend{1.0f / 60};
};

TEST_F(ArmatureDataManagerTest, TheLatestRegistrationOfANameWinsUntilItIsRemoved) {
    manager.addArmatureFileInfo("armature/a/a.ExportJson");
    EXPECT_TRUE(manager.isRegistered("armature/a/a.ExportJson"));
    EXPECT_EQ(idleDuration("a"), 2);
    manager.addArmatureFileInfo("armature/a2/a2.ExportJson");
    EXPECT_EQ(idleDuration("a"), 3);

    // Held across the removal below, to show that removing a file does not change data already
    // handed out.
    auto held = manager.getArmatureData("a");
    manager.removeArmatureFileInfo("armature/a2/a2.ExportJson");
    EXPECT_FALSE(manager.isRegistered("armature/a2/a2.ExportJson"));
    EXPECT_EQ(idleDuration("a"), 2);
    EXPECT_EQ(held->findMovement("1")->duration, 3);  // what was taken stays whole

    manager.addArmatureFileInfo("armature/a/a.ExportJson");  // again: now the latest
    manager.addArmatureFileInfo("armature/a2/a2.ExportJson");
    // Registering a file again moves it to the front instead of stacking a second entry. The order
    // is now a2, then a, so the duration is 2, and one removal of each file is enough to leave
    // nothing.
    manager.addArmatureFileInfo("armature/a/a.ExportJson");
    EXPECT_EQ(idleDuration("a"), 2);
    manager.removeArmatureFileInfo("armature/a/a.ExportJson");
    manager.removeArmatureFileInfo("armature/a2/a2.ExportJson");
    EXPECT_EQ(manager.getArmatureData("a"), nullptr);
    // Removing an unknown path must have no effect.
    manager.removeArmatureFileInfo("never registered");
}

TEST_F(ArmatureDataManagerTest, FilesThatCannotBeReadStillRegisterAndAreRecorded) {
    manager.addArmatureFileInfo("armature/broken.ExportJson");
    manager.addArmatureFileInfo("armature/none.ExportJson");
    manager.addArmatureFileInfo("armature/a/a.ExportJson");
    EXPECT_TRUE(manager.isRegistered("armature/broken.ExportJson"));
    EXPECT_TRUE(manager.isRegistered("armature/none.ExportJson"));
    // Listed in the order of registration, without the readable file.
    EXPECT_EQ(manager.unreadableFiles(),
              (std::vector<std::string>{"armature/broken.ExportJson", "armature/none.ExportJson"}));
    // Registration reads the sizes of the pictures, so missing ones show up early.
    EXPECT_TRUE(PictureCache::getInstance().missingPictures().empty());
    assets.write("armature/c.ExportJson", fileDefining("c", 1));
    // This file sits directly in "armature", where there is no b.png, so its picture is recorded
    // as missing.
    manager.addArmatureFileInfo("armature/c.ExportJson");
    EXPECT_EQ(PictureCache::getInstance().missingPictures(), (std::vector<std::string>{"armature/b.png"}));
}

TEST_F(ArmatureDataManagerTest, AsynchronousRegistrationCompletesOnTheMainThreadAtTheNextFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> log;
    // Makes a call-back for one path. The path is captured by value because the parameter ends
    // with this call, while the call-back runs in a later frame; the log is captured by reference
    // and outlives both.
    auto done = [&](std::string what) {
        return [&, what] {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            log.push_back(what + (manager.isRegistered(what) ? " registered" : " not registered"));
        };
    };
    manager.addArmatureFileInfoAsync("armature/a/a.ExportJson", done("armature/a/a.ExportJson"));
    manager.addArmatureFileInfoAsync("armature/none.ExportJson", done("armature/none.ExportJson"));
    // A request alone registers nothing, even for a file that exists.
    EXPECT_FALSE(manager.isRegistered("armature/a/a.ExportJson"));
    EXPECT_TRUE(log.empty());

    // Both requests complete in this one frame, in the order they were made. The missing file
    // counts as registered too.
    backend.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"armature/a/a.ExportJson registered",
                                             "armature/none.ExportJson registered"}));
    EXPECT_EQ(idleDuration("a"), 2);
    backend.runFrames(3);
    EXPECT_EQ(log.size(), 2u);  // once each
}

TEST_F(ArmatureDataManagerTest, AChainOfLoadsAdvancesOneFileAFrame) {
    const std::vector<std::string> files{"armature/a/a.ExportJson", "armature/none.ExportJson",
                                         "armature/a2/a2.ExportJson"};
    std::size_t next = 0;
    std::vector<unsigned long> frames;
    // A std::function, so that the lambda can call itself by name. It is captured by reference and
    // has to live until the last call-back, which the five frames below ensure.
    std::function<void()> loadNext = [&] {
        manager.addArmatureFileInfoAsync(files[next], [&] {
            frames.push_back(Director::getInstance().getTotalFrames());
            // Advancing before the next request makes it read the following path, and the size
            // check ends the chain. A request made inside a call-back waits for the next frame,
            // hence frames 0, 1 and 2.
            if (++next < files.size()) loadNext();
        });
    };
    loadNext();
    backend.runFrames(5);
    EXPECT_EQ(frames, (std::vector<unsigned long>{0, 1, 2}));
    // The file with duration 3 was last in the chain, so it wins.
    EXPECT_EQ(idleDuration("a"), 3);
}

TEST_F(ArmatureDataManagerTest, RemovingBeforeCompletionCancelsTheRegistrationButNotTheCall) {
    int calls = 0;
    manager.addArmatureFileInfoAsync("armature/a/a.ExportJson", [&] { ++calls; });
    // The request is still pending here. Its call-back runs all the same, so code waiting for it
    // is not left hanging.
    manager.removeArmatureFileInfo("armature/a/a.ExportJson");
    manager.addArmatureFileInfoAsync("armature/a2/a2.ExportJson", {});  // an empty call-back is fine
    backend.runFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(manager.isRegistered("armature/a/a.ExportJson"));
    EXPECT_TRUE(manager.isRegistered("armature/a2/a2.ExportJson"));
}

}  // namespace
}  // namespace stage
