/*
 * Plays story dialogs on a headless backend and follows them from the figures' entrance, through
 * boxes, typed text and touches, to the exit and the call to the observer. Stub armatures with
 * known durations stand for the figures and boxes, so waits can be reckoned in frames. A test
 * usually calls show(), waits with openFirstBox() until the text's label exists, then touches: the
 * first touch completes a line and the next one advances. The dialog goes on reading the fixture's
 * list of lines after it is created, so that list must live as long as the dialog does.
 */
#include "battle/story/DialogLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/StoryManager.h"
#include "engine/armature/Armature.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Scene.h"
#include "engine/ui/text/Label.h"
#include "host/desktop/DesktopHost.h"
#include "services/HostBridge.h"
#include "support/EncryptedFiles.h"
#include "support/TempAssetRoot.h"

namespace zavro {
namespace {

constexpr float kFrame = 1.0f / 60;
// runUntil() compares this with the backend's own frame counter and not with the length of one
// wait. At 1/60 s a frame it comes to about 16.7 s.
constexpr int kFrameLimit = 1000;
const stage::Vec2 kCentre{320, 480};

// Figures enter in 0.5 s and leave in 0.4 s; boxes open in 0.3 s.
std::string figureFile(const std::string& name) {
    // Movement "1" is the entrance, "2" listening, "3" talking and "4" the exit, as the tests
    // below check. Without bones there is nothing to draw; only names and durations matter here.
    return R"({"armatures": [{"name": ")" + name + R"(", "bones": [], "animations": [
        {"name": "1", "duration": 0.5}, {"name": "2", "duration": 1.0, "loop": true},
        {"name": "3", "duration": 0.6, "loop": true}, {"name": "4", "duration": 0.4}]}]})";
}
std::string boxFile(const std::string& name) {
    return R"({"armatures": [{"name": ")" + name + R"(", "bones": [], "animations": [{"name": "1", "duration": 0.3}]}]})";
}

// talking holds the number of the speaking figure, not a side: in {2, 1, 2} figure 2 speaks and
// stands on the left. A side given as -1 stays empty.
struct Line {
    int left;
    int right;
    int talking;
    std::string content;
};

DialogLayer::Stories makeStories(const std::vector<Line>& lines) {
    DialogLayer::Stories stories;
    for (const Line& line : lines) {
        // The element belongs to this document, which is destroyed at the end of each turn of the
        // loop, so the story data must not need the element after that.
        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* item = document.NewElement("line");
        item->SetAttribute("leftNpc", line.left);
        item->SetAttribute("rightNpc", line.right);
        item->SetAttribute("talkingNpc", line.talking);
        item->SetAttribute("content", line.content.c_str());
        stories.push_back(StoryData::createWithXMLItem(item));
    }
    return stories;
}

// Counts the calls instead of setting a flag, so that a second closing would show.
struct Closings : DialogLayerObserver {
    void onDialogLayerClosed() override { ++count; }
    int count = 0;
};

struct TouchesBelow : stage::TouchHandler {
    bool onTouchBegan(stage::Touch&) override {
        ++count;
        return true;
    }
    int count = 0;
};

// The first `count` characters of UTF-8 text.
std::string firstCharacters(const std::string& text, int count) {
    std::size_t end = 0;
    for (int seen = 0; end < text.size(); ++end) {
        // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character. The
        // loop stops at the start of the character after the last one wanted. For one character of
        // kDevils, byte 0 raises seen to 1, bytes 1 and 2 are passed over, and byte 3 ends the
        // loop, which leaves three bytes. A count beyond the text's length returns all of it.
        const bool leadByte = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        if (leadByte && seen++ == count) break;
    }
    return text.substr(0, end);
}

// A missing figure gives a text that is no movement's name, so a comparison fails with a readable
// message instead of reading through null.
std::string movementOf(stage::Armature* armature) {
    return armature ? armature->getAnimation()->getCurrentMovementID() : "(none)";
}

bool playing(stage::Armature* armature) { return armature && armature->getAnimation()->isPlaying(); }

