// The story dialogs as the game ships them: every story of the story file
// plays to its close with the shipped figures, boxes and pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/story/DialogLayer.h"
#include "data/StoryManager.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/PictureCache.h"
#include "engine/ui/text/Label.h"
#include "host/desktop/DesktopHost.h"
#include "services/HostBridge.h"

namespace zavro {
namespace {

// At 1/60 second a frame this is 50 simulated seconds. A dialog that hangs then fails its test
// instead of blocking the run.
constexpr int kFrameLimit = 3000;

struct Closings : DialogLayerObserver {
    void onDialogLayerClosed() override { ++count; }
    int count = 0;
};

// The backend is a member, so it exists before SetUp runs a scene on it and outlives the
// Director's purge in TearDown.
class ShippedDialogTest : public ::testing::Test {
protected:
    // The picture and armature caches are singletons that outlast a test. They are purged here and
    // again in TearDown, so that one test's files stay out of the next one's checks.
    void SetUp() override {
        stage::FileUtils::setAssetRoot(ZAVRO_TEST_BUILT_ASSETS);
        stage::PictureCache::getInstance().purge();
        stage::ArmatureDataManager::getInstance().purge();
        installHost(std::make_unique<DesktopHost>());
        scene = stage::Scene::create();
        stage::Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        // The Director goes first, so that the running scene is let go while the host and the
        // caches are still in place.
        stage::Director::getInstance().purge();
        installHost(nullptr);
        stage::ArmatureDataManager::getInstance().purge();
        stage::PictureCache::getInstance().purge();
        stage::FileUtils::setAssetRoot("");
    }

    // Touches the dialog through its lines, drawing each one once typed out.
    void playToTheEnd(DialogLayer* dialog, const Closings& closings) {
        // The frame counter runs on from story to story, so the limit is measured from this start
        // and each call gets the full 3000 frames.
        const unsigned long start = backend.getFrames();
        auto within = [&] { return backend.getFrames() - start < kFrameLimit; };
        while (closings.count == 0 && within()) {
            // The wait ends when the line is typed out, the dialog has closed or the limit is
            // reached. The closing count is tested before the dialog is asked anything.
            backend.runWhile([&] { return within() && closings.count == 0 && (dialog->isTyping() || !dialog->getContentLabel()); });
            // The label can still be null if the wait ended on the limit or on the closing.
            // Drawing has to come before the tap, which moves the dialog on.
            if (dialog->getContentLabel()) target.drawScene(*scene);
            backend.tap({320, 480});
            backend.runFrames(1);
        }
        // Zero here means that the limit ran out, and two means that the observer was told twice.
        EXPECT_EQ(closings.count, 1);
    }

    stage::HeadlessBackend backend{1.0f / 60};
    stage::OffscreenTarget target;
    stage::Scene* scene = nullptr;
};

TEST_F(ShippedDialogTest, EveryStoryOfTheStoryFilePlaysToItsClose) {
    // The dialogs point into this manager's line lists, so it must outlive them. The deleter also
    // frees it when an ASSERT leaves the test early.
    std::unique_ptr<StoryManager, decltype(&StoryManager::destroy)> stories(StoryManager::create(),
                                                                          &StoryManager::destroy);
    // With no stories the loop below would check nothing and still pass.
    ASSERT_FALSE(stories->getAllStories().empty());
    for (const auto& [key, lines] : stories->getAllStories()) {
        SCOPED_TRACE(key);
        Closings closings;
        DialogLayer* dialog = DialogLayer::create(&lines, 0);
        ASSERT_NE(dialog, nullptr);
        dialog->registerObserver(&closings);
        scene->addChild(dialog);
        playToTheEnd(dialog, closings);
        // The dialog must still be alive after its closing notice. It is taken off the scene
        // before its observer, which is local to this pass, goes away.
        dialog->removeFromParent();
    }
    auto& armatures = stage::ArmatureDataManager::getInstance();
    EXPECT_EQ(armatures.unreadableFiles(), std::vector<std::string>{});
    EXPECT_EQ(armatures.undefinedArmatures(), std::vector<std::string>{});
    EXPECT_EQ(stage::PictureCache::getInstance().missingPictures(), std::vector<std::string>{});
}

TEST_F(ShippedDialogTest, BothFiguresAndBothBoxesAreThereAndTheTextFitsItsBox) {
    DialogLayer::Stories lines;
    const std::string longest = "村长！魔鬼占领了山谷，我们该怎么办？快告诉我吧，我已经准备好了！";
    // The same two figures appear in both lines, and the speaker changes from 1 to 2, so each side
    // gets a turn with the longest text.
    for (int talking : {1, 2}) {
        tinyxml2::XMLDocument document;
        // The element belongs to the document, which ends with this pass, while the record stays
        // in the list. The record must therefore not depend on the element.
        tinyxml2::XMLElement* item = document.NewElement("line");
        item->SetAttribute("leftNpc", 1);
        item->SetAttribute("rightNpc", 2);
        item->SetAttribute("talkingNpc", talking);
        item->SetAttribute("content", longest.c_str());
        lines.push_back(StoryData::createWithXMLItem(item));
    }
    Closings closings;
    DialogLayer* dialog = DialogLayer::create(&lines, 0);
    dialog->registerObserver(&closings);
    scene->addChild(dialog);
    backend.runWhile([&] { return !dialog->getContentLabel() && backend.getFrames() < kFrameLimit; });
    // The wait above may also end on the frame limit, and the label is dereferenced below.
    ASSERT_NE(dialog->getContentLabel(), nullptr);
    // Four lines of 22-point text stand in the 124-unit box.
    backend.runFor(1);
    EXPECT_LE(dialog->getContentLabel()->getLineCount(), 4);
    playToTheEnd(dialog, closings);
    auto& armatures = stage::ArmatureDataManager::getInstance();
    EXPECT_EQ(armatures.unreadableFiles(), std::vector<std::string>{});
    EXPECT_EQ(armatures.undefinedArmatures(), std::vector<std::string>{});
    EXPECT_EQ(stage::PictureCache::getInstance().missingPictures(), std::vector<std::string>{});
}

}  // namespace
}  // namespace zavro
