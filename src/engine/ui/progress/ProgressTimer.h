#pragma once
// ProgressTimer: shows part of a sprite's picture by a percentage (0..100,
// clamped; 0 unless set). Bar timers show a rectangle that grows from the
// midpoint along the axes whose bar change rate is 1 (see progressBarRect);
// radial timers show the sector swept clockwise from 12 o'clock around the
// midpoint (see progressRadialOutline), counter-clockwise when reversed.
// The midpoint defaults to the centre and the rate to (1, 1); both are
// clamped to 0..1.
//
// The timer has the sprite's content size and the centre as anchor point;
// the sprite lends its picture (its texture rectangle, if any), flips,
// colour and opacity, which combine with the timer's own, but is not a
// child and is not drawn itself. Without a picture nothing is drawn.
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"

namespace stage {

enum class ProgressTimerType { Radial, Bar };

class ProgressTimer : public Node {
public:
    static ProgressTimer* create(Sprite* sprite);
    bool init() override { return init(nullptr); }
    bool init(Sprite* sprite);

    Sprite* getSprite() const { return sprite_.get(); }
    void setSprite(Sprite* sprite);
    ProgressTimerType getType() const { return type_; }
    void setType(ProgressTimerType type) { type_ = type; }
    float getPercentage() const { return percentage_; }
    void setPercentage(float percentage);
    Vec2 getMidpoint() const { return midpoint_; }
    void setMidpoint(const Vec2& midpoint);
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    void setBarChangeRate(const Vec2& rate);
    bool isReverseDirection() const { return reversed_; }
    void setReverseDirection(bool reversed) { reversed_ = reversed; }

    void draw(Renderer& renderer) override;

private:
    Color4B tint() const;
    // The sprite's part of its picture, in pixels.
    Rect pictureRect(const PicturePixels& pixels) const;
    void drawBar(Renderer& renderer, const std::shared_ptr<const PicturePixels>& pixels);
    void drawRadial(Renderer& renderer, const std::shared_ptr<const PicturePixels>& pixels);

    RefPtr<Sprite> sprite_;
    ProgressTimerType type_ = ProgressTimerType::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reversed_ = false;
};

}  // namespace stage
