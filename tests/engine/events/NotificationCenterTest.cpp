/*
 * Exercises the notification center by logging which listeners a post reaches and in what order.
 * The center is a single shared instance, so the fixture empties it around each test, while its
 * helpers register listeners and return the log of one post. Listeners append to the fixture's one
 * log, which makes the order across targets visible, and an optional action lets a listener change
 * the center in the middle of a post. The later tests use this to pin down removal, addition and
 * nesting during delivery, then check that the center holds the posted object just for the length
 * of the post.
 */
#include "engine/events/NotificationCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/events/Values.h"

namespace stage {
namespace {

using Log = std::vector<std::string>;

// Writes its label to the log, then runs an optional action.
struct Listener {
    std::string label;
    // Borrowed from the fixture and shared by its listeners, so one log shows the order in which
    // different targets were called.
    Log* log;
    std::function<void()> action;

    // Logs before acting, so the entry is there even when the action removes this listener or
    // posts again, and nested entries come after it.
    void onEvent(Ref*) {
        log->push_back(label);
        if (action) action();
    }
    void onOther(Ref*) { log->push_back(label + "-other"); }
};

// A Ref that reports its destruction.
class Probe : public Ref {
public:
    // The flag is written from the destructor, so it must outlive the last reference to the probe.
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override { center.clear(); }
    // Targets may be locals of a test body that has already returned, so nothing may be posted
    // before this clear. The drain then gives up the pool's references to values the test created.
    void TearDown() override {
        center.clear();
        AutoreleasePool::current().drain();
    }

    // With a null sender the listener is not tied to one object and hears posts of the name
    // whatever they carry.
    void observe(Listener& l, const std::string& name = "evt", Ref* sender = nullptr) {
        center.addObserver(&l, &Listener::onEvent, name, sender);
    }
    // Empties the log first and returns a copy, so each expectation sees one post and not what
    // earlier ones left behind.
    Log post(const std::string& name = "evt", Ref* object = nullptr) {
        log.clear();
        center.postNotification(name, object);
        return log;
    }