class DialogLayerTest : public ::testing::Test {
protected:
    // Writes a figure and a box for each of the two speakers. The box has the figure's name with
    // _A added, and folder, file and armature all carry the same name.
    void SetUp() override {
        for (const char* figure : {"jiesuo2", "cuenzhang"}) {
            const std::string box = std::string(figure) + "_A";
            assets.write("armature/dialog/" + std::string(figure) + "/" + figure + ".ExportJson", figureFile(figure));
            assets.write("armature/dialog/" + box + "/" + box + ".ExportJson", boxFile(box));
        }
        installHost(std::make_unique<DesktopHost>());
        scene = stage::Scene::create();
        stage::Director::getInstance().runWithScene(scene);
        backend.runFrames(1);
    }
    void TearDown() override {
        // The scene and its dialog go while the host is still installed; the host is removed last.
        stage::Director::getInstance().purge();
        installHost(nullptr);
    }

    // The lines are kept in a member because the dialog reads them through the pointer. Another
    // call replaces them, so tests that call this in a loop first remove the dialog they showed
    // before.
    DialogLayer* show(const std::vector<Line>& lines, int priority = -10) {
        stories = makeStories(lines);
        DialogLayer* dialog = DialogLayer::create(&stories, priority);
        if (!dialog) return nullptr;
        dialog->registerObserver(&closings);
        scene->addChild(dialog, 10);
        return dialog;
    }
    // The condition is asked once more at the end, so running into the frame limit gives false and
    // not an endless wait.
    bool runUntil(const std::function<bool()>& done) {
        backend.runWhile([&] { return !done() && backend.getFrames() < kFrameLimit; });
        return done();
    }
    // Up to the first line's box standing open, its text not yet typed.
    void openFirstBox(DialogLayer* dialog) {
        // The label does not exist until the box has finished opening, so its presence marks that
        // moment. A failure leaves only this helper and not the test that called it.
        ASSERT_TRUE(runUntil([&] { return dialog->getContentLabel() != nullptr; }));
    }
    // The frame run after the tap counts for typing too: where the box is already open, it types
    // the first character of a new line.
    void touch() {
        backend.tap({100, 100});
        backend.runFrames(1);
    }
    // A change of speaker opens a new box, which has no label at first; touching before it appears
    // would do nothing. When the speaker stays the same the label is still there and the wait is
    // already over.
    void touchAndSettle(DialogLayer* dialog) {
        touch();
        ASSERT_TRUE(runUntil([&] { return dialog->getContentLabel() != nullptr; }));
    }

    test::TempAssetRoot assets;
    stage::HeadlessBackend backend{kFrame};
    stage::Scene* scene = nullptr;
    DialogLayer::Stories stories;
    Closings closings;
};

const std::string kHello = "你好，勇士！";  // six characters, eighteen bytes
const std::string kDevils = "魔鬼来了。";
// Plain ASCII, so size() is also its number of characters, 19. That does not hold for the two
// texts above, which take three bytes a character.
const std::string kReady = "Ready when you are.";

TEST_F(DialogLayerTest, NoStoriesGiveNoDialog) {
    EXPECT_EQ(DialogLayer::create(nullptr, 0), nullptr);
}

TEST_F(DialogLayerTest, ALevelWithoutAStoryShowsNothing) {
    assets.write(StoryManager::kStoryFile, test::encrypted(R"(<dialogs>
        <line world="1" level="1" leftNpc="1" rightNpc="2" talkingNpc="1" content="Hi"/></dialogs>)"));
    std::unique_ptr<StoryManager, decltype(&StoryManager::destroy)> catalogue(StoryManager::create(),
                                                                            &StoryManager::destroy);
    const StoryManager::StoryLines* withStory = catalogue->getStoryData(1, 1);
    ASSERT_NE(withStory, nullptr);
    // This dialog never joins a scene, so the RefPtr holds it. It is declared after the catalogue
    // and therefore released before the lines it was given.
    stage::RefPtr<DialogLayer> dialog(DialogLayer::create(withStory, 0));
    EXPECT_NE(dialog.get(), nullptr);
    EXPECT_EQ(DialogLayer::create(catalogue->getStoryData(1, 2), 0), nullptr);
}

TEST_F(DialogLayerTest, FiguresStandAtTheCentreAndEnterAfterATenthOfASecond) {
    DialogLayer* dialog = show({{1, 2, 1, kHello}});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getOpacity(), 128);
    stage::Armature* left = dialog->getLeftNpcArmature();
    stage::Armature* right = dialog->getRightNpcArmature();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->getArmatureName(), "jiesuo2");
    EXPECT_EQ(right->getArmatureName(), "cuenzhang");
    EXPECT_EQ(left->getPosition(), kCentre);
    EXPECT_EQ(right->getPosition(), (stage::Vec2{320, 445}));

    // After 0.05 s the tenth of a second has not passed; after 0.15 s it has, but the entrance,
    // which lasts 0.5 s, is still playing, so there is no box yet.
    backend.runFor(0.05);
    EXPECT_FALSE(playing(left));
    EXPECT_FALSE(playing(right));
    backend.runFor(0.1);
    EXPECT_EQ(movementOf(left), "1");
    EXPECT_EQ(movementOf(right), "1");
    EXPECT_EQ(dialog->getDialogBoxArmature(), nullptr);

    // The entrance ends: the speaker talks, the other listens, the box opens.
    ASSERT_TRUE(runUntil([&] { return dialog->getDialogBoxArmature() != nullptr; }));
    EXPECT_EQ(movementOf(left), "3");
    EXPECT_EQ(movementOf(right), "2");
    EXPECT_EQ(dialog->getCurrentTalker(), kTalkingLeft);
    EXPECT_EQ(dialog->getDialogBoxArmature()->getPosition(), kCentre);
    EXPECT_EQ(movementOf(dialog->getDialogBoxArmature()), "1");
    EXPECT_EQ(dialog->getContentLabel(), nullptr);
    // The index is the number of lines already taken, so it is 1 while the first line shows.
    EXPECT_EQ(dialog->getStoryIndex(), 1u);
}

