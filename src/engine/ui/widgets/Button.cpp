/*
 * Derives what is drawn from the current state on each draw: shownPicture() and shownZoom() are
 * asked afresh, so setters only store a flag. The size flows from the normal picture through
 * setContentSize(), which also keeps the title centred. The title and the back key hook are made
 * only when asked for, and the hook follows the button in and out of the scene.
 */
#include "engine/ui/widgets/Button.h"

#include "engine/ui/widgets/LayoutActionManager.h"

namespace stage::ui {

namespace {

constexpr float kDefaultTitleFontSize = 24;

// Scales by `zoom` about the point `centre` of a node's space.
AffineTransform zoomAbout(const Vec2& centre, float zoom) {
    // The offset keeps `centre` fixed: with width 100 and zoom 1.1, x maps to 1.1x - 5, so the
    // edges go to -5 and 105 and 50 stays at 50.
    return {zoom, 0, 0, zoom, centre.x * (1 - zoom), centre.y * (1 - zoom)};
}

}  // namespace

Button* Button::create() { return createAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    return createAutoreleased<Button>(normal, pressed, disabled);
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    if (!init()) return false;
    loadTextures(normal, pressed, disabled);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& file) {
    normal_.load(file);
    // A picture that does not load leaves the present size alone.
    if (normal_.isLoaded()) setContentSize(normal_.size());
}

void Button::setBackKey(bool enabled) {
    if (!enabled) {
        backKey_.reset();
        return;
    }
    if (backKey_) return;
    backKey_ = std::make_unique<BackKeyHook>(
        *this, [this] { return isTouchable() && !LayoutActionManager::getInstance().isPlayingOnceAround(*this); },
        [this] {
            // A listener may drop the last other reference to the button on Began; this one keeps
            // it alive until Ended is reported.
            RefPtr<Button> keep(this);
            report(TouchEventType::Began);
            report(TouchEventType::Ended);
        });
    backKey_->attach();
}

void Button::onEnter() {
    Widget::onEnter();
    if (backKey_) backKey_->attach();
}

void Button::onExit() {
    if (backKey_) backKey_->detach();
    Widget::onExit();
}

const WidgetPicture& Button::shownPicture() const {
    // Tested first, so a selected button that is disabled still shows the disabled picture.
    if (!isEnabled() || !bright_) return disabled_.file().empty() ? normal_ : disabled_;
    if (isHighlighted() || selected_) return pressed_.file().empty() ? normal_ : pressed_;
    return normal_;
}

// Creates the label on first use, so size or colour may be set before the text. Reading the text
// goes through title_ directly and creates nothing.
stage::Label& Button::title() {
    if (!title_) {
        title_ = stage::Label::create("", kDefaultTitleFontSize);
        title_->setAnchorPoint({0.5f, 0.5f});
        title_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(title_.get());
    }
    return *title_;
}

void Button::setTitleText(const std::string& text) { title().setString(text); }

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

void Button::setTitleFontSize(float size) { title().setFontSize(size); }

void Button::setTitleColor(const Color3B& color) { title().setColor(color); }

void Button::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (title_) title_->setPosition(size.width / 2, size.height / 2);
}

void Button::draw(Renderer& renderer) {
    const Size& size = getContentSize();
    AffineTransform toWorld = nodeToWorldTransform();
    float zoom = shownZoom();
    // The zoom applies in the button's own space, before the world transform, and leaves the
    // content size as it is.
    if (zoom != 1) toWorld = toWorld * zoomAbout({size.width / 2, size.height / 2}, zoom);
    shownPicture().draw(renderer, toWorld, size, displayedTint());
}

}  // namespace stage::ui
