/*
 * Makes the labels and buttons that the gallery's scene and pages share, so that outline, title
 * size and click sound are set in one place. A pill button wraps the caller's action in a touch
 * listener that plays the click first.
 */
#include "program/GalleryLook.h"

#include "engine/sound/SoundEngine.h"
#include "engine/ui/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "program/Gallery.h"

namespace zavro::gallery {

namespace {

constexpr float kButtonTitleSize = 28;

}  // namespace

void click() { stage::SoundEngine::getInstance().playEffect(kClickSound, false); }

stage::Label* outlined(const std::string& words, float size, const stage::Vec2& at, const stage::Color3B& colour) {
    stage::Label* label = stage::Label::create(words, size);
    label->setPosition(at);
    label->setColor(colour);
    // Larger text gets a thicker outline: size 38 takes 3, size 24 takes 2.
    label->enableOutline(kOutline, size >= 30 ? 3 : 2);
    return label;
}

stage::ui::Button* pillButton(const std::string& name, const std::string& title, const std::string& colour,
                              const stage::Vec2& centre, std::function<void()> pressed) {
    const std::string picture = "GameImages/ui/button_pill_" + colour;
    stage::ui::Button* button = stage::ui::Button::create(picture + ".png", picture + "_selected.png");
    button->setName(name);
    button->setPosition(centre);
    button->setPressedActionEnabled(true);
    button->setTitleText(title);
    button->setTitleFontSize(kButtonTitleSize);
    button->getTitleLabel()->enableOutline(kOutline, 2);
    button->addTouchEventListener([pressed = std::move(pressed)](stage::ui::Widget*, stage::ui::TouchEventType type) {
        // The listener is told of other touch phases as well; acting on Ended alone gives one
        // click and one call per completed press.
        if (type != stage::ui::TouchEventType::Ended) return;
        click();
        pressed();
    });
    return button;
}

}  // namespace zavro::gallery
