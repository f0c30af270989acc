#pragma once
// BaseLoginLayer: the base of the main menu. It starts the guest login and
// turns the host's login results ("LOGIN_SUCCEED_NOTIFICATION",
// "LOGIN_FAILED_NOTIFICATION") into calls of the derived screen, made from
// the next per-frame update. The handlers only record the outcome, whatever
// the state; two results within one frame are reported once, as the last.
// Each report is recorded as a "login" event (outcome, and the failure's
// code). The layer is a full-window colour layer, initially fully
// transparent; it hears the results only while in the running scene.
#include <string>

#include "engine/scene/Layer.h"

namespace stage {
class Ref;
}

namespace zavro {

class BaseLoginLayer : public stage::ColorLayer {
public:
    enum LoginState { kLoginIdle = 0, kLoginSucceeded = 2, kLoginFailed = 3 };

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // The local guest login of the account manager.
    bool guestLogin();
    void registerLoginNotification();
    void unregisterLoginNotification();

    virtual void onLoginSucceed() = 0;
    virtual void onLoginFailed(int code, const std::string& message) = 0;
    virtual void onLoginProcessing() = 0;

    int getLoginState() const { return loginState_; }

private:
    void onLoginSucceedNotification(stage::Ref* object);
    void onLoginFailedNotification(stage::Ref* object);

    int failureCode_ = 0;
    std::string failureMessage_;
    int loginState_ = kLoginIdle;
};

}  // namespace zavro
