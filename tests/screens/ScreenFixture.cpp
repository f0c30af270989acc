/*
 * Builds the surroundings a screen test runs in, takes them down again, and turns a name or tag
 * into a touch on the running scene. Lookups ask the director for its current scene, so they
 * follow a scene change. A failed ASSERT inside these helpers leaves the helper, not the test: the
 * caller goes on after a failed tap or show.
 */
#include "screens/ScreenFixture.h"

#include <memory>

#include "app/GameGlobal.h"
#include "engine/director/Director.h"
#include "engine/driver/NodeLookup.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/sound/RecordingSoundEngine.h"
#include "engine/sound/SoundEngine.h"
#include "engine/store/KeyValueStore.h"
#include "progress/Clock.h"
#include "services/AccountManager.h"
#include "services/BuiltInCatalogue.h"
#include "support/GameReset.h"

namespace zavro::test {

namespace {

// Null when the installed engine is not the recording one; sounds() then returns an empty list.
stage::RecordingSoundEngine* recorder() {
    return dynamic_cast<stage::RecordingSoundEngine*>(&stage::SoundEngine::getInstance());
}

}  // namespace

void ScreenFixture::SetUp() {
    stage::FileUtils::setAssetRoot(ZAVRO_TEST_BUILT_ASSETS);
    stage::KeyValueStore::setPath(store.file("store.db"));
    // The lambda reads `now` on each call, so a test moves the clock by assigning the member. It
    // refers to this fixture and must not be called after its end.
    Clock::setForTesting([this] { return now; });
    stage::SoundEngine::install(std::make_unique<stage::RecordingSoundEngine>());
    events_.listen();
    GameGlobal::initStringConstants();
    AccountManager::sharedInstance()->initShop(builtInCatalogueText());
}

void ScreenFixture::TearDown() { resetGame(); }

void ScreenFixture::show(stage::Scene* first) {
    ASSERT_NE(first, nullptr);
    stage::Director::getInstance().runWithScene(first);
    runFrames(1);
}

stage::Scene* ScreenFixture::runningScene() const { return stage::Director::getInstance().getRunningScene(); }

stage::Node* ScreenFixture::touchable(const stage::NodeRef& ref) const {
    stage::Scene* scene = runningScene();
    return scene ? stage::findTouchable(*scene, ref) : nullptr;
}

void ScreenFixture::tap(const std::string& name) {
    stage::Node* node = touchable({name, {}});
    ASSERT_NE(node, nullptr) << "nothing touchable named " << name;
    tap(node);
}

void ScreenFixture::tapTag(int tag) {
    // The empty name leaves the tag as the criterion; the lookups by name leave the tag unset
    // instead.
    stage::Node* node = touchable({"", tag});
    ASSERT_NE(node, nullptr) << "nothing touchable with tag " << tag;
    tap(node);
}

void ScreenFixture::tap(stage::Node* node) {
    backend.tap(stage::touchCentre(*node));
    runFrames(1);
}

bool ScreenFixture::canTap(const std::string& name) const { return touchable({name, {}}) != nullptr; }

stage::Node* ScreenFixture::seen(const std::string& name) const {
    stage::Scene* scene = runningScene();
    return scene ? stage::findSeen(*scene, {name, {}}) : nullptr;
}

std::vector<nlohmann::json> ScreenFixture::events(const std::string& kind) const { return events_.of(kind); }

std::vector<std::string> ScreenFixture::sounds() const {
    std::vector<std::string> paths;
    if (stage::RecordingSoundEngine* sound = recorder()) {
        for (const stage::SoundCall& call : sound->calls()) {
            // Preloads and stops stay out; music and effects share one list in the order of their
            // calls.
            if (call.op == "playEffect" || call.op == "playBackgroundMusic") paths.push_back(call.path);
        }
    }
    return paths;
}

}  // namespace zavro::test
