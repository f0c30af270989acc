/*
 * Checks the log that turns engine events into one JSON object per line. The log listens from its
 * construction to its destruction, so the tests enclose it in a scope or read the stream while it
 * is open. A scene with one button sets off store, notification, sound, music and animation events
 * in a fixed order, and record() plays a script against it and returns the raw text. The sound
 * engine is wrapped so that its calls reach the log as well as a recording engine underneath.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "DriverFixture.h"
#include "engine/armature/Armature.h"
#include "engine/base/EngineEvents.h"
#include "engine/director/TransitionFade.h"
#include "engine/driver/SoundEvents.h"
#include "engine/events/NotificationCenter.h"
#include "engine/sound/RecordingSoundEngine.h"
#include "engine/store/KeyValueStore.h"
#include "support/TempDir.h"

namespace stage::test {
namespace {

using zavro::test::TempDir;

std::vector<nlohmann::json> lines(const std::string& log) {
    std::vector<nlohmann::json> parsed;
    std::istringstream in(log);
    // A line that is not valid JSON makes parse throw, which fails the test. The newline at the
    // end of the log gives no extra empty line.
    for (std::string line; std::getline(in, line);) parsed.push_back(nlohmann::json::parse(line));
    return parsed;
}

// A scene whose button does a bit of everything the log records.
class BusyScene : public Scene {
public:
    static BusyScene* create(KeyValueStore& store) {
        BusyScene* scene = createAutoreleased<BusyScene>();
        scene->store_ = &store;
        Pad* button = Pad::create("go", {100, 100, 50, 50});
        scene->addChild(button);
        scene->button_ = button;
        scene->scheduleUpdate();
        return scene;
    }

    void update(float) override {
        // Goes on only when the pad has new entries. A tap that adds "began" and "ended" between
        // two updates takes the count from 0 to 2 and is one press, since just the last entry is
        // looked at.
        if (button_->touches.size() == handled_) return;
        handled_ = button_->touches.size();
        // With position 0, rfind matches at the start of the text only, so this is a prefix test.
        if (button_->touches.back().rfind("ended", 0) != 0) return;
        ++presses_;
        store_->setInteger("presses", presses_);
        NotificationCenter::getInstance().postNotification("pressed");
        SoundEngine::getInstance().playEffect("sound/click.wav", false);
        SoundEngine::getInstance().playBackgroundMusic("music/tune.ogg", true);
        Armature* armature = Armature::create("whale");
        addChild(armature);
        armature->getAnimation()->play("swim");
        EngineEvents::record("ready", {{"presses", presses_}});
    }

private:
    // Not owned: the store has to outlive the scene, which record() sees to by purging the
    // director before the store goes.
    KeyValueStore* store_ = nullptr;
    Pad* button_ = nullptr;
    std::size_t handled_ = 0;
    int presses_ = 0;
};

class EventLogTest : public DriverTest {
protected:
    void SetUp() override {
        // The outer engine reports each call to the log and passes it on to the inner one, which
        // records it.
        SoundEngine::install(std::make_unique<SoundEvents>(std::make_unique<RecordingSoundEngine>()));
    }
    void TearDown() override {
        // The scenes leave first, while the sound engine they may still use is in place.
        DriverTest::TearDown();
        SoundEngine::install(nullptr);
    }

    std::string record(const std::string& script) {
        TempDir dir;
        // A new store for each recording, so presses count from 1 again. It is declared after the
        // directory and therefore closed before the directory goes.
        KeyValueStore store(dir.file("store.db"));
        std::ostringstream out;
        {
            // The backend goes on counting across recordings. Subtracting the start lets each log
            // begin at frame 0, without which two runs of one script would differ.
            unsigned long start = backend.getFrames();
            EventLog log(out, [this, start] { return backend.getFrames() - start; });
            // The log is already listening here, so the scene taking over becomes its first event.
            Director::getInstance().runWithScene(BusyScene::create(store));
            run(script);
        }
        // The log is gone by now, so nothing that the purge sets off ends up in the text.
        Director::getInstance().purge();
        return out.str();
    }
};

TEST_F(EventLogTest, WritesOneJsonLinePerEventWithItsFrame) {
    std::vector<nlohmann::json> events = lines(record("wait 2\ntap go\nwait 1\n"));
    std::vector<std::string> kinds;
    for (const nlohmann::json& event : events) kinds.push_back(event["event"]);
    // One "touch" each for began and ended, then the events in the order in which the scene's
    // update() causes them.
    EXPECT_EQ(kinds, (std::vector<std::string>{"scene", "touch", "touch", "store", "notification", "sound", "music",
                                               "animation", "ready"}));
    EXPECT_EQ(events[0]["frame"], 0);
    EXPECT_EQ(events[0]["class"], "BusyScene");
    EXPECT_EQ(events[1]["phase"], "began");
    // The centre of the button: 100 + 50 / 2.
    EXPECT_EQ(events[1]["x"], 125);
    EXPECT_EQ(events[1]["y"], 125);
    // Touches are dispatched in the third frame, which the backend counts
    // as frame 3 while it runs.
    EXPECT_EQ(events[1]["frame"], 3);
    EXPECT_EQ(events[3]["key"], "presses");
    // Store values are logged as text even when set as integers, while the scene's own event below
    // keeps its number.
    EXPECT_EQ(events[3]["value"], "1");
    EXPECT_EQ(events[4]["name"], "pressed");
    EXPECT_EQ(events[5]["file"], "sound/click.wav");
    EXPECT_EQ(events[5]["action"], "play");
    EXPECT_EQ(events[6]["file"], "music/tune.ogg");
    EXPECT_EQ(events[7]["armature"], "whale");
    EXPECT_EQ(events[7]["animation"], "swim");
    EXPECT_EQ(events[8]["presses"], 1);
    // The frame and the kind lead every line.
    std::string first = record("wait 1\n").substr(0, 20);
    // Looks at the raw text because a parsed object sorts its keys and would hide their order.
    EXPECT_EQ(first.rfind("{\"frame\":0,\"event\":", 0), 0u) << first;
}

TEST_F(EventLogTest, TheSameScriptGivesTheSameBytes) {
    // The button covers 100 to 150 both ways, so the taps and the last touch press it, while the
    // drag begins outside at 0 0 and is not claimed.
    const std::string script = "wait 3\ntap go\ndrag 0 0 300 300 5\ntap go\nwait 10\ntouch 125 125\n";
    std::string once = record(script);
    std::string again = record(script);
    // Two empty logs would be equal too, so this has to hold first.
    EXPECT_FALSE(once.empty());
    EXPECT_EQ(once, again);
}

// A type of its own, so that the class name in the log tells it from a plain Scene.
class NextScene : public Scene {};

TEST_F(EventLogTest, ScenesAreReportedWhenTheyTakeOverNeverTheTransition) {
    std::ostringstream out;
    {
        EventLog log(out, [this] { return backend.getFrames(); });
        runScene();
        backend.runFrames(2);
        Director::getInstance().replaceScene(createAutoreleased<NextScene>());
        backend.runFrames(2);
        Director::getInstance().replaceScene(TransitionFade::create(0.5f, Scene::create()));
        // Four frames have passed, so the fade takes over in frame 5 and ends near 5 + 30 = 35;
        // running on to frame 44 leaves room for that.
        backend.runFrames(40);
    }
    std::vector<nlohmann::json> events = lines(out.str());
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["class"], "Scene");
    EXPECT_EQ(events[1]["class"], "NextScene");
    EXPECT_EQ(events[1]["frame"], 3);
    EXPECT_EQ(events[2]["class"], "Scene");
    // The fade of half a second ends about 30 frames after it began.
    EXPECT_NEAR(events[2]["frame"].get<double>(), 35, 2);
}

TEST_F(EventLogTest, StopsListeningWhenItGoes) {
    std::ostringstream out;
    {
        // Without a frame counter the log writes frame 0.
        EventLog log(out, {});
        EngineEvents::record("inside", {});
    }
    EXPECT_FALSE(EngineEvents::isListening());
    EngineEvents::record("outside", {});
    EXPECT_EQ(out.str(), "{\"frame\":0,\"event\":\"inside\"}\n");
}

TEST_F(EventLogTest, WritesTextThatIsNotUtf8AndValuesThatAreNoObject) {
    std::ostringstream out;
    EventLog log(out, [] { return 7ul; });
    // Built from two pieces because "\xffb" would be read as a single hex escape. The lone byte
    // 0xFF is not valid UTF-8 and comes out as the replacement character U+FFFD, whose three bytes
    // are expected below.
    EngineEvents::record("bad", {{"text", std::string("a\xff") + "b"}});
    // A bare value has no keys to merge into the line, so it appears under "value".
    EngineEvents::record("plain", 5);
    std::vector<nlohmann::json> events = lines(out.str());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["text"], "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(events[1]["value"], 5);
    EXPECT_EQ(events[1]["frame"], 7);
}

TEST_F(EventLogTest, SoundStopsNameTheEffectTheyStop) {
    std::ostringstream out;
    EventLog log(out, {});
    SoundEngine& sound = SoundEngine::getInstance();
    unsigned id = sound.playEffect("a.wav", true);
    sound.stopEffect(id);
    // The effect's name is known only until its first stop, so this second stop is logged without
    // a file, as is the call that stops all effects.
    sound.stopEffect(id);
    sound.stopAllEffects();
    sound.stopBackgroundMusic();
    std::vector<nlohmann::json> events = lines(out.str());
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0]["loop"], true);
    EXPECT_EQ(events[1]["file"], "a.wav");
    EXPECT_EQ(events[1]["action"], "stop");
    EXPECT_FALSE(events[2].contains("file"));
    EXPECT_FALSE(events[3].contains("file"));
    EXPECT_EQ(events[4]["event"], "music");
    // The engine underneath heard every call.
    auto& inner = static_cast<RecordingSoundEngine&>(static_cast<SoundEvents&>(sound).inner());
    EXPECT_EQ(inner.calls().size(), 5u);
}

}  // namespace
}  // namespace stage::test