struct TalkerRow {
    Line line;
    const char* leftFigure;  // "" for none
    const char* rightFigure;
    const char* box;
    stage::Vec2 textAt;
    Talking_NPC talker;
};

// The box and the text's place follow the figure that speaks, not its side: jiesuo2_A goes with
// {35, -105} and cuenzhang_A with {-28, -85} on either side. Where the line names no speaker, as
// in {1, 2, -1}, the right figure talks. The number 7 has no figure, so that side stays empty.
const TalkerRow kTalkerRows[] = {
    {{1, 2, 1, "a"}, "jiesuo2", "cuenzhang", "jiesuo2_A", {35, -105}, kTalkingLeft},
    {{1, 2, 2, "a"}, "jiesuo2", "cuenzhang", "cuenzhang_A", {-28, -85}, kTalkingRight},
    // The box's tail points at the speaker, who stands where its figure is
    // drawn, whichever side the line names it on.
    {{2, 1, 2, "a"}, "cuenzhang", "jiesuo2", "cuenzhang_A", {-28, -85}, kTalkingLeft},
    {{2, 1, 1, "a"}, "cuenzhang", "jiesuo2", "jiesuo2_A", {35, -105}, kTalkingRight},
    {{2, -1, 2, "a"}, "cuenzhang", "", "cuenzhang_A", {-28, -85}, kTalkingLeft},
    {{1, 2, -1, "a"}, "jiesuo2", "cuenzhang", "cuenzhang_A", {-28, -85}, kTalkingRight},
    {{1, -1, 1, "a"}, "jiesuo2", "", "jiesuo2_A", {35, -105}, kTalkingLeft},
    {{-1, 2, 2, "a"}, "", "cuenzhang", "cuenzhang_A", {-28, -85}, kTalkingRight},
    {{7, 2, 2, "a"}, "", "cuenzhang", "cuenzhang_A", {-28, -85}, kTalkingRight},
};

TEST_F(DialogLayerTest, TheSpeakingSideChoosesTheBoxAndWhereTheTextStands) {
    for (const TalkerRow& row : kTalkerRows) {
        SCOPED_TRACE(testing::Message() << row.line.left << "/" << row.line.right << "/" << row.line.talking);
        DialogLayer* dialog = show({row.line});
        ASSERT_NE(dialog, nullptr);
        auto nameOf = [](stage::Armature* armature) { return armature ? armature->getArmatureName() : ""; };
        EXPECT_EQ(nameOf(dialog->getLeftNpcArmature()), row.leftFigure);
        EXPECT_EQ(nameOf(dialog->getRightNpcArmature()), row.rightFigure);
        openFirstBox(dialog);
        EXPECT_EQ(dialog->getDialogBoxArmature()->getArmatureName(), row.box);
        stage::Label* label = dialog->getContentLabel();
        // The label is a child of the box, so the position checked below is relative to the box
        // and not to the screen.
        EXPECT_EQ(label->getParent(), dialog->getDialogBoxArmature());
        EXPECT_EQ(label->getZOrder(), 1);
        EXPECT_EQ(label->getPosition(), row.textAt);
        EXPECT_EQ(label->getDimensions(), (stage::Size{256, 124}));
        EXPECT_EQ(label->getFontSize(), 22);
        EXPECT_EQ(label->getHorizontalAlignment(), stage::TextHAlignment::Left);
        EXPECT_EQ(dialog->getCurrentTalker(), row.talker);
        stage::Armature* talker =
            row.talker == kTalkingLeft ? dialog->getLeftNpcArmature() : dialog->getRightNpcArmature();
        EXPECT_EQ(movementOf(talker), "3");
        dialog->removeFromParent();
    }
}

