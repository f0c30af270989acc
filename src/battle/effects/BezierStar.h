#pragma once
// BezierStar: a picture (a star unless another is named) that flies from
// `from` to `to` along a random cubic curve bulging sideways, in 0.2 to 0.8
// seconds, calls its arrival callback with itself, then removes itself from
// its parent. It stands at `from` and is flying once created; the caller
// adds it to a layer, and the flight advances while it is in the running
// scene. The target is not retained: whoever stops caring before arrival
// stops the star's actions or destroys it. The curve and the time come from
// three draws of stage::Random::lrand48(), so a seeded run replays.
#include <functional>
#include <string>
#include <utility>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace zavro {

class BezierStar : public stage::Node {
public:
    using ArrivalCallback = std::function<void(BezierStar*)>;

    static constexpr const char* kDefaultPicture = "GameImages/public/star.png";

    // `selector` is called on `target` at arrival; a null target or
    // selector makes a star that only flies.
    template <class T>
    static BezierStar* create(int score, const stage::Vec2& from, const stage::Vec2& to,
                              T* target, void (T::*selector)(BezierStar*),
                              const std::string& picture = kDefaultPicture) {
        ArrivalCallback arrival;
        if (target && selector) {
            arrival = [target, selector](BezierStar* star) { (target->*selector)(star); };
        }
        return stage::createAutoreleased<BezierStar>(score, from, to, std::move(arrival), picture);
    }
    // Ends the flight, without the callback, and takes the star out of its
    // parent; the star goes once nothing else holds it. Null is allowed.
    static void destroy(BezierStar* star);

    using Node::init;
    bool init(int score, const stage::Vec2& from, const stage::Vec2& to, ArrivalCallback arrival,
              const std::string& picture);

    int getScore() const { return score_; }
    const stage::Vec2& getDestination() const { return destination_; }

private:
    void onReachDestination();

    int score_ = 0;
    stage::Vec2 destination_;
    ArrivalCallback arrival_;
};

}  // namespace zavro
