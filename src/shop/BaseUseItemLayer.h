#pragma once
// BaseUseItemLayer: the base of screens that spend items from the bag. It
// asks the account to use them and reports the outcome, and any change of
// the bag, on the next frame through its three virtual operations. One use
// at a time: a second while one is under way is ignored. A full-window
// colour layer, initially fully transparent.
#include <string>

#include "engine/scene/Layer.h"
#include "services/ItemMap.h"

namespace stage {
class Ref;
}

namespace zavro {

class BaseUseItemLayer : public stage::ColorLayer {
public:
    enum State { kStateIdle = 1, kStateBusy = 2, kStateDone = 3, kStateFailed = 4 };

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void useItem(const ItemMap& items);

    virtual void onUseItemSucceed(const ItemMap& items) = 0;
    virtual void onUseItemFailed(int code, const std::string& message) = 0;
    virtual void onItemAmountChanged() = 0;

    int getUseState() const { return useState_; }
    int getRequestId() const { return requestId_; }

private:
    void onUseSucceed(stage::Ref* object);
    void onUseFailed(stage::Ref* object);
    void onAmountChange(stage::Ref* object);

    int requestId_ = 0;
    ItemMap items_;
    int failureCode_ = 0;
    std::string failureMessage_;
    int useState_ = kStateIdle;
    bool itemAmountChanged_ = false;
};

}  // namespace zavro
