#pragma once
// TutorialLayer: the animated explanation of a bullet kind, or of the
// controls in general, shown before the level that introduces it. It dims
// the battle, plays the tutorial armature's "1" once and then "2", and has
// a close button that tells the observer (without one the panel removes
// itself). The armature's description file is registered while the panel
// lives. While visible it claims every touch (priority 0); its own close
// menu sits above it.
#include <string>

#include "battle/tutorial/TutorialLayerObserver.h"
#include "data/Box2dBulletType.h"
#include "engine/armature/MovementEvent.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"

namespace stage {
class Armature;
class Menu;
}  // namespace stage

namespace zavro {

class GameLevelData;

class TutorialLayer : public stage::ColorLayer, public stage::TouchHandler {
public:
    // The bullet tutorial type of a level that shows the controls tutorial.
    static constexpr int kUITutorialType = -1;
    static constexpr const char* kUITutorialArmature = "chuji";
    static constexpr const char* kUITutorialFile = "armature/tutorial/chuji/chuji.ExportJson";
    static constexpr const char* kCloseNormal = "armature/tutorial/close_normal.png";
    static constexpr const char* kCloseSelected = "armature/tutorial/close_selected.png";

    // The level's bullet tutorial type: -1 the controls tutorial, any other
    // value that bullet kind's. Null for a null level.
    static TutorialLayer* create(const GameLevelData* levelData);
    static TutorialLayer* createUITutorial();
    static TutorialLayer* create(Box2dBulletType bulletType);

    TutorialLayer(bool uiTutorial, Box2dBulletType bulletType);
    ~TutorialLayer() override;
    bool init() override;

    void registerObserver(TutorialLayerObserver* observer) { observer_ = observer; }
    void unregisterObserver() { observer_ = nullptr; }

    // Kinds 1..6 have their own tutorial; any other kind shows "lvzidan".
    static std::string getTutorialArmatureName(int bulletType);
    static std::string getTutorialFileName(int bulletType);

    void onArmatureAnimationFinished(stage::Armature* armature, stage::MovementEventType event,
                                     const std::string& name);
    void onCloseSelected();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(stage::Touch&) override { return isVisible(); }

    // What the battle layer and the tests look at.
    bool isUITutorial() const { return uiTutorial_; }
    Box2dBulletType getBulletType() const { return bulletType_; }
    const std::string& getArmatureFile() const { return armatureFile_; }
    stage::Armature* getArmature() const { return armature_; }
    stage::Menu* getCloseMenu() const { return closeMenu_; }

private:
    bool uiTutorial_;
    Box2dBulletType bulletType_;
    TutorialLayerObserver* observer_ = nullptr;
    std::string armatureFile_;
    stage::Armature* armature_ = nullptr;  // a child
    stage::Menu* closeMenu_ = nullptr;     // a child of the armature
};

}  // namespace zavro
