#pragma once
// GameSuccessLayer: the panel that ends a won play, from
// "panelkit/SuccessUI/NewUijieshu_1/NewUijieshu_1.json". It shows the score,
// drops the stars won with the "tanxing" armature (its "A", then "1", "2" or
// "3" with the matching sound, then falling-star particles) and shows the
// level's sticker: owned when the level had three stars before, locked while
// it has none, and on the first three-star result a chest ("baoxiang1")
// opens and the sticker pops out of it. Its buttons restart the level, go
// home or go on to the next level (hidden when there is none); without a
// listener each removes the panel. It changes no game data. While visible
// it claims every touch.
#include <array>
#include <string>

#include "battle/panels/GameSuccessLayerListener.h"
#include "engine/armature/MovementEvent.h"
#include "engine/base/RefPtr.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"
#include "engine/ui/widgets/LayoutAction.h"
#include "engine/ui/widgets/Widget.h"

namespace stage {
class Armature;
class LabelAtlas;
namespace ui {
class Button;
class ImageView;
class TouchGroup;
}  // namespace ui
}  // namespace stage

namespace zavro {

class GameSuccessLayer : public stage::ColorLayer, public stage::TouchHandler {
public:
    static constexpr const char* kLayoutFile = "panelkit/SuccessUI/NewUijieshu_1/NewUijieshu_1.json";
    static constexpr const char* kPasterLayoutFile = "panelkit/SuccessUI/tantiezhi_1/tantiezhi_1.json";
    static constexpr const char* kChestSound = "GameSound/chest_open.mp3";
    // The sound of a result of 1 to kMostStars stars.
    static constexpr int kMostStars = 3;
    static std::string starSoundOf(int stars);
    static constexpr const char* kStarParticles = "panelkit/SuccessUI/Stars/xing.plist";
    static constexpr const char* kStarTexture = "panelkit/SuccessUI/Stars/sddsd4.png";
    static constexpr std::array<const char*, 4> kArmatureFiles = {
        "panelkit/SuccessUI/tanxing/tanxing.ExportJson", "panelkit/SuccessUI/stars/diaoluoxing.ExportJson",
        "panelkit/SuccessUI/baoxiang1/baoxiang1.ExportJson", "panelkit/SuccessUI/baoxianglizi/baoxianglizi.ExportJson"};

    // `stars`: this play's result, 1 to 3; `previousStars`: the stored
    // result before it, 0 to 3.
    static GameSuccessLayer* create(int world, int level, int score, int stars, int previousStars,
                                    bool hasNextLevel);
    GameSuccessLayer();
    ~GameSuccessLayer() override;
    using stage::ColorLayer::init;
    bool init(int world, int level, int score, int stars, int previousStars, bool hasNextLevel);

    void registerListener(GameSuccessLayerListener* listener) { listener_ = listener; }
    void unregisterListener() { listener_ = nullptr; }

    void playStarAnimation(int n);
    void playStarParticles();
    void showPaster();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(stage::Touch&) override { return isVisible(); }

    // What the battle layer and the tests look at.
    stage::ui::TouchGroup* getTouchGroup() const { return uiGroup_; }
    stage::Armature* getStarArmature() const { return starArmature_; }
    stage::Armature* getChestArmature() const { return chestArmature_; }
    // The sticker image of a level that had three stars or has none yet; null
    // otherwise.
    stage::ui::ImageView* getPasterImage() const { return pasterImage_; }
    // The sticker pop-up out of the chest; null until shown.
    stage::ui::Widget* getPasterPopup() const { return pasterPopup_; }
    stage::LabelAtlas* getScoreLabel() const { return scoreLabel_; }
    int getStarCount() const { return starCount_; }

private:
    void setUpButtons(bool hasNextLevel);
    void addPasterImage(bool locked);
    void openChest();
    void dropStars(int stars);
    void showScore(int score);
    void onArmatureAnimationFinished(stage::Armature* armature, stage::MovementEventType type,
                                     const std::string& name);
    void stopEntrance();
    void onBackgroundAnimationFinished();
    void onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type);
    void removeOrReport(void (GameSuccessLayerListener::*choice)());

    GameSuccessLayerListener* listener_ = nullptr;
    stage::ui::TouchGroup* uiGroup_ = nullptr;  // a child
    stage::ui::Widget* layout_ = nullptr;       // null when the file is missing
    stage::RefPtr<stage::ui::LayoutAction> backgroundAction_;
    stage::Armature* starArmature_ = nullptr;   // children
    stage::Armature* chestArmature_ = nullptr;
    stage::ui::ImageView* pasterImage_ = nullptr;
    stage::ui::Widget* pasterPopup_ = nullptr;
    stage::LabelAtlas* scoreLabel_ = nullptr;
    int starCount_ = 0;
    int worldId_ = 0;
    int levelId_ = 0;
};

}  // namespace zavro
