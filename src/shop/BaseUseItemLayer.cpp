/*
 * Sends one use of items at a time to the account and holds its outcome until the next update. Two
 * things are tracked apart: useState_ for the layer's own request, matched by requestId_, and
 * itemAmountChanged_ for changes of the bag from any source.
 */
#include "shop/BaseUseItemLayer.h"

#include "engine/events/IntDictionary.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Values.h"
#include "services/AccountManager.h"
#include "services/NotificationNames.h"

namespace zavro {

bool BaseUseItemLayer::init() { return ColorLayer::init(stage::Color4B{0, 0, 0, 0}); }

void BaseUseItemLayer::onEnter() {
    ColorLayer::onEnter();
    auto& center = stage::NotificationCenter::getInstance();
    center.addObserver(this, &BaseUseItemLayer::onUseSucceed, kUseItemSucceedNotification);
    center.addObserver(this, &BaseUseItemLayer::onUseFailed, kUseItemFailedNotification);
    center.addObserver(this, &BaseUseItemLayer::onAmountChange, kItemAmountChangeNotification);
    scheduleUpdate();
}

void BaseUseItemLayer::onExit() {
    stage::NotificationCenter::getInstance().removeAllObservers(this);
    unscheduleUpdate();
    ColorLayer::onExit();
}

void BaseUseItemLayer::useItem(const ItemMap& items) {
    if (useState_ != kStateIdle) return;
    // Kept as a copy so that the success report can name the items after the caller's map is gone.
    items_ = items;
    useState_ = kStateBusy;
    if (AccountManager::sharedInstance()->useItem(items_, requestId_)) return;
    failureMessage_.clear();
    // A refusal is not reported from within useItem; it waits for update like a failure that
    // arrives later.
    useState_ = kStateFailed;
}

void BaseUseItemLayer::onUseSucceed(stage::Ref* object) {
    const auto* id = dynamic_cast<stage::Integer*>(object);
    // Only the answer to this layer's running request counts; a repeated one finds the state no
    // longer busy.
    if (id && id->getValue() == requestId_ && useState_ == kStateBusy) useState_ = kStateDone;
}

void BaseUseItemLayer::onUseFailed(stage::Ref* object) {
    const auto* failure = dynamic_cast<stage::IntDictionary*>(object);
    if (!failure || failure->getInteger(kFailureRequestIdKey) != requestId_ || useState_ != kStateBusy) return;
    failureCode_ = static_cast<int>(failure->getInteger(kFailureCodeKey));
    failureMessage_ = failure->getString(kFailureMessageKey);
    useState_ = kStateFailed;
}

// Several changes within one frame merge into a single report.
void BaseUseItemLayer::onAmountChange(stage::Ref*) { itemAmountChanged_ = true; }

void BaseUseItemLayer::update(float) {
    if (useState_ < kStateDone && !itemAmountChanged_) return;
    // A report may take the layer out of the scene, whose hold was the
    // last: it goes at the end of the frame, not under our feet.
    retain();
    autorelease();
    if (useState_ == kStateDone || useState_ == kStateFailed) {
        const bool used = useState_ == kStateDone;
        // Idle again before the report, so the reaction may start the next use.
        useState_ = kStateIdle;
        if (used) {
            onUseItemSucceed(items_);
        } else {
            onUseItemFailed(failureCode_, failureMessage_);
        }
    }
    if (itemAmountChanged_) {
        // Lowered before the call, so a change made by the reaction is reported in the next frame.
        itemAmountChanged_ = false;
        onItemAmountChanged();
    }
}

}  // namespace zavro
