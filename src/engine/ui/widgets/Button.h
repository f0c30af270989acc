#pragma once
// Button: a widget drawn with one of three pictures. It shows the pressed
// picture while a finger is on it or while it is selected, the disabled
// picture while it is disabled or not bright, else the normal one; a state
// without a picture of its own shows the normal picture. Its size is the
// normal picture's once that loads. With press zoom on, the picture grows by
// kPressZoom while pressed (the hit area stays). The title is a text label
// centred on it. Buttons are touch enabled when made. The button a player
// taps to close its panel or go back can be set to answer the back key: the
// key then presses it as a tap would, except while its layout is opening
// (see BackKeyHook).
#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/BackKeyHook.h"
#include "engine/ui/text/Label.h"
#include "engine/ui/widgets/Widget.h"
#include "engine/ui/widgets/WidgetPicture.h"

namespace stage::ui {

inline constexpr float kPressZoom = 1.1f;

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = {},
                          const std::string& disabled = {});
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file) { pressed_.load(file); }
    void loadTextureDisabled(const std::string& file) { disabled_.load(file); }
    const std::string& getTextureNormal() const { return normal_.file(); }
    const std::string& getTexturePressed() const { return pressed_.file(); }
    const std::string& getTextureDisabled() const { return disabled_.file(); }

    void setPressedActionEnabled(bool enabled) { pressZoom_ = enabled; }
    bool isPressedActionEnabled() const { return pressZoom_; }
    void setBright(bool bright) { bright_ = bright; }
    bool isBright() const { return bright_; }
    void setSelected(bool selected) { selected_ = selected; }
    bool isSelected() const { return selected_; }

    void setBackKey(bool enabled);

    // The title label exists once a title is set.
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontSize(float size);
    void setTitleColor(const Color3B& color);
    stage::Label* getTitleLabel() const { return title_.get(); }

    // The file of the picture the button shows now.
    const std::string& shownTexture() const { return shownPicture().file(); }
    // The scale the picture is drawn at now (kPressZoom or 1).
    float shownZoom() const { return pressZoom_ && isHighlighted() ? kPressZoom : 1.0f; }

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer) override;
    void onEnter() override;
    void onExit() override;

private:
    const WidgetPicture& shownPicture() const;
    stage::Label& title();

    WidgetPicture normal_;
    WidgetPicture pressed_;
    WidgetPicture disabled_;
    bool pressZoom_ = false;
    bool bright_ = true;
    bool selected_ = false;
    RefPtr<stage::Label> title_;
    std::unique_ptr<BackKeyHook> backKey_;
};

}  // namespace stage::ui
