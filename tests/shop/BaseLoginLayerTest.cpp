/*
 * Plays the host's part by posting login notifications, runs frames, and compares the strings that
 * a recording subclass of the login layer writes from its callbacks. A posted result only changes
 * the layer's state; the next frame turns that state into one callback and sets it back to idle.
 * Tests therefore look both before and after runFrames to tell the two steps apart.
 */
#include "shop/BaseLoginLayer.h"

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/IntDictionary.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Values.h"
#include "engine/scene/Scene.h"
#include "services/NotificationNames.h"
#include "shop/ShopFixture.h"

namespace zavro {
namespace {

class LoginScreen : public BaseLoginLayer {
public:
    static LoginScreen* create() { return stage::createAutoreleased<LoginScreen>(); }
    void onLoginSucceed() override { heard.push_back("succeed"); }
    void onLoginFailed(int code, const std::string& message) override {
        heard.push_back("failed " + std::to_string(code) + " " + message);
    }
    void onLoginProcessing() override { heard.push_back("processing"); }

    std::vector<std::string> heard;
};

class BaseLoginLayerTest : public test::ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        screen = LoginScreen::create();
        scene->addChild(screen);
        runFrames(1);
    }

    // The code and the message travel in one dictionary under separate keys, which is where the
    // layer picks up the 401 and "denied" that it later passes to onLoginFailed.
    static void postFailure(int code, const std::string& message) {
        stage::IntDictionary* failure = stage::IntDictionary::create();
        failure->set(kFailureMessageKey, stage::String::create(message));
        failure->set(kFailureCodeKey, stage::Integer::create(code));
        stage::NotificationCenter::getInstance().postNotification(kLoginFailedNotification, failure);
    }
    static void postSucceed() { stage::NotificationCenter::getInstance().postNotification(kLoginSucceedNotification); }

    // The scene keeps the screen alive as its child, so a test that removes it must hold a RefPtr
    // first.
    LoginScreen* screen = nullptr;
};

TEST_F(BaseLoginLayerTest, AResultIsReportedOnTheNextFrame) {
    // No login is under way: the host reported one of its own accord.
    postSucceed();
    EXPECT_TRUE(screen->heard.empty());
    EXPECT_EQ(screen->getLoginState(), BaseLoginLayer::kLoginSucceeded);
    runFrames(1);
    EXPECT_EQ(screen->heard, std::vector<std::string>{"succeed"});
    EXPECT_EQ(screen->getLoginState(), BaseLoginLayer::kLoginIdle);
    // Extra frames would show a second "succeed" if the state were not cleared after the first
    // report.
    runFrames(3);
    EXPECT_EQ(screen->heard.size(), 1u);

    postFailure(401, "denied");
    runFrames(1);
    EXPECT_EQ(screen->heard.back(), "failed 401 denied");
    // Each reported result leaves one login event, and only the failure carries a code.
    EXPECT_EQ(events("login"), (std::vector<nlohmann::json>{{{"outcome", "succeeded"}},
                                                            {{"outcome", "failed"}, {"code", 401}}}));
}

TEST_F(BaseLoginLayerTest, TwoResultsInOneFrameAreReportedOnceAsTheLast) {
    struct Case {
        bool failFirst;
        std::string reported;
    };
    // Both orders run on the same screen, so heard is cleared for each. A failure with code 7
    // followed by a success must give just "succeed", and the reverse just "failed 7 late".
    for (const Case& c : {Case{true, "succeed"}, Case{false, "failed 7 late"}}) {
        screen->heard.clear();
        if (c.failFirst) {
            postFailure(7, "late");
            postSucceed();
        } else {
            postSucceed();
            postFailure(7, "late");
        }
        // The second frame would reveal an overwritten result that was queued rather than
        // replaced.
        runFrames(2);
        EXPECT_EQ(screen->heard, std::vector<std::string>{c.reported});
    }
}

TEST_F(BaseLoginLayerTest, AFailureWithoutADictionaryReportsCodeZero) {
    stage::NotificationCenter::getInstance().postNotification(kLoginFailedNotification);
    runFrames(1);
    // The trailing space belongs to the expected text: the recorder puts it before the message,
    // which is empty here.
    EXPECT_EQ(screen->heard, std::vector<std::string>{"failed 0 "});
}

TEST_F(BaseLoginLayerTest, HearsNothingOutsideTheScene) {
    stage::RefPtr<LoginScreen> kept(screen);
    screen->removeFromParent();
    postSucceed();
    runFrames(1);
    // Still idle, so the post was not even stored. Adding the screen back must not replay it
    // either.
    EXPECT_EQ(screen->getLoginState(), BaseLoginLayer::kLoginIdle);
    scene->addChild(screen);
    runFrames(1);
    EXPECT_TRUE(screen->heard.empty());
}

}  // namespace
}  // namespace zavro
