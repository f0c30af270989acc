/*
 * Feeds touch events by finger id into a dispatcher and checks which handlers hear them. A began
 * asks handlers in priority order, each answer decides whether that handler claims the finger, and
 * the later phases go to claimers. Recorders write handler, phase and id to one shared log and
 * keep copies of the touches, so both routing and coordinates can be checked. The harder tests
 * change handlers, pause the dispatcher or end a finger while a delivery is running. Fingers left
 * down keep their claims, so table tests cancel them before an id is used again.
 */
#include "engine/events/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace stage {
namespace {

using Log = std::vector<std::string>;

// Logs "name:phase:id"; claims what `claims` accepts and runs `onBegan`
// (once, if `once` is set) after logging.
struct Recorder : TouchHandler {
    Recorder(std::string n, Log* l) : name(std::move(n)), log(l) {}

    // Runs the hook before giving its answer, so a handler can remove itself and still return
    // true. The dispatcher has to cope with a claim from a handler that is no longer registered.
    bool onTouchBegan(Touch& t) override {
        record("began", t);
        if (onBegan) onBegan(t);
        return claims(t);
    }
    void onTouchMoved(Touch& t) override { record("moved", t); }
    void onTouchEnded(Touch& t) override { record("ended", t); }
    void onTouchCancelled(Touch& t) override { record("cancelled", t); }

    // Stores the touch by value, so each entry keeps the coordinates of its own phase when the
    // touch later moves on.
    void record(const char* phase, Touch& t) {
        log->push_back(name + ":" + phase + ":" + std::to_string(t.getId()));
        last.push_back(t);
    }

    std::string name;
    Log* log;
    // Claims everything unless a test replaces it. The answer matters for began only; the other
    // phases return nothing.
    std::function<bool(Touch&)> claims = [](Touch&) { return true; };
    std::function<void(Touch&)> onBegan;
    std::vector<Touch> last;
};

class TouchDispatcherTest : public ::testing::Test {
protected:
    // Hands over the log and leaves it empty, so the next call returns just what was logged in
    // between.
    Log take() { return std::exchange(log, {}); }

