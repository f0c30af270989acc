#pragma once
// BaseShopLayer: the base of every screen that loads the shop catalogue and
// buys catalogue entries. Its notification handlers only record outcomes;
// the per-frame update reports them to the derived screen through the five
// virtual operations, one outcome of each kind per frame. Outcomes carrying
// another layer's request id are ignored, so several shop screens may live
// at once. One load and one purchase at a time: a second request while one
// is under way is ignored. The layer is a full-window colour layer,
// initially fully transparent.
//
// Every purchase made through a shop layer is recorded here, once, as the
// game event "purchase" when its outcome is heard: {"entry": lucky id,
// "outcome": "succeeded"} or, with the failure's "code", "failed" (the
// answer was a failure) or "refused" (the account could not even start it).
// Derived screens record no purchase events of their own.
#include <string>

#include "engine/scene/Layer.h"

namespace stage {
class Ref;
}

namespace zavro {

class ShopData;

class BaseShopLayer : public stage::ColorLayer {
public:
    enum State { kStateIdle = 1, kStateBusy = 2, kStateDone = 3, kStateFailed = 4 };

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Makes sure the account holds a catalogue (the built-in one when none
    // is held) and reports it on the next frame; only when no load is under
    // way.
    void loadShop();
    // Starts buying one catalogue entry; only when no purchase is under way.
    void buyLucky(int luckyId);

    virtual void onLoadingShop() = 0;
    virtual void onLoadingShopSucceed(const ShopData* shop) = 0;
    virtual void onLoadingShopFailed(int code, const std::string& message) = 0;
    virtual void onBuyItemSucceed(int luckyId) = 0;
    virtual void onBuyItemFailed(int code, const std::string& message) = 0;

    int getLoadState() const { return loadState_; }
    int getBuyState() const { return buyState_; }
    int getRequestId() const { return requestId_; }
    int getLuckyId() const { return luckyId_; }

protected:
    void registerShopNotification();
    void unregisterShopNotification();

private:
    void onShopInfoGet(stage::Ref* object);
    void onShopInfoFailed(stage::Ref* object);
    void onBuySucceed(stage::Ref* object);
    void onBuyFailed(stage::Ref* object);
    void recordPurchase(const char* outcome) const;

    int failureCode_ = 0;
    std::string failureMessage_;
    int loadState_ = kStateIdle;
    int buyState_ = kStateIdle;
    int requestId_ = 0;
    int luckyId_ = 0;
};

}  // namespace zavro
