#pragma once
// DialogLayer: the short conversation between two figures before a level.
// The figures enter (0.1 s after the dialog is shown), the speaking side's
// speech box opens, and its text is typed out at 60 characters a second.
// A touch while typing completes the line; a touch after it moves to the
// next line; a touch after the last line sends the figures out, and when
// their exit ends the observer hears that the dialog closed (without one
// the dialog stays). Two lines in a row of the same speaker share the open
// box. The dialog claims and swallows every touch at its priority. A story
// whose first line names no known figure has nobody to enter or leave: its
// talk begins at once and the dialog closes as soon as it is passed.
//
// The lines belong to the story catalogue and must outlive the dialog.
#include <string>

#include "battle/story/DialogLayerObserver.h"
#include "battle/story/NpcType.h"
#include "data/StoryManager.h"
#include "engine/armature/MovementEvent.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"

namespace stage {
class Armature;
class Label;
}  // namespace stage

namespace zavro {

class DialogLayer : public stage::ColorLayer, public stage::TouchHandler {
public:
    // The level's lines as the story catalogue holds them.
    static constexpr const char* kArmatureFiles[] = {
        "armature/dialog/cuenzhang/cuenzhang.ExportJson",
        "armature/dialog/cuenzhang_A/cuenzhang_A.ExportJson",
        "armature/dialog/jiesuo2/jiesuo2.ExportJson",
        "armature/dialog/jiesuo2_A/jiesuo2_A.ExportJson",
    };
    using Stories = StoryManager::StoryLines;

    static constexpr float kCharactersPerSecond = 60.0f;
    static constexpr float kEnterDelay = 0.1f;
    static constexpr float kRightNpcDrop = 35.0f;
    // The game's own font: the lines are Chinese.
    static constexpr float kFontSize = 22.0f;

    // Null when `stories` is null or initialisation fails.
    static DialogLayer* create(const Stories* stories, int touchPriority);
    DialogLayer(const Stories* stories, int touchPriority);
    ~DialogLayer() override;
    bool init() override;

    void registerObserver(DialogLayerObserver* observer) { observer_ = observer; }
    void unregisterObserver() { observer_ = nullptr; }

    // "jiesuo2" for 1, "cuenzhang" for 2, "" for any other figure type.
    static std::string getNpcArmatureName(int npcType);
    // The speech box of a line: "jiesuo2_A", its tail to the left, when the
    // speaker stands on the left, else "cuenzhang_A".
    static std::string getDialogBoxArmatureName(bool leftTalking);
    // Where the speaker of a line stands: the hero ("jiesuo2") on the left
    // and the elder ("cuenzhang") on the right, as their figures are drawn;
    // a speaker of no known figure by the side the line names.
    static bool speakerStandsLeft(const StoryData* story);

    void startTalking() { step(); }
    void step();
    void stopTalking();
    void initUI(const StoryData* story);
    void initData(const StoryData* story);
    void addContentLabel();
    void playNpcEnterAnimation();
    void playNpcTalkAnimation(Talking_NPC who);
    void playNpcExitAnimation();
    void removeArmature(stage::Armature*& armature);
    void update(float dt) override;

    void onNpcAnimationFinished(stage::Armature* armature, stage::MovementEventType event,
                                const std::string& name);
    void onDialogBoxAnimationFinished(stage::Armature* armature, stage::MovementEventType event,
                                      const std::string& name);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(stage::Touch& touch) override;
    void onTouchEnded(stage::Touch& touch) override;

    // What the tests look at.
    stage::Armature* getLeftNpcArmature() const { return leftNpcArmature_; }
    stage::Armature* getRightNpcArmature() const { return rightNpcArmature_; }
    stage::Armature* getDialogBoxArmature() const { return dialogBoxArmature_; }
    stage::Label* getContentLabel() const { return contentLabel_; }
    Talking_NPC getCurrentTalker() const { return currentTalker_; }
    unsigned getStoryIndex() const { return storyIndex_; }
    int getTouchPriority() const { return touchPriority_; }
    int getContentLength() const { return contentLength_; }
    int getShownLength() const { return shownLength_; }
    bool isTyping() const { return typing_; }
    bool isLeftTalking() const { return leftTalking_; }
    bool isFinished() const { return finished_; }

private:
    stage::Armature* addNpcArmature(int npcType, float drop);
    void enterLater(float dt);
    void notifyClosed();
    void showCurrentText();

    // Frame times add up with rounding: a character due within this share
    // of itself shows now rather than a frame late.
    static constexpr double kCharacterMargin = 1e-4;

    DialogLayerObserver* observer_ = nullptr;
    stage::Armature* leftNpcArmature_ = nullptr;    // children while shown
    stage::Armature* rightNpcArmature_ = nullptr;
    stage::Armature* dialogBoxArmature_ = nullptr;
    stage::Label* contentLabel_ = nullptr;          // a child of the box
    Talking_NPC currentTalker_ = kTalkingNobody;
    unsigned storyIndex_ = 0;
    int touchPriority_;
    int contentLength_ = 0;
    int shownLength_ = 0;
    double typingTime_ = 0;  // seconds the current line has been typed
    bool typing_ = false;
    bool leftTalking_ = false;  // the current box is that of a speaker on the left
    bool finished_ = false;
    const Stories* stories_;  // not owned, never null
};

}  // namespace zavro
