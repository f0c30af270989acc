/*
 * Flies stars headless, a frame at a time, and checks where they go, when they arrive and what
 * still holds them afterwards. A launched star joins the scene, and the listener notes its state
 * at the moment of the callback, so a test can judge the arrival after the star has left. Tests
 * that look at a star after its flight hold a counted reference, because the scene gives up its
 * own. Where chance matters, a test seeds the generator, works out the expected value from the
 * same draws, then seeds again before creating the star.
 */
#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "battle/effects/BezierStar.h"
#include "engine/actions/EffectsFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Sprite.h"

namespace zavro {
namespace {

using stage::EffectsTest;
using stage::expectNear;
using stage::kFrame;

// The longest flight, 0.8 s, and a little more.
constexpr int kFlightFrames = 50;

// What a listener sees at each arrival.
struct Arrival {
    BezierStar* star;
    int score;
    stage::Vec2 position;
    // Read during the callback: a parent that is still set shows that the star calls back before
    // it leaves the scene.
    stage::Node* parent;
};

struct Listener {
    void onArrive(BezierStar* star) {
        arrivals.push_back({star, star->getScore(), star->getPosition(), star->getParent()});
    }
    // Records first, because onArrive reads the star and destroy may drop the last reference to
    // it.
    void destroyOnArrival(BezierStar* star) {
        onArrive(star);
        BezierStar::destroy(star);
    }
    std::vector<Arrival> arrivals;
};

class BezierStarTest : public EffectsTest {
protected:
    // The returned reference keeps the star alive after it has removed itself from the scene.
    stage::RefPtr<BezierStar> launch(const stage::Vec2& from, const stage::Vec2& to,
                                     int score = 7) {
        BezierStar* star = BezierStar::create(score, from, to, &listener_, &Listener::onArrive);
        scene_->addChild(star);
        return star;
    }
    // The star's positions until it leaves the scene, at most kFlightFrames.
    std::vector<stage::Vec2> track(const BezierStar* star) {
        std::vector<stage::Vec2> path;
        for (int frame = 0; frame < kFlightFrames && star->getParent(); ++frame) {
            // The frame runs before the position is read, so the path leaves out the starting
            // point and ends where the star stood when it left.
            runFrames(1);
            path.push_back(star->getPosition());
        }
        return path;
    }

