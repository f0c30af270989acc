/*
 * Runs a catalogue load and a purchase side by side, each with its own state going from idle
 * through busy to done or failed. Requests and notification handlers move the states forward;
 * update reports a finished one and returns it to idle. A purchase's answer is matched by
 * requestId_, which is handed to the account with each purchase.
 */
#include "shop/BaseShopLayer.h"

#include <nlohmann/json.hpp>

#include "engine/base/EngineEvents.h"
#include "engine/events/IntDictionary.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Values.h"
#include "services/AccountManager.h"
#include "services/BuiltInCatalogue.h"
#include "services/NotificationNames.h"

namespace zavro {

namespace {

// Gives null for a missing object as well as for one of another type, so callers need a single
// check.
const stage::IntDictionary* asFailure(stage::Ref* object) { return dynamic_cast<stage::IntDictionary*>(object); }

}  // namespace

bool BaseShopLayer::init() { return ColorLayer::init(stage::Color4B{0, 0, 0, 0}); }

void BaseShopLayer::onEnter() {
    ColorLayer::onEnter();
    registerShopNotification();
    scheduleUpdate();
}

void BaseShopLayer::onExit() {
    unregisterShopNotification();
    unscheduleUpdate();
    ColorLayer::onExit();
}

void BaseShopLayer::registerShopNotification() {
    auto& center = stage::NotificationCenter::getInstance();
    center.addObserver(this, &BaseShopLayer::onShopInfoGet, kShopInfoGetNotification);
    center.addObserver(this, &BaseShopLayer::onShopInfoFailed, kShopInfoHttpFailedNotification);
    center.addObserver(this, &BaseShopLayer::onBuySucceed, kBuyItemSucceedNotification);
    center.addObserver(this, &BaseShopLayer::onBuyFailed, kBuyItemFailedNotification);
}

void BaseShopLayer::unregisterShopNotification() { stage::NotificationCenter::getInstance().removeAllObservers(this); }

void BaseShopLayer::loadShop() {
    // A load that has finished but is not yet reported blocks a new one too, since only update
    // returns the state to idle.
    if (loadState_ != kStateIdle) return;
    loadState_ = kStateBusy;
    AccountManager* account = AccountManager::sharedInstance();
    // A catalogue already held skips onLoadingShop and the notification; update reports it like a
    // fresh one.
    if (account->getShopData()) {
        loadState_ = kStateDone;
        return;
    }
    onLoadingShop();
    if (account->initShop(builtInCatalogueText())) {
        // Sent while this layer is busy, so its own onShopInfoGet marks the load done if
        // subscribed. Other shop layers that are not loading ignore it.
        stage::NotificationCenter::getInstance().postNotification(kShopInfoGetNotification);
    }
    // Heard only while in the scene; a layer loading before it enters
    // still reports the outcome.
    if (loadState_ == kStateBusy) loadState_ = account->getShopData() ? kStateDone : kStateFailed;
}

void BaseShopLayer::buyLucky(int luckyId) {
    if (buyState_ != kStateIdle) return;
    // The entry and the busy state are set before the account is asked, so an answer given during
    // the call is accepted and recorded under the right entry.
    luckyId_ = luckyId;
    buyState_ = kStateBusy;
    if (AccountManager::sharedInstance()->buyLucky(luckyId, requestId_)) return;
    failureMessage_.clear();
    // Must be set before recordPurchase, which reads the state to decide whether to add a code.
    buyState_ = kStateFailed;
    recordPurchase("refused");
}

void BaseShopLayer::onShopInfoGet(stage::Ref*) {
    if (loadState_ == kStateBusy) loadState_ = kStateDone;
}

void BaseShopLayer::onShopInfoFailed(stage::Ref* object) {
    if (loadState_ != kStateBusy) return;
    if (const stage::IntDictionary* failure = asFailure(object)) {
        failureCode_ = static_cast<int>(failure->getInteger(kFailureCodeKey));
        failureMessage_ = failure->getString(kFailureMessageKey);
    }
    loadState_ = kStateFailed;
}

void BaseShopLayer::onBuySucceed(stage::Ref* object) {
    const auto* id = dynamic_cast<stage::Integer*>(object);
    // With request 7 under way, an answer for 8 is dropped; the one for 7 counts once, because the
    // state is then no longer busy.
    if (!id || id->getValue() != requestId_ || buyState_ != kStateBusy) return;
    buyState_ = kStateDone;
    recordPurchase("succeeded");
}

void BaseShopLayer::onBuyFailed(stage::Ref* object) {
    const stage::IntDictionary* failure = asFailure(object);
    if (!failure || failure->getInteger(kFailureRequestIdKey) != requestId_ || buyState_ != kStateBusy) return;
    failureCode_ = static_cast<int>(failure->getInteger(kFailureCodeKey));
    failureMessage_ = failure->getString(kFailureMessageKey);
    buyState_ = kStateFailed;
    recordPurchase("failed");
}

void BaseShopLayer::recordPurchase(const char* outcome) const {
    if (!stage::EngineEvents::isListening()) return;
    nlohmann::json fields{{"entry", luckyId_}, {"outcome", outcome}};
    if (buyState_ == kStateFailed) fields["code"] = failureCode_;
    stage::EngineEvents::record("purchase", fields);
}

void BaseShopLayer::update(float) {
    // Relies on the order of the State values: idle (1) and busy (2) lie below done (3). An idle
    // load with a failed purchase (4) therefore passes on to the reports.
    if (loadState_ < kStateDone && buyState_ < kStateDone) return;
    // A report may take the layer out of the scene, whose hold was the
    // last: it goes at the end of the frame, not under our feet.
    retain();
    autorelease();
    if (loadState_ == kStateDone || loadState_ == kStateFailed) {
        const bool loaded = loadState_ == kStateDone;
        // Reset before the report, so the reaction may call loadShop again; that result waits for
        // the next frame. A purchase refused within the reaction is still reported below, in this
        // same update.
        loadState_ = kStateIdle;
        if (loaded) {
            onLoadingShopSucceed(AccountManager::sharedInstance()->getShopData());
        } else {
            onLoadingShopFailed(failureCode_, failureMessage_);
        }
    }
    if (buyState_ == kStateDone || buyState_ == kStateFailed) {
        const bool bought = buyState_ == kStateDone;
        buyState_ = kStateIdle;
        if (bought) {
            onBuyItemSucceed(luckyId_);
        } else {
            onBuyItemFailed(failureCode_, failureMessage_);
        }
    }
}

}  // namespace zavro
