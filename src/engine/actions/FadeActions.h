#pragma once
// FadeTo: changes its node's opacity from its opacity at the start to the
// given one (0 transparent .. 255 opaque), which it reaches exactly.
// FadeIn and FadeOut: FadeTo 255 and FadeTo 0, each the other's reverse.
#include "engine/actions/Action.h"

namespace stage {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, unsigned char opacity);
    bool init(float duration, unsigned char opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

private:
    unsigned char to_ = 255;
    unsigned char from_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }

    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }

    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace stage