struct TypingRow {
    float dt;
    int perFrame;
};

TEST_F(DialogLayerTest, TypesTheIntegerPartOfSixtyCharactersASecondEachFrame) {
    // At sixty characters a second a frame of 1/60 s types one, 1/30 s two and 0.1 s six.
    for (const TypingRow& row : {TypingRow{1.0f / 60, 1}, TypingRow{1.0f / 30, 2}, TypingRow{0.1f, 6}}) {
        SCOPED_TRACE(row.dt);
        backend.setFixedDt(row.dt);
        // Mixes characters of three bytes and of one, so that counting or cutting by bytes would
        // give wrong lengths or broken text.
        const std::string content = "一二三四五六七八九十abcdefghij";  // 20 characters
        DialogLayer* dialog = show({{1, 2, 1, content}});
        openFirstBox(dialog);
        EXPECT_EQ(dialog->getContentLength(), 20);
        // Begins from what the dialog reports, since the frame in which the box opened may already
        // have typed something.
        int shown = dialog->getShownLength();
        for (int frame = 0; dialog->isTyping(); ++frame) {
            ASSERT_LT(frame, 30);
            backend.runFrames(1);
            // The last step is cut to what is left: from 0 at six a frame the lengths are 6, 12,
            // 18 and 20.
            shown = std::min(shown + row.perFrame, 20);
            ASSERT_EQ(dialog->getShownLength(), shown);
            ASSERT_EQ(dialog->getContentLabel()->getString(), firstCharacters(content, shown));
        }
        EXPECT_EQ(shown, 20);
        EXPECT_EQ(dialog->getContentLabel()->getString(), content);
        dialog->removeFromParent();
    }
}

