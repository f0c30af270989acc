#pragma once
// CheckinLayer: the modal panel of the five-day check-in cycle, shown after
// a check-in (the reward is already in the bag): the days done, today's
// slot and its reward large, every day's reward and the time left until
// the next local midnight, when the check-in day turns. With a reward just earned the get button plays the
// collected animation and marks today done; without one that happens as
// soon as the panel has opened. Opened only while the account holds a
// check-in result. It claims every touch while visible.
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"
#include "engine/ui/widgets/LayoutAction.h"
#include "engine/ui/widgets/Widget.h"
#include "shop/CheckinLayerListener.h"

namespace stage::ui {
class Button;
class LabelAtlas;
class TouchGroup;
}  // namespace stage::ui

namespace zavro {

class CheckinData;

class CheckinLayer : public stage::ColorLayer, public stage::TouchHandler {
public:
    static constexpr const char* kLayoutFile = "panelkit/CheckinUI/NewUiqiandao_1.json";
    static constexpr const char* kArmatureFile = "panelkit/CheckinUI/jihuode/jihuode.ExportJson";
    static constexpr const char* kDoneMark = "panelkit/CheckinUI/meiriqiandao/meiriqiandao (19).png";
    static constexpr const char* kTodaySlot = "panelkit/CheckinUI/meiriqiandao/meiriqiandao (20).png";

    // Null when the account holds no check-in result.
    static CheckinLayer* create(bool canGet);
    ~CheckinLayer() override;
    using stage::ColorLayer::init;
    bool init(bool canGet);

    void registerListener(CheckinLayerListener* listener) { listener_ = listener; }
    void unregisterListener() { listener_ = nullptr; }
    void updateTime(float dt);
    void showGetArmature();
    void checkHitWidget();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(stage::Touch&) override { return isVisible(); }

    stage::ui::TouchGroup* getTouchGroup() const { return group_; }
    stage::ui::Widget* getLayout() const { return layout_; }
    stage::ui::Button* getGetButton() const { return getButton_; }
    stage::ui::LabelAtlas* getCountdownLabel() const { return countdownLabel_; }
    stage::ui::Widget* getHitWidget() const { return hitWidget_; }
    // True once the collected animation has been shown.
    bool isGot() const { return got_; }

private:
    void layOutDays();
    void onOpened();
    void onGetTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type);
    void onCloseTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type);
    void addMark(stage::ui::Widget* over, const std::string& picture, const stage::Vec2& offset);
    void recordCheckin() const;

    bool canGet_ = false;
    CheckinLayerListener* listener_ = nullptr;
    stage::ui::TouchGroup* group_ = nullptr;  // a child
    stage::ui::Widget* layout_ = nullptr;     // null when the layout is missing
    stage::ui::Button* getButton_ = nullptr;
    stage::RefPtr<stage::ui::LayoutAction> openAction_;
    const CheckinData* data_ = nullptr;
    double currentTime_ = 0;
    stage::ui::LabelAtlas* countdownLabel_ = nullptr;
    stage::ui::Widget* hitWidget_ = nullptr;
    bool got_ = false;
};

}  // namespace zavro