    Listener listener_;
};

struct RouteCase {
    const char* name;
    stage::Vec2 from;
    stage::Vec2 to;
};

// GoogleTest finds this by argument-dependent lookup and prints the route's name instead of the
// raw bytes of the struct.
void PrintTo(const RouteCase& c, std::ostream* out) { *out << c.name; }

class BezierStarRoute : public BezierStarTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(BezierStarRoute, ArrivesCallsBackOnceAndRemovesItself) {
    const RouteCase& c = GetParam();
    stage::RefPtr<BezierStar> star = launch(c.from, c.to, 3000);
    EXPECT_EQ(star->getPosition(), c.from);
    EXPECT_EQ(star->getDestination(), c.to);
    track(star.get());
    // Ten frames more, so that a second callback would show in the count.
    runFrames(10);
    ASSERT_EQ(listener_.arrivals.size(), 1u);
    const Arrival& arrival = listener_.arrivals[0];
    EXPECT_EQ(arrival.star, star.get());
    EXPECT_EQ(arrival.score, 3000);
    EXPECT_EQ(arrival.position, c.to);
    EXPECT_EQ(arrival.parent, scene_);
    EXPECT_EQ(star->getParent(), nullptr);
    EXPECT_EQ(star->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(star->getReferenceCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Routes, BezierStarRoute,
                         ::testing::Values(RouteCase{"Upward", {120, 100}, {500, 880}},
                                           RouteCase{"Downward", {600, 900}, {20, 40}},
                                           RouteCase{"SamePoint", {320, 480}, {320, 480}}));

TEST_F(BezierStarTest, FromTheSamePointItStillFliesSideways) {
    const stage::Vec2 at{500, 600};
    stage::RefPtr<BezierStar> star = launch(at, at);
    float widest = 0;
    std::vector<stage::Vec2> path = track(star.get());
    for (const stage::Vec2& p : path) {
        // The bulge is at most 900 and the curve reaches under a third of it.
        ASSERT_LT(p.distance(at), 270.0f);
        ASSERT_NEAR(p.y, at.y, 1e-3f);
        widest = std::max(widest, std::abs(p.x - at.x));
    }
    // A quarter of the smallest bulge, 100. This test sets no seed, so the limits have to hold for
    // any draw.
    EXPECT_GT(widest, 25.0f);
    EXPECT_EQ(path.back(), at);
    EXPECT_EQ(listener_.arrivals.size(), 1u);
}

// The first draw sets the bulge, 100 to 900: above 250 the star sets off to
// the right, else to the left.
TEST_F(BezierStarTest, TheBulgeDecidesWhichSideItSetsOffTo) {
    const stage::Vec2 at{320, 480};
    int rightwards = 0;
    int leftwards = 0;
    for (long seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        stage::Random::seed(seed);
        // lrand48 gives 0 to 2^31 - 1, so the scaled draw lies from 0 up to but not including 1. A
        // draw of 0.1 makes a bulge of 180 and a start to the left; 0.5 makes 500 and a start to
        // the right.
        bool wide = stage::Random::lrand48() * 0x1p-31 * 800 + 100 > 250;
        // The prediction used up a draw; seeding again hands the star that same number.
        stage::Random::seed(seed);
        stage::RefPtr<BezierStar> star = launch(at, at);
        runFrames(1);
        EXPECT_EQ(star->getPosition().x > at.x, wide);
        (wide ? rightwards : leftwards) += 1;
        BezierStar::destroy(star.get());
    }
    // Both sides must occur among the forty seeds, or the comparison above would have tried one
    // case alone.
    EXPECT_GT(rightwards, 0);
    EXPECT_GT(leftwards, 0);
}

TEST_F(BezierStarTest, FlightTakesTheThirdDrawOfTheGenerator) {
    double shortest = 1;
    double longest = 0;
    for (long seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        stage::Random::seed(seed);
        // Passes over the first two draws. A third draw of 0.5 then means a flight of 0.5 * 0.6 +
        // 0.2 = 0.5 s.
        for (int i = 0; i < 2; ++i) stage::Random::lrand48();
        double duration = stage::Random::lrand48() * 0x1p-31 * 0.6 + 0.2;
        stage::Random::seed(seed);
        BezierStar* star =
            BezierStar::create(1, {50, 50}, {590, 910}, &listener_, &Listener::onArrive);
        scene_->addChild(star);
        double start = backend_.getVirtualTime();
        // Arrivals of earlier seeds stay in the list, so the loop waits for it to grow. It does
        // not touch the star, which may be gone once it has landed, and it gives up after one
        // second.
        std::size_t before = listener_.arrivals.size();
        while (listener_.arrivals.size() == before && backend_.getVirtualTime() - start < 1) {
            runFrames(1);
        }
        double flight = backend_.getVirtualTime() - start;
        EXPECT_GE(flight, duration - 1e-6);
        // Time moves in whole frames, so an arrival can be seen up to one frame late; 1e-6 allows
        // for rounding.
        EXPECT_LT(flight, duration + kFrame + 1e-6);
        shortest = std::min(shortest, flight);
        longest = std::max(longest, flight);
    }
    EXPECT_GE(shortest, 0.2);
    EXPECT_LT(shortest, 0.3);
    EXPECT_GT(longest, 0.7);
    EXPECT_LE(longest, 0.8 + kFrame);
}

TEST_F(BezierStarTest, TheSameSeedFliesTheSameCurve) {
    auto pathFrom = [this](long seed) {
        stage::Random::seed(seed);
        // The temporary reference lives until the whole expression is done, so the star outlasts
        // track.
        return track(launch({100, 100}, {400, 700}).get());
    };
    std::vector<stage::Vec2> first = pathFrom(5);
    EXPECT_EQ(pathFrom(5), first);
    EXPECT_NE(pathFrom(6), first);
}

TEST_F(BezierStarTest, WithoutATargetItOnlyFlies) {
    BezierStar* star =
        BezierStar::create<Listener>(1, {0, 0}, {300, 300}, nullptr, &Listener::onArrive);
    stage::RefPtr<BezierStar> kept = star;
    scene_->addChild(star);
    track(star);
    EXPECT_EQ(star->getParent(), nullptr);
    EXPECT_TRUE(listener_.arrivals.empty());
}

TEST_F(BezierStarTest, ShowsTheStarOrTheNamedPicture) {
    stage::RefPtr<BezierStar> plain = launch({0, 0}, {10, 10});
    stage::RefPtr<BezierStar> item =
        BezierStar::create(10001, {0, 0}, {10, 10}, &listener_, &Listener::onArrive,
                           "GameImages/items/item_10001.png");
    // std::pair turns both literals into const char*, so the two pairs share one type and fit one
    // initializer list.
    for (const auto& [star, picture] : {std::pair{plain.get(), "GameImages/public/star.png"},
                                        std::pair{item.get(), "GameImages/items/item_10001.png"}}) {
        ASSERT_EQ(star->getChildrenCount(), 1u);
        auto* sprite = dynamic_cast<stage::Sprite*>(star->getChildren()[0]);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getTextureFile(), picture);
        EXPECT_EQ(sprite->getPosition(), stage::Vec2());
    }
}

TEST_F(BezierStarTest, DestroyEndsTheFlightWithoutArrival) {
    stage::RefPtr<BezierStar> inLayer = launch({0, 0}, {300, 300});
    stage::RefPtr<BezierStar> loose =
        BezierStar::create(1, {0, 0}, {300, 300}, &listener_, &Listener::onArrive);
    runFrames(3);
    BezierStar::destroy(inLayer.get());
    BezierStar::destroy(loose.get());
    BezierStar::destroy(nullptr);
    // Longer than the longest flight, so a callback that outlived destroy would show.
    runFrames(kFlightFrames);
    EXPECT_TRUE(listener_.arrivals.empty());
    for (BezierStar* star : {inLayer.get(), loose.get()}) {
        EXPECT_EQ(star->getParent(), nullptr);
        EXPECT_EQ(star->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(star->getReferenceCount(), 1u);
    }
}

TEST_F(BezierStarTest, ItsCallbackMayDestroyIt) {
    BezierStar* star =
        BezierStar::create(2, {0, 0}, {300, 300}, &listener_, &Listener::destroyOnArrival);
    scene_->addChild(star);
    // The callback destroys the star during these frames, so the raw pointer is not used after
    // them.
    runFrames(kFlightFrames);
    ASSERT_EQ(listener_.arrivals.size(), 1u);
    EXPECT_TRUE(scene_->getChildren().empty());
}

}  // namespace
}  // namespace zavro