    NotificationCenter& center = NotificationCenter::getInstance();
    Log log;
    Listener a{"a", &log, {}};
    Listener b{"b", &log, {}};
    Listener c{"c", &log, {}};
};

TEST_F(NotificationCenterTest, CallsObserversOfTheNameInAdditionOrder) {
    observe(c);
    observe(a);
    observe(b, "elsewhere");
    // b now has two registrations with different callbacks, one for each name. Posting "evt" must
    // pick onOther and give "b-other", while "elsewhere" still runs onEvent.
    center.addObserver(&b, &Listener::onOther, "evt");

    EXPECT_EQ(post(), (Log{"c", "a", "b-other"}));
    EXPECT_EQ(post("elsewhere"), (Log{"b"}));
    EXPECT_EQ(post("nobody"), Log{});
}

TEST_F(NotificationCenterTest, SameTargetAndNameKeepsTheFirstObserver) {
    observe(a);
    // The pair of target and name is already taken, so this other callback is dropped: the post
    // logs "a" once and never "a-other". One removal is then enough to silence a.
    center.addObserver(&a, &Listener::onOther, "evt");
    observe(a);

    EXPECT_EQ(post(), (Log{"a"}));
    center.removeObserver(&a, "evt");
    EXPECT_FALSE(center.hasObserver(&a, "evt"));
    EXPECT_EQ(post(), Log{});
}

TEST_F(NotificationCenterTest, SenderFilterPassesOnlyThatObject) {
    // Both boxes hold 1, so a filter that compared values instead of object identity would let the
    // second one through to a.
    Integer* mine = Integer::create(1);
    Integer* other = Integer::create(1);
    observe(a, "evt", mine);
    observe(b);

    EXPECT_EQ(post("evt", mine), (Log{"a", "b"}));
    EXPECT_EQ(post("evt", other), (Log{"b"}));
    // A null object does not match a's filter either. Only b, registered without a sender, hears
    // this post.
    EXPECT_EQ(post("evt", nullptr), (Log{"b"}));
}

TEST_F(NotificationCenterTest, ObserverReceivesThePostedObject) {
    Ref* received = nullptr;
    struct Catcher {
        Ref** out;
        void onEvent(Ref* object) { *out = object; }
    } catcher{&received};
    center.addObserver(&catcher, &Catcher::onEvent, "evt");

    String* text = String::create("hello");
    center.postNotification("evt", text);
    EXPECT_EQ(received, text);
}

// The callback is a member of the base while the target is a pointer to the derived type. The same
// derived pointer must later find the registration again, hence the removal count of 1.
TEST_F(NotificationCenterTest, BaseClassCallbackOnDerivedTarget) {
    struct Derived : Listener {};
    Derived d{{"d", &log, {}}};
    center.addObserver(&d, &Listener::onEvent, "evt");
    EXPECT_EQ(post(), (Log{"d"}));
    EXPECT_EQ(center.removeAllObservers(&d), 1);
}

TEST_F(NotificationCenterTest, RemovalCountsAndForgetsEveryNameOfTheTarget) {
    observe(a, "one");
    observe(a, "two");
    observe(a, "three");
    observe(b, "one");

    // The result counts registrations, not targets: a has three names, so 3, and a repeated call
    // finds none and returns 0. b's entry under "one" stays.
    EXPECT_EQ(center.removeAllObservers(&a), 3);
    EXPECT_EQ(center.removeAllObservers(&a), 0);
    EXPECT_EQ(post("one"), (Log{"b"}));
    EXPECT_EQ(post("two"), Log{});
}

// Observers a, b, c on "evt"; c also listens to "side". While b runs it
// changes the observers; the table gives what this post and the next reach.
TEST_F(NotificationCenterTest, ChangesDuringAPost) {
    Listener d{"d", &log, {}};
    struct Case {
        const char* what;
        std::function<void()> change;
        Log thisPost;
        Log nextPost;
    };
    // A removal takes effect at once for observers not yet reached, while an addition waits for
    // the next post. Removing and re-adding c therefore costs it this post, giving a, b now and a,
    // b, c next time. Removing a comes too late to undo its call, so it is missing only from the
    // second post.
    const Case cases[] = {
        {"b removes itself", [&] { center.removeObserver(&b, "evt"); }, {"a", "b", "c"}, {"a", "c"}},
        {"b removes a later one", [&] { center.removeObserver(&c, "evt"); }, {"a", "b"}, {"a", "b"}},
        {"b removes an earlier one", [&] { center.removeObserver(&a, "evt"); }, {"a", "b", "c"}, {"b", "c"}},
        {"b removes all of c", [&] { EXPECT_EQ(center.removeAllObservers(&c), 2); }, {"a", "b"}, {"a", "b"}},
        {"b clears everything", [&] { center.clear(); }, {"a", "b"}, {}},
        {"b adds d", [&] { observe(d); }, {"a", "b", "c"}, {"a", "b", "c", "d"}},
        {"b adds itself again", [&] { observe(b); }, {"a", "b", "c"}, {"a", "b", "c"}},
        {"b removes and re-adds c",
         [&] {
             center.removeObserver(&c, "evt");
             observe(c);
         },
         {"a", "b"},
         {"a", "b", "c"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        center.clear();
        observe(a);
        observe(b);
        observe(c);
        // Gives c a second registration, so removing all of c must report 2.
        observe(c, "side");
        // Limits the change to the first post. Without it the second post would run the change
        // again, and removing all of c would then count 0 instead of 2.
        bool changed = false;
        b.action = [&] {
            if (!std::exchange(changed, true)) test.change();
        };
        EXPECT_EQ(post(), test.thisPost);
        EXPECT_EQ(post(), test.nextPost);
    }
}

// While a handles "evt" it posts "inner", which reaches b at once, and then removes c. The outer
// post, still under way, must honour that removal after the nested one has returned, so the log is
// a, b without c.
TEST_F(NotificationCenterTest, NestedPostSeesTheSameObserverList) {
    observe(a);
    observe(b, "inner");
    a.action = [&] {
        a.action = nullptr;
        center.postNotification("inner");
        center.removeObserver(&c, "evt");
    };
    observe(c);
    EXPECT_EQ(post(), (Log{"a", "b"}));
}

// The probe starts with one reference, which the first observer gives up during the post. The
// center must hold its own for the duration: the second observer then sees a live object with a
// count of 1, and the probe is destroyed once the post lets go.
TEST_F(NotificationCenterTest, PostedObjectOutlivesTheObserverThatDropsIt) {
    bool destroyed = false;
    auto* probe = new Probe(&destroyed);  // our own reference, no pool
    bool aliveForSecond = false;
    struct Dropper {
        Probe* probe;
        void onEvent(Ref*) { probe->release(); }
    } dropper{probe};
    struct Checker {
        bool* destroyed;
        bool* alive;
        void onEvent(Ref* object) { *alive = !*destroyed && object->getReferenceCount() == 1; }
    } checker{&destroyed, &aliveForSecond};
    center.addObserver(&dropper, &Dropper::onEvent, "evt");
    center.addObserver(&checker, &Checker::onEvent, "evt");

    center.postNotification("evt", probe);
    EXPECT_TRUE(aliveForSecond);
    EXPECT_TRUE(destroyed);
}

TEST_F(NotificationCenterTest, PostLeavesTheObjectCountAsItWas) {
    observe(a);
    Integer* value = Integer::create(5);
    // Creation leaves one reference with the pool and this adds a second, so the count is 2 both
    // before and after the post. The drain takes the pool's share, and the final release destroys
    // the value.
    value->retain();
    center.postNotification("evt", value);
    EXPECT_EQ(value->getReferenceCount(), 2u);
    AutoreleasePool::current().drain();
    EXPECT_EQ(value->getReferenceCount(), 1u);
    value->release();
}

}  // namespace
}  // namespace stage
