/*
 * Carries login results from notifications to a derived screen. Entering the scene subscribes and
 * starts the per-frame update; leaving undoes both. A handler stores the outcome in loginState_,
 * with a code and message for failures, and the next update takes that state, returns it to idle
 * and calls the screen.
 */
#include "shop/BaseLoginLayer.h"

#include <nlohmann/json.hpp>

#include "engine/base/EngineEvents.h"
#include "engine/events/IntDictionary.h"
#include "engine/events/NotificationCenter.h"
#include "services/AccountManager.h"
#include "services/NotificationNames.h"

namespace zavro {

bool BaseLoginLayer::init() { return ColorLayer::init(stage::Color4B{0, 0, 0, 0}); }

void BaseLoginLayer::onEnter() {
    ColorLayer::onEnter();
    registerLoginNotification();
    scheduleUpdate();
}

void BaseLoginLayer::onExit() {
    unregisterLoginNotification();
    unscheduleUpdate();
    ColorLayer::onExit();
}

bool BaseLoginLayer::guestLogin() { return AccountManager::sharedInstance()->guestLogin(); }

void BaseLoginLayer::registerLoginNotification() {
    auto& center = stage::NotificationCenter::getInstance();
    center.addObserver(this, &BaseLoginLayer::onLoginSucceedNotification, kLoginSucceedNotification);
    center.addObserver(this, &BaseLoginLayer::onLoginFailedNotification, kLoginFailedNotification);
}

void BaseLoginLayer::unregisterLoginNotification() {
    // Drops every subscription of this object, including those a derived class made for itself.
    stage::NotificationCenter::getInstance().removeAllObservers(this);
}

void BaseLoginLayer::onLoginSucceedNotification(stage::Ref*) { loginState_ = kLoginSucceeded; }

void BaseLoginLayer::onLoginFailedNotification(stage::Ref* object) {
    // Cleared first, so a failure arriving without a dictionary reports code 0 and an empty text,
    // not the previous failure's.
    failureCode_ = 0;
    failureMessage_.clear();
    if (const auto* failure = dynamic_cast<stage::IntDictionary*>(object)) {
        failureCode_ = static_cast<int>(failure->getInteger(kFailureCodeKey));
        failureMessage_ = failure->getString(kFailureMessageKey);
    }
    loginState_ = kLoginFailed;
}

void BaseLoginLayer::update(float) {
    const int state = loginState_;
    if (state == kLoginIdle) return;
    // Back to idle before the reaction runs, so a result arriving during the reaction survives for
    // the next frame.
    loginState_ = kLoginIdle;
    const bool succeeded = state == kLoginSucceeded;
    if (stage::EngineEvents::isListening()) {
        nlohmann::json fields{{"outcome", succeeded ? "succeeded" : "failed"}};
        if (!succeeded) fields["code"] = failureCode_;
        stage::EngineEvents::record("login", fields);
    }
    // The screen may leave the scene from its reaction.
    retain();
    autorelease();
    if (succeeded) {
        onLoginSucceed();
    } else {
        onLoginFailed(failureCode_, failureMessage_);
    }
}

}  // namespace zavro
