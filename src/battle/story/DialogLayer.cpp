/*
 * Runs a conversation from three sources: finished armature movements, touches and the frame
 * update. step() takes the line at storyIndex_ and then advances the index, so the line on show is
 * the one before it. A change of speaker builds a new box, and contentLabel_ stays null until that
 * box has opened; typing waits for it. Once the index passes the last line, step() starts the
 * exit, whose end leads to the observer.
 */
#include "battle/story/DialogLayer.h"

#include "app/LocalizedString.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/ui/text/Label.h"

namespace zavro {

namespace {

constexpr unsigned char kDimOpacity = 128;
constexpr const char* kEnterAnimation = "1";
constexpr const char* kListenAnimation = "2";
constexpr const char* kTalkAnimation = "3";
constexpr const char* kExitAnimation = "4";
// The figures' entrance is also called "1"; the two do not mix because box and figures report to
// separate listeners.
constexpr const char* kBoxOpenAnimation = "1";
constexpr stage::Size kContentArea{256, 124};
constexpr int kContentZ = 1;
constexpr stage::Vec2 kLeftContentPosition{35, -105};
constexpr stage::Vec2 kRightContentPosition{-28, -85};

stage::Vec2 windowCentre() {
    const stage::Size window = stage::Director::getInstance().getWinSize();
    return {window.width / 2, window.height / 2};
}

// A null armature is skipped, so callers need not check which figures exist. Movements whose end
// is awaited are passed loop 0, the talking and listening ones -1.
void replay(stage::Armature* armature, const char* movement, int loop) {
    if (!armature) return;
    armature->getAnimation()->stop();
    armature->getAnimation()->play(movement, loop);
}

}  // namespace

DialogLayer* DialogLayer::create(const Stories* stories, int touchPriority) {
    // init() and step() use the list unchecked, so null has to be turned away here.
    if (!stories) return nullptr;
    auto* layer = new DialogLayer(stories, touchPriority);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

DialogLayer::DialogLayer(const Stories* stories, int touchPriority)
    : touchPriority_(touchPriority), stories_(stories) {
    for (const char* file : kArmatureFiles) stage::ArmatureDataManager::getInstance().addArmatureFileInfo(file);
}

DialogLayer::~DialogLayer() {
    for (const char* file : kArmatureFiles) stage::ArmatureDataManager::getInstance().removeArmatureFileInfo(file);
    unscheduleAllCallbacks();
    unscheduleUpdate();
    removeAllChildren();
}

std::string DialogLayer::getNpcArmatureName(int npcType) {
    switch (npcType) {
    case kNpcJiesuo: return "jiesuo2";
    case kNpcCuenzhang: return "cuenzhang";
    default: return "";
    }
}

std::string DialogLayer::getDialogBoxArmatureName(bool leftTalking) {
    return leftTalking ? "jiesuo2_A" : "cuenzhang_A";
}

// Only the first line decides which figures appear; later lines do not add or swap them. An empty
// list still schedules the entrance: with no figures it goes straight to step(), which finds index
// 0 at size 0 and closes the dialog.
bool DialogLayer::init() {
    if (!ColorLayer::init({0, 0, 0, kDimOpacity})) return false;
    const StoryData* first = stories_->empty() ? nullptr : stories_->front().get();
    if (first) {
        leftNpcArmature_ = addNpcArmature(first->getLeftNpc(), 0);
        rightNpcArmature_ = addNpcArmature(first->getRightNpc(), kRightNpcDrop);
    }
    scheduleOnce(&DialogLayer::enterLater, kEnterDelay);
    scheduleUpdate();
    return true;
}

// Returns null for an unknown figure type, which the other methods take as nobody on that side.
// The drop lowers the figure from the window's centre: at a centre height of 320, a drop of 35
// puts it at 285.
stage::Armature* DialogLayer::addNpcArmature(int npcType, float drop) {
    const std::string name = getNpcArmatureName(npcType);
    if (name.empty()) return nullptr;
    stage::Armature* armature = stage::Armature::create(name);
    const stage::Vec2 centre = windowCentre();
    armature->setPosition({centre.x, centre.y - drop});
    addChild(armature);
    armature->getAnimation()->setMovementEventListener(
        [this](stage::Armature* who, stage::MovementEventType event, const std::string& movement) {
            onNpcAnimationFinished(who, event, movement);
        });
    return armature;
}

void DialogLayer::enterLater(float) { playNpcEnterAnimation(); }

void DialogLayer::playNpcEnterAnimation() {
    replay(leftNpcArmature_, kEnterAnimation, 0);
    replay(rightNpcArmature_, kEnterAnimation, 0);
    // Without a figure no entrance ends, so the talk begins at once.
    if (!leftNpcArmature_ && !rightNpcArmature_) startTalking();
}

void DialogLayer::onNpcAnimationFinished(stage::Armature*, stage::MovementEventType event,
                                         const std::string& name) {
    if (event != stage::MovementEventType::Complete) return;
    if (name == kEnterAnimation) {
        // The first figure to finish ends the entrance for both. The other is stopped too, since a
        // second completion would call startTalking() again and move on a line.
        if (leftNpcArmature_) leftNpcArmature_->getAnimation()->stop();
        if (rightNpcArmature_) rightNpcArmature_->getAnimation()->stop();
        startTalking();
    } else if (name == kExitAnimation) {
        removeArmature(leftNpcArmature_);
        removeArmature(rightNpcArmature_);
        notifyClosed();
    }
}

void DialogLayer::step() {
    if (storyIndex_ >= stories_->size()) {
        // Touches keep arriving while the figures leave; this guard keeps them from starting the
        // exit over.
        if (finished_) return;
        finished_ = true;
        stopTalking();
        return;
    }
    const StoryData* line = (*stories_)[storyIndex_].get();
    // A null entry uses up one step and shows nothing new. The line after it finds no previous
    // speaker, so it gets a fresh box even if the same figure goes on talking.
    if (!line) {
        ++storyIndex_;
        return;
    }
    const StoryData* previous = storyIndex_ > 0 ? (*stories_)[storyIndex_ - 1].get() : nullptr;
    if (previous && contentLabel_ && previous->getTalkingNpc() == line->getTalkingNpc()) {
        initData(line);
        ++storyIndex_;
        return;
    }
    initUI(line);
    initData(line);
    playNpcTalkAnimation(line->getTalkingNpc() == line->getLeftNpc() ? kTalkingLeft : kTalkingRight);
    ++storyIndex_;
}

void DialogLayer::stopTalking() {
    // This stops both figures, so it has to come before the exit movement starts, or it would halt
    // that as well.
    playNpcTalkAnimation(kTalkingNobody);
    playNpcExitAnimation();
}

void DialogLayer::initUI(const StoryData* story) {
    // The label is a child of the old box, so its pointer is cleared before the box goes. While it
    // is null, update() types nothing and a touch cannot complete the line.
    if (contentLabel_) contentLabel_->removeFromParent();
    contentLabel_ = nullptr;
    // Set before the box is made: it picks the box's armature here and the label's position once
    // the box has opened.
    leftTalking_ = speakerStandsLeft(story);
    if (dialogBoxArmature_) {
        dialogBoxArmature_->getAnimation()->stop();
        dialogBoxArmature_->removeFromParent();
        dialogBoxArmature_ = nullptr;
    }
    dialogBoxArmature_ = stage::Armature::create(getDialogBoxArmatureName(leftTalking_));
    dialogBoxArmature_->setPosition(windowCentre());
    addChild(dialogBoxArmature_);
    dialogBoxArmature_->getAnimation()->setMovementEventListener(
        [this](stage::Armature* who, stage::MovementEventType event, const std::string& movement) {
            onDialogBoxAnimationFinished(who, event, movement);
        });
    dialogBoxArmature_->getAnimation()->play(kBoxOpenAnimation, 0);
}

bool DialogLayer::speakerStandsLeft(const StoryData* story) {
    // Each figure is drawn on its own side of the window, whichever side the
    // line names it on, so the box's tail follows the figure that speaks.
    switch (story->getTalkingNpc()) {
    case kNpcJiesuo: return true;
    case kNpcCuenzhang: return false;
    default: return story->getLeftNpc() == story->getTalkingNpc();
    }
}

void DialogLayer::onDialogBoxAnimationFinished(stage::Armature* armature, stage::MovementEventType event,
                                               const std::string& name) {
    if (event != stage::MovementEventType::Complete || name != kBoxOpenAnimation) return;
    armature->getAnimation()->stop();
    addContentLabel();
}

void DialogLayer::addContentLabel() {
    if (!dialogBoxArmature_) return;
    // Top aligned, so the typed text never moves as its lines grow.
    contentLabel_ = stage::Label::create("", kFontSize, kContentArea, stage::TextHAlignment::Left);
    contentLabel_->setPosition(leftTalking_ ? kLeftContentPosition : kRightContentPosition);
    dialogBoxArmature_->addChild(contentLabel_, kContentZ);
}

// Runs before the label exists when a new box is opening. typing_ is then already true, but the
// clock stays at 0 until the label appears, so no characters are lost to the opening.
void DialogLayer::initData(const StoryData* story) {
    shownLength_ = 0;
    typingTime_ = 0;
    contentLength_ = LocalizedString::sharedInstance()->length(story->getContent());
    typing_ = true;
}

void DialogLayer::update(float dt) {
    if (!typing_ || !contentLabel_) return;
    // From the time typed so far, not frame by frame: a frame shorter than
    // a character's time still counts, whatever the frame rate.
    typingTime_ += dt;
    // After 0.5 s this gives 30 characters. The margin matters just below a whole number: 2.99995
    // becomes 3.00005 and shows 3, not 2.
    shownLength_ = static_cast<int>(typingTime_ * kCharactersPerSecond + kCharacterMargin);
    // The test is "greater", so a line of 10 characters is fully shown at 10/60 s but counts as
    // typing until the count reaches 11. A touch in between ends the typing and does not turn to
    // the next line.
    if (shownLength_ > contentLength_) {
        shownLength_ = contentLength_;
        typing_ = false;
    }
    showCurrentText();
}

void DialogLayer::showCurrentText() {
    // storyIndex_ is unsigned, so subtracting 1 before the first step would wrap round to a huge
    // index.
    if (!contentLabel_ || storyIndex_ == 0) return;
    const StoryData* line = (*stories_)[storyIndex_ - 1].get();
    if (!line) return;
    std::string shown;
    LocalizedString::sharedInstance()->subString(line->getContent(), 0, shownLength_, shown);
    contentLabel_->setString(shown);
}

void DialogLayer::playNpcTalkAnimation(Talking_NPC who) {
    if (who == kTalkingNobody) {
        currentTalker_ = kTalkingNobody;
        if (leftNpcArmature_) leftNpcArmature_->getAnimation()->stop();
        if (rightNpcArmature_) rightNpcArmature_->getAnimation()->stop();
        return;
    }
    // A speaker who keeps the word keeps the running movement, which would otherwise jump back to
    // its start. The nobody case is handled earlier, so it stops the figures even when nobody was
    // talking.
    if (who == currentTalker_) return;
    currentTalker_ = who;
    stage::Armature* talker = who == kTalkingLeft ? leftNpcArmature_ : rightNpcArmature_;
    stage::Armature* listener = who == kTalkingLeft ? rightNpcArmature_ : leftNpcArmature_;
    replay(talker, kTalkAnimation, -1);
    replay(listener, kListenAnimation, -1);
}

void DialogLayer::playNpcExitAnimation() {
    replay(leftNpcArmature_, kExitAnimation, 0);
    replay(rightNpcArmature_, kExitAnimation, 0);
    // Without a figure no exit ends, so the dialog closes at once.
    if (!leftNpcArmature_ && !rightNpcArmature_) notifyClosed();
}

void DialogLayer::notifyClosed() {
    if (!observer_) return;
    // The observer removes the dialog: it goes at the end of the frame, not
    // under the feet of the armature or touch that got here.
    retain();
    // Pays back the retain() when the pool drains, so the dialog's reference count ends as it
    // began.
    autorelease();
    observer_->onDialogLayerClosed();
}

// Takes the pointer by reference so that the member itself becomes null, and later null checks see
// the figure as gone.
void DialogLayer::removeArmature(stage::Armature*& armature) {
    if (!armature) return;
    armature->getAnimation()->stop();
    armature->removeFromParent();
    armature = nullptr;
}

void DialogLayer::onEnter() {
    // The dispatcher knows the dialog only between onEnter() and onExit(); the two calls must stay
    // paired.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, touchPriority_, true);
    ColorLayer::onEnter();
}

void DialogLayer::onExit() {
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    ColorLayer::onExit();
}

// Claiming the touch is what brings its end to onTouchEnded(), where the conversation moves on.
bool DialogLayer::onTouchBegan(stage::Touch&) { return true; }

void DialogLayer::onTouchEnded(stage::Touch&) {
    if (!typing_) {
        step();
        return;
    }
    // The box is still opening, so there is no text to complete and the touch is dropped; the line
    // is not skipped unseen.
    if (!contentLabel_) return;
    shownLength_ = contentLength_;
    typing_ = false;
    showCurrentText();
}

}  // namespace zavro
