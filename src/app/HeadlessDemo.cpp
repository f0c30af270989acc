/*
 * Plays a small scene on a virtual clock and logs what its actions and timers do. The backend
 * comes first because the log takes its time stamps from it; then the scene is handed to the
 * director, the ball and the cannon get their actions, and two timers are scheduled. runFor() then
 * steps the frames in which all of these report to the log.
 */
#include "app/HeadlessDemo.h"

#include <cstdio>
#include <string>

#include "engine/actions/EaseActions.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/Sequence.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace zavro {

namespace {

// Copied by value into the callbacks, but each copy still refers to the same stream and backend,
// so both must outlive the callbacks.
class DemoLog {
public:
    DemoLog(std::ostream& out, const stage::HeadlessBackend& clock) : out_(out), clock_(clock) {}

    void operator()(const std::string& what) const {
        char stamp[32];
        // The number is padded to five characters, which keeps the lines aligned: 1.5 seconds
        // gives "[ 1.50 s] ".
        std::snprintf(stamp, sizeof stamp, "[%5.2f s] ", clock_.getVirtualTime());
        out_ << stamp << what << '\n';
    }

private:
    std::ostream& out_;
    const stage::HeadlessBackend& clock_;
};

std::string describe(const stage::Node* node) {
    char text[96];
    std::snprintf(text, sizeof text, "at (%.1f, %.1f), rotation %.1f, opacity %d", node->getPositionX(),
                  node->getPositionY(), node->getRotation(), node->getOpacity());
    return text;
}

// A ball that flies up, turns, fades and comes back, then is removed.
stage::Node* makeBall(const DemoLog& log) {
    stage::Node* ball = stage::Node::create();
    ball->setPosition(320, 100);
    // The steps run one after another: up until about 1.0 s, slowing towards the top, a half turn
    // until 1.5 s and the fade until 2.0 s. RemoveSelf stands last because the steps before it
    // still need the node.
    auto* flight = stage::Sequence::create(
        {stage::EaseOut::create(stage::MoveTo::create(1.0f, {320, 700}), 2.0f),
         stage::CallFuncN::create([log](stage::Node* n) { log("ball reached the top " + describe(n)); }),
         stage::RotateBy::create(0.5f, 180), stage::FadeOut::create(0.5f),
         stage::CallFuncN::create([log](stage::Node* n) { log("ball faded out " + describe(n)); }),
         stage::RemoveSelf::create()});
    ball->runAction(flight);
    return ball;
}

// A cannon that sweeps left and right for ever.
stage::Node* makeCannon(const DemoLog& log) {
    stage::Node* cannon = stage::Node::create();
    cannon->setPosition(320, 40);
    // RotateTo takes absolute angles, so repeats do not drift: the first round goes from 0 to 60
    // and then to -60, later ones start at -60. A round lasts 1.5 s.
    auto* sweep = stage::Sequence::create(
        {stage::RotateTo::create(0.75f, 60),
         stage::CallFuncN::create([log](stage::Node* n) { log("cannon swept right " + describe(n)); }),
         stage::RotateTo::create(0.75f, -60),
         stage::CallFuncN::create([log](stage::Node* n) { log("cannon swept left " + describe(n)); })});
    cannon->runAction(stage::RepeatForever::create(sweep));
    return cannon;
}

}  // namespace

void runHeadlessDemo(std::ostream& out, double seconds) {
    stage::HeadlessBackend backend(1.0f / 60);
    DemoLog log(out, backend);
    stage::Director& director = stage::Director::getInstance();
    stage::Scene* scene = stage::Scene::create();
    stage::Layer* layer = stage::Layer::create();
    scene->addChild(layer);
    director.runWithScene(scene);
    log("scene running, window " + std::to_string(int(director.getWinSize().width)) + " x " +
        std::to_string(int(director.getWinSize().height)));

    stage::Node* ball = makeBall(log);
    layer->addChild(ball);
    stage::Node* cannon = makeCannon(log);
    layer->addChild(cannon);

    int ticks = 0;
    // The counter is captured by reference, which works because the ticks come during runFor()
    // below, while this function's locals still exist.
    layer->scheduleCallback([&ticks, log](float) { log("timer tick " + std::to_string(++ticks)); },
                            "tick", 0.5f);
    // Repeat count 0 with a delay of 2.25 s means a single call. The ball has removed itself at
    // about 2.0 s, so a run that gets this far counts 1 node, the cannon.
    layer->scheduleCallback([log, &layer](float) {
        log("one-shot timer: " + std::to_string(layer->getChildrenCount()) + " nodes on the layer");
    }, "once", 0, 0, 2.25f);

    backend.runFor(seconds);
    log("done after " + std::to_string(backend.getFrames()) + " frames");
    // The director is a singleton that outlives this function, so it is emptied while the local
    // backend still exists.
    director.purge();
}

}  // namespace zavro