    TouchDispatcher dispatcher;
    Log log;
    Recorder a{"a", &log};
    Recorder b{"b", &log};
    Recorder c{"c", &log};
    Recorder d{"d", &log};
};

// Smaller values are asked first, and among equal values the latest registration wins. With a at
// 3, b at -2 and c at 0 the order is b, c, a; with all three at 0 it is c, b, a.
TEST_F(TouchDispatcherTest, AsksByPriorityThenLatestRegistration) {
    struct Registration {
        Recorder* handler;
        int priority;
    };
    struct Case {
        const char* what;
        std::vector<Registration> registrations;
        Log began;
    };
    const Case cases[] = {
        {"ascending values", {{&a, 3}, {&b, -2}, {&c, 0}}, {"b:began:1", "c:began:1", "a:began:1"}},
        {"equal values, newest first", {{&a, 0}, {&b, 0}, {&c, 0}}, {"c:began:1", "b:began:1", "a:began:1"}},
        {"mixed",
         {{&a, 1}, {&b, 0}, {&c, 1}, {&d, 0}},
         {"d:began:1", "b:began:1", "c:began:1", "a:began:1"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        dispatcher.removeAllHandlers();
        for (const Registration& r : test.registrations) dispatcher.addTargetedHandler(r.handler, r.priority, false);
        // Throws away the cancelled entries that the previous case left in the log.
        take();
        dispatcher.touchBegan(1, {0, 0});
        EXPECT_EQ(take(), test.began);
        // Ends finger 1, so the next case can start it again under the same id.
        dispatcher.touchCancelled(1, {0, 0});
    }
}

TEST_F(TouchDispatcherTest, SetPriorityReordersAndKeepsRecency) {
    dispatcher.addTargetedHandler(&a, 0, false);
    dispatcher.addTargetedHandler(&b, 0, false);
    dispatcher.addTargetedHandler(&c, 5, false);
    // c joins a and b at 0. It was registered last, so it goes to the front of that group.
    dispatcher.setPriority(&c, 0);
    // Setting the value a already has must not count as a new registration: a stays the oldest of
    // the three and is asked last.
    dispatcher.setPriority(&a, 0);
    // If this second add were honoured, -9 would put a first and its swallowing would keep b and c
    // from being asked.
    dispatcher.addTargetedHandler(&a, -9, true);  // already there: ignored

    dispatcher.touchBegan(1, {});
    EXPECT_EQ(take(), (Log{"c:began:1", "b:began:1", "a:began:1"}));
}

// a is asked first but declines, so its swallow flag has no effect and the question moves on to b.
// b claims and swallows, so c, at priority 2, never learns of the finger.
TEST_F(TouchDispatcherTest, SwallowingClaimerStopsTheQuestion) {
    dispatcher.addTargetedHandler(&c, 2, false);
    dispatcher.addTargetedHandler(&b, 1, true);
    dispatcher.addTargetedHandler(&a, 0, true);
    a.claims = [](Touch&) { return false; };  // swallows only what it claims

    dispatcher.touchBegan(1, {});
    dispatcher.touchMoved(1, {});
    dispatcher.touchEnded(1, {});
    EXPECT_EQ(take(), (Log{"a:began:1", "b:began:1", "b:moved:1", "b:ended:1"}));
}

// Declining a began leaves the handler registered but out of this finger's later phases: b logs
// its began and nothing more.
TEST_F(TouchDispatcherTest, OnlyClaimersHearTheRestAndTheTouchTracksItsPath) {
    dispatcher.addTargetedHandler(&a, 0, false);
    dispatcher.addTargetedHandler(&b, 1, false);
    dispatcher.addTargetedHandler(&c, 2, false);
    b.claims = [](Touch&) { return false; };

    dispatcher.touchBegan(7, {1, 2});
    dispatcher.touchMoved(7, {3, 4});
    dispatcher.touchEnded(7, {5, 6});
    dispatcher.touchMoved(7, {9, 9});  // after the end: nobody
    EXPECT_EQ(take(), (Log{"a:began:7", "b:began:7", "c:began:7", "a:moved:7", "c:moved:7", "a:ended:7",
                           "c:ended:7"}));

    // Stops here on a wrong count, since the indexes below would otherwise run past the end.
    ASSERT_EQ(c.last.size(), 3u);
    const Touch& moved = c.last[1];
    EXPECT_EQ(moved.getLocation(), Vec2(3, 4));
    // The previous location is that of the event before: (1, 2) for the move, then (3, 4) for the
    // end. The start location stays at (1, 2) throughout.
    EXPECT_EQ(moved.getPreviousLocation(), Vec2(1, 2));
    EXPECT_EQ(moved.getStartLocation(), Vec2(1, 2));
    const Touch& ended = c.last[2];
    EXPECT_EQ(ended.getLocation(), Vec2(5, 6));
    EXPECT_EQ(ended.getPreviousLocation(), Vec2(3, 4));
    EXPECT_EQ(ended.getStartLocation(), Vec2(1, 2));
}

// Finger 1 is declined by the only handler, and fingers 2 and 3 never began. Neither kind has a
// claimer, so the began question is the only entry.
TEST_F(TouchDispatcherTest, UnclaimedAndUnknownTouchesReachNobody) {
    dispatcher.addTargetedHandler(&a, 0, false);
    a.claims = [](Touch&) { return false; };
    dispatcher.touchBegan(1, {});
    dispatcher.touchMoved(1, {});
    dispatcher.touchEnded(1, {});
    dispatcher.touchMoved(2, {});
    dispatcher.touchCancelled(3, {});
    EXPECT_EQ(take(), (Log{"a:began:1"}));
}

// After a reorder a swallowing claimer can come first: it then keeps moved
// and ended to itself, but a cancel still reaches every claimer.
TEST_F(TouchDispatcherTest, SwallowerAheadStopsMovedAndEndedButNotCancelled) {
    dispatcher.addTargetedHandler(&a, 0, false);
    dispatcher.addTargetedHandler(&b, 5, true);
    // At this point a is asked before b, so b's swallowing comes too late to shut it out and both
    // claim both fingers.
    dispatcher.touchBegan(1, {});
    dispatcher.touchBegan(2, {});
    // Puts b ahead of a for fingers that are already down: delivery follows the current order, not
    // the order in which the claims were made.
    dispatcher.setPriority(&b, -1);
    take();

    dispatcher.touchMoved(1, {});
    dispatcher.touchEnded(1, {});
    dispatcher.touchCancelled(2, {});
    EXPECT_EQ(take(), (Log{"b:moved:1", "b:ended:1", "b:cancelled:2", "a:cancelled:2"}));
}

TEST_F(TouchDispatcherTest, DisabledDispatcherDropsEverything) {
    dispatcher.addTargetedHandler(&a, 0, false);

    dispatcher.touchBegan(1, {});  // down before the pause
    dispatcher.setEnabled(false);
    EXPECT_FALSE(dispatcher.isEnabled());
    dispatcher.touchBegan(2, {});  // down during the pause
    dispatcher.touchMoved(1, {});
    // a is not told, but the finger is still forgotten. The end repeated after the pause therefore
    // finds no claimer.
    dispatcher.touchEnded(1, {});  // lifted during the pause
    dispatcher.setEnabled(true);
    // Finger 2 began while the dispatcher was disabled, so nobody was asked and nobody can claim
    // its later phases.
    dispatcher.touchMoved(2, {});
    dispatcher.touchEnded(2, {});
    dispatcher.touchEnded(1, {});
    EXPECT_EQ(take(), (Log{"a:began:1"}));

    dispatcher.touchBegan(4, {});
    dispatcher.setEnabled(false);
    // A dropped began still cancels what was known under its id. Otherwise a would receive the end
    // of a different finger as if it belonged to the one it claimed.
    dispatcher.touchBegan(4, {});  // the id comes back on a finger of the pause
    dispatcher.setEnabled(true);
    dispatcher.touchEnded(4, {});
    EXPECT_EQ(take(), (Log{"a:began:4"}));

    dispatcher.touchBegan(3, {});  // held across a pause: resumes after it
    dispatcher.setEnabled(false);
    // A move lost in the pause does not cost a its claim, so the end after the pause is delivered.
    dispatcher.touchMoved(3, {});
    dispatcher.setEnabled(true);
    dispatcher.touchEnded(3, {});
    EXPECT_EQ(take(), (Log{"a:began:3", "a:ended:3"}));
}

// a, b, c at priorities 0, 1, 2 all claim; while b answers the first began it
// changes the handlers. The table gives what that began, the moved of the
// same finger and the began of a second finger reach.
TEST_F(TouchDispatcherTest, ChangesDuringADispatch) {
    struct Case {
        const char* what;
        std::function<void()> change;
        Log began;
        Log moved;
        Log next;
    };
    // Removal works at once, even against the handler's own pending claim: b removing itself still
    // answers true, yet hears no moved. An added handler waits for the next began, so d is missing
    // from the first finger altogether. Re-adding c restores its registration but not its part in
    // finger 1, while a new priority keeps the claims and reorders the moved to c, a, b.
    const Case cases[] = {
        {"b removes itself", [&] { dispatcher.removeHandler(&b); }, {"a", "b", "c"}, {"a", "c"}, {"a", "c"}},
        {"b removes a later one", [&] { dispatcher.removeHandler(&c); }, {"a", "b"}, {"a", "b"}, {"a", "b"}},
        {"b removes an earlier one", [&] { dispatcher.removeHandler(&a); }, {"a", "b", "c"}, {"b", "c"}, {"b", "c"}},
        {"b removes all", [&] { dispatcher.removeAllHandlers(); }, {"a", "b"}, {}, {}},
        {"b adds d first", [&] { dispatcher.addTargetedHandler(&d, -1, false); }, {"a", "b", "c"}, {"a", "b", "c"},
         {"d", "a", "b", "c"}},
        {"b removes and re-adds c",
         [&] {
             dispatcher.removeHandler(&c);
             dispatcher.addTargetedHandler(&c, 2, false);
         },
         {"a", "b"},
         {"a", "b"},
         {"a", "b", "c"}},
        {"b moves c first", [&] { dispatcher.setPriority(&c, -1); }, {"a", "b", "c"}, {"c", "a", "b"},
         {"c", "a", "b"}},
    };
    // Cuts each entry at its first colon, turning "b:began:1" into "b", so the table can list
    // handlers alone.
    auto names = [](const Log& entries) {
        Log result;
        for (const std::string& e : entries) result.push_back(e.substr(0, e.find(':')));
        return result;
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        dispatcher.removeAllHandlers();
        dispatcher.addTargetedHandler(&a, 0, false);
        dispatcher.addTargetedHandler(&b, 1, false);
        dispatcher.addTargetedHandler(&c, 2, false);
        // The second finger's began calls this hook too. The flag keeps the change to the first,
        // so the last column shows its lasting effect.
        bool changed = false;
        b.onBegan = [&](Touch&) {
            if (!std::exchange(changed, true)) test.change();
        };
        take();
        dispatcher.touchBegan(1, {});
        EXPECT_EQ(names(take()), test.began);
        dispatcher.touchMoved(1, {});
        EXPECT_EQ(names(take()), test.moved);
        dispatcher.touchBegan(2, {});
        EXPECT_EQ(names(take()), test.next);
        // Both fingers are still down here. Cancelling them frees ids 1 and 2 for the next case.
        dispatcher.touchCancelled(1, {});
        dispatcher.touchCancelled(2, {});
    }
}

TEST_F(TouchDispatcherTest, RemovedClaimerLosesItsTouchForGood) {
    dispatcher.addTargetedHandler(&a, 0, false);
    dispatcher.addTargetedHandler(&b, 1, false);
    dispatcher.touchBegan(1, {});
    // Takes away b's claim on finger 1 along with its registration. Adding b again makes it
    // eligible for new fingers, but the end of finger 1 still goes to a alone.
    dispatcher.removeHandler(&b);
    dispatcher.touchMoved(1, {});
    dispatcher.addTargetedHandler(&b, 1, false);  // back, but not for the old finger
    dispatcher.touchEnded(1, {});
    EXPECT_EQ(take(), (Log{"a:began:1", "b:began:1", "a:moved:1", "a:ended:1"}));
    EXPECT_TRUE(dispatcher.hasHandler(&b));
}

TEST_F(TouchDispatcherTest, ClaimerRemovedDuringMovedIsSkippedAtOnce) {
    // Logs the moved first and then runs the action, so the removal falls between its own delivery
    // and b's.
    struct Remover : Recorder {
        using Recorder::Recorder;
        std::function<void()> action;
        void onTouchMoved(Touch& t) override {
            Recorder::onTouchMoved(t);
            action();
        }
    } remover{"r", &log};
    // b has claimed the finger and is next in line. The dispatcher must look at the handlers again
    // after each call for b to be left out.
    remover.action = [&] { dispatcher.removeHandler(&b); };
    dispatcher.addTargetedHandler(&remover, 0, false);
    dispatcher.addTargetedHandler(&b, 1, false);
    dispatcher.touchBegan(1, {});
    dispatcher.touchMoved(1, {});
    EXPECT_EQ(take(), (Log{"r:began:1", "b:began:1", "r:moved:1"}));
}

// A handler may end the finger it is being told about; the rest of that
// delivery must not touch the forgotten finger.
TEST_F(TouchDispatcherTest, HandlerEndingItsOwnFingerMidDispatch) {
    dispatcher.addTargetedHandler(&a, 0, false);
    dispatcher.addTargetedHandler(&b, 1, false);
    dispatcher.touchBegan(1, {});
    struct Ender : Recorder {
        using Recorder::Recorder;
        TouchDispatcher* dispatcher = nullptr;
        void onTouchMoved(Touch& t) override {
            Recorder::onTouchMoved(t);
            // Calls back into the dispatcher while it is still delivering the moved, so the
            // finger's record goes away beneath the outer delivery.
            dispatcher->touchEnded(t.getId(), t.getLocation());
        }
    } ender{"e", &log};
    ender.dispatcher = &dispatcher;
    // a loses its claim, but b still holds finger 1. Another touch therefore stays on record while
    // finger 2 is ended from inside its own move.
    dispatcher.removeHandler(&a);
    dispatcher.addTargetedHandler(&ender, 0, false);
    dispatcher.touchBegan(2, {});
    take();

    dispatcher.touchMoved(2, {4, 4});
    Log first = take();
    // Each claimer must hear the end exactly once. Counting leaves open whether b still gets the
    // moved, which the test does not settle.
    EXPECT_EQ(std::count(first.begin(), first.end(), "e:ended:2"), 1);
    EXPECT_EQ(std::count(first.begin(), first.end(), "b:ended:2"), 1);
    dispatcher.touchMoved(2, {5, 5});  // the finger is over
    EXPECT_EQ(take(), Log{});
}

TEST_F(TouchDispatcherTest, TwoFingersAreIndependent) {
    // a takes the left half, b the right; both swallow what they take.
    dispatcher.addTargetedHandler(&a, 0, true);
    // Same priority but registered later, so b is asked first. Finger 1 at x = 10 is declined by b
    // and then claimed by a, while finger 2 at x = 150 is swallowed by b before a is asked.
    dispatcher.addTargetedHandler(&b, 0, true);
    a.claims = [](Touch& t) { return t.getLocation().x < 100; };
    b.claims = [](Touch& t) { return t.getLocation().x >= 100; };

    dispatcher.touchBegan(1, {10, 0});
    dispatcher.touchBegan(2, {150, 0});
    dispatcher.touchMoved(2, {160, 5});
    dispatcher.touchMoved(1, {20, 5});
    dispatcher.touchEnded(1, {30, 5});
    dispatcher.touchMoved(2, {170, 5});
    dispatcher.touchEnded(2, {180, 5});
    EXPECT_EQ(take(), (Log{"b:began:1", "a:began:1", "b:began:2", "b:moved:2", "a:moved:1", "a:ended:1",
                           "b:moved:2", "b:ended:2"}));

    // The fingers' events are interleaved, so these values come out right only if each id keeps
    // its own path: a's end at (30, 5) follows (20, 5), not finger 2's (160, 5).
    EXPECT_EQ(a.last.back().getPreviousLocation(), Vec2(20, 5));
    EXPECT_EQ(a.last.back().getStartLocation(), Vec2(10, 0));
    EXPECT_EQ(b.last.back().getPreviousLocation(), Vec2(170, 5));
    EXPECT_EQ(b.last.back().getStartLocation(), Vec2(150, 0));
}

}  // namespace
}  // namespace stage