TEST_F(DialogLayerTest, ALineTakesTheSameTimeToTypeAtAnyFrameRate) {
    const std::string content = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十abc";  // 33 characters
    const float expected = 33 / DialogLayer::kCharactersPerSecond;
    // At these rates, except 60, a frame is not worth a whole number of characters: 1.2 at 50 and
    // about 0.42 at 144. The remainder must be carried from frame to frame, or the line would be
    // late at 50 and never appear at 144. The expected time is 33 / 60 = 0.55 s, give or take one
    // frame.
    for (float fps : {50.0f, 60.0f, 63.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        backend.setFixedDt(1 / fps);
        DialogLayer* dialog = show({{1, 2, 1, content}});
        openFirstBox(dialog);
        int frames = 0;
        // Gives up after ten seconds of game time, so a line that stops typing fails the check
        // below instead of hanging the test.
        while (dialog->getContentLabel()->getString() != content && frames < 10 * fps) {
            backend.runFrames(1);
            ++frames;
        }
        EXPECT_NEAR(frames / fps, expected, 1 / fps) << "the whole line shown";
        dialog->removeFromParent();
    }
}

TEST_F(DialogLayerTest, ATouchWhileTypingCompletesTheLineAndTheNextTouchAdvances) {
    DialogLayer* dialog = show({{1, 2, 1, kHello}, {1, 2, 2, kReady}});
    openFirstBox(dialog);
    // Two frames type about two of the six characters, which leaves the line unfinished for the
    // touch to complete.
    backend.runFrames(2);
    ASSERT_TRUE(dialog->isTyping());
    ASSERT_LT(dialog->getShownLength(), 6);

    touch();
    EXPECT_FALSE(dialog->isTyping());
    EXPECT_EQ(dialog->getShownLength(), 6);
    EXPECT_EQ(dialog->getContentLabel()->getString(), kHello);
    EXPECT_EQ(dialog->getStoryIndex(), 1u);
    // More frames after the completion show that typing does not start over or add to the text.
    backend.runFrames(5);
    EXPECT_EQ(dialog->getContentLabel()->getString(), kHello);

    touch();
    EXPECT_EQ(dialog->getStoryIndex(), 2u);
    EXPECT_TRUE(dialog->isTyping());
    // The other speaker's box must open before any text is typed, so the touch's frame adds
    // nothing here, unlike when the box is kept.
    EXPECT_EQ(dialog->getShownLength(), 0);
    EXPECT_EQ(dialog->getContentLength(), static_cast<int>(kReady.size()));
    EXPECT_EQ(dialog->getDialogBoxArmature()->getArmatureName(), "cuenzhang_A");
    EXPECT_EQ(dialog->getCurrentTalker(), kTalkingRight);
    EXPECT_EQ(movementOf(dialog->getRightNpcArmature()), "3");
    EXPECT_EQ(movementOf(dialog->getLeftNpcArmature()), "2");
}

TEST_F(DialogLayerTest, ATouchWhileTheBoxOpensDoesNothing) {
    DialogLayer* dialog = show({{1, 2, 1, kHello}, {1, 2, 2, kReady}});
    ASSERT_TRUE(runUntil([&] { return dialog->getDialogBoxArmature() != nullptr; }));
    stage::Armature* box = dialog->getDialogBoxArmature();
    // Opening takes 0.3 s, or 18 frames, so both touches fall inside it. The line counts as typing
    // during that time although it has no label yet.
    touch();
    touch();
    EXPECT_EQ(dialog->getDialogBoxArmature(), box);
    EXPECT_EQ(dialog->getStoryIndex(), 1u);
    EXPECT_TRUE(dialog->isTyping());
    EXPECT_EQ(dialog->getContentLabel(), nullptr);
    openFirstBox(dialog);
    // A touch remembered from the opening would have completed the line at six characters; one at
    // most shows that both were dropped.
    EXPECT_LE(dialog->getShownLength(), 1);
}

TEST_F(DialogLayerTest, TheSameSpeakerKeepsTheOpenBoxAndTypesAgainFromTheStart) {
    DialogLayer* dialog = show({{1, 2, 1, kHello}, {1, 2, 1, kDevils}});
    openFirstBox(dialog);
    stage::Armature* box = dialog->getDialogBoxArmature();
    stage::Label* label = dialog->getContentLabel();
    touch();  // completes the first line
    touch();  // the second line, in the same box
    EXPECT_EQ(dialog->getStoryIndex(), 2u);
    EXPECT_EQ(dialog->getDialogBoxArmature(), box);
    EXPECT_EQ(dialog->getContentLabel(), label);
    // The box stays as it is and does not play its opening again, which is why typing can start at
    // once.
    EXPECT_FALSE(playing(box));
    EXPECT_EQ(dialog->getContentLength(), 5);
    // The touch's frame has already typed the first character.
    EXPECT_EQ(dialog->getShownLength(), 1);
    EXPECT_EQ(label->getString(), firstCharacters(kDevils, 1));
    // Four characters remain at one a frame, so ten frames are more than enough.
    backend.runFrames(10);
    EXPECT_EQ(label->getString(), kDevils);
    EXPECT_EQ(movementOf(dialog->getLeftNpcArmature()), "3");
}

TEST_F(DialogLayerTest, TouchesStepThroughTheConversationToItsExitOnce) {
    DialogLayer* dialog = show({{1, 2, 1, kHello}, {1, 2, 2, kReady}, {1, 2, 1, kDevils}});
    openFirstBox(dialog);
    // The speakers alternate, so each advance opens a new box and has to settle before the next
    // touch can count.
    for (int line = 1; line < 3; ++line) {
        touch();  // completes the line
        touchAndSettle(dialog);
        EXPECT_EQ(dialog->getStoryIndex(), static_cast<unsigned>(line + 1));
    }
    touch();  // completes the last line
    EXPECT_FALSE(dialog->isFinished());
    touch();  // past the last line: the figures leave
    EXPECT_TRUE(dialog->isFinished());
    EXPECT_EQ(dialog->getCurrentTalker(), kTalkingNobody);
    stage::Armature* left = dialog->getLeftNpcArmature();
    stage::Armature* right = dialog->getRightNpcArmature();
    EXPECT_EQ(movementOf(left), "4");
    EXPECT_EQ(movementOf(right), "4");
    const double exitStarted = backend.getVirtualTime();
    // The exit is already playing; another touch must neither restart it nor close the dialog
    // early.
    touch();  // does nothing more
    EXPECT_EQ(movementOf(left), "4");
    EXPECT_EQ(closings.count, 0);

    ASSERT_TRUE(runUntil([&] { return closings.count > 0; }));
    // The clock was read after the touch's own frame, so the measured time may differ from the
    // exit's 0.4 s by a frame or so; two are allowed.
    EXPECT_NEAR(backend.getVirtualTime() - exitStarted, 0.4, 2 * kFrame);
    EXPECT_EQ(dialog->getLeftNpcArmature(), nullptr);
    EXPECT_EQ(dialog->getRightNpcArmature(), nullptr);
    // A further second and one more touch show that the observer is told once and not again.
    backend.runFor(1);
    touch();
    EXPECT_EQ(closings.count, 1);
}

TEST_F(DialogLayerTest, TheObserverMayRemoveTheDialogWhenItCloses) {
    struct Remover : DialogLayerObserver {
        void onDialogLayerClosed() override {
            // The dialog is removed from inside its own call to the observer, so it may be gone
            // when that call returns and must not use its members afterwards.
            dialog->removeFromParent();
            dialog = nullptr;
        }
        DialogLayer* dialog = nullptr;
    } remover;
    DialogLayer* dialog = show({{1, 2, 1, "a"}});
    remover.dialog = dialog;
    dialog->registerObserver(&remover);
    openFirstBox(dialog);
    touch();
    touch();
    // Waits on the remover's pointer, because the dialog itself may no longer exist. The frames
    // that follow would expose anything still calling into it.
    ASSERT_TRUE(runUntil([&] { return remover.dialog == nullptr; }));
    backend.runFrames(2);
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(DialogLayerTest, WithoutAnObserverTheDialogStaysAfterItsExit) {
    DialogLayer* dialog = show({{1, 2, 1, "a"}});
    // The exit still plays and the figures go, but the dialog does not take itself out of the
    // scene: that is left to whoever observes it.
    dialog->unregisterObserver();
    openFirstBox(dialog);
    touch();
    touch();
    backend.runFor(1);
    EXPECT_EQ(dialog->getParent(), scene);
    EXPECT_EQ(dialog->getLeftNpcArmature(), nullptr);
    EXPECT_EQ(closings.count, 0);
}

TEST_F(DialogLayerTest, NullLinesAreSkipped) {
    DialogLayer* dialog = show({{1, 2, 1, kHello}, {1, 2, 2, kReady}});
    // Inserted after the dialog was created, which works because the dialog reads the list itself
    // each time it advances. The order is now kHello, null, kReady.
    stories.insert(stories.begin() + 1, nullptr);
    openFirstBox(dialog);
    touch();  // completes the first line
    touch();  // the null line: nothing shows
    // The null line uses up a touch and raises the index while the old text stays; only the next
    // touch reaches kReady.
    EXPECT_EQ(dialog->getStoryIndex(), 2u);
    EXPECT_EQ(dialog->getContentLabel()->getString(), kHello);
    touchAndSettle(dialog);
    EXPECT_EQ(dialog->getStoryIndex(), 3u);
    EXPECT_EQ(dialog->getDialogBoxArmature()->getArmatureName(), "cuenzhang_A");
}

TEST_F(DialogLayerTest, WithoutFiguresTheConversationStillRunsAndCloses) {
    DialogLayer* dialog = show({{0, -1, 0, kHello}});
    EXPECT_EQ(dialog->getLeftNpcArmature(), nullptr);
    EXPECT_EQ(dialog->getRightNpcArmature(), nullptr);
    openFirstBox(dialog);
    EXPECT_EQ(dialog->getDialogBoxArmature()->getArmatureName(), "jiesuo2_A");
    touch();
    touch();
    // With no figures there is no exit movement to wait for, so the second touch closes the dialog
    // without further frames being run.
    EXPECT_EQ(closings.count, 1);
}

TEST_F(DialogLayerTest, ClaimsAndSwallowsEveryTouchAtItsPriority) {
    TouchesBelow below;
    // The handler one step behind the dialog claims whatever reaches it, so its count shows each
    // touch the dialog lets through. The lower number is asked first: -10 before -9.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(&below, -9, true);
    DialogLayer* dialog = show({{1, 2, 1, kHello}}, -10);
    EXPECT_EQ(dialog->getTouchPriority(), -10);
    touch();
    openFirstBox(dialog);
    touch();
    EXPECT_EQ(below.count, 0);
    // Once the dialog is gone the same touch arrives, which proves that the handler was listening
    // all along and that the zero above was the dialog's doing.
    dialog->removeFromParent();
    touch();
    EXPECT_EQ(below.count, 1);
    // The handler lives on this test's stack, so the dispatcher has to forget it before the
    // function returns.
    stage::Director::getInstance().getTouchDispatcher().removeHandler(&below);
}

}  // namespace
}  // namespace zavro
