#pragma once
// What the action tests share: a running scene driven by a headless
// backend at 1/60 s a frame, the observable state of a node, and Probe, an
// interval action of our own that records what it is told.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace stage {

struct NodeState {
    Vec2 position;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    unsigned char opacity = 255;
    bool visible = true;

    bool operator==(const NodeState&) const = default;

    // Copies with one property changed, for tables of states.
    NodeState at(float x, float y) const {
        NodeState s = *this;
        s.position = {x, y};
        return s;
    }
    NodeState scaled(float x, float y) const {
        NodeState s = *this;
        s.scaleX = x;
        s.scaleY = y;
        return s;
    }
    NodeState turned(float degrees) const {
        NodeState s = *this;
        s.rotation = degrees;
        return s;
    }
    NodeState faded(unsigned char value) const {
        NodeState s = *this;
        s.opacity = value;
        return s;
    }
    NodeState hidden() const {
        NodeState s = *this;
        s.visible = false;
        return s;
    }

    static NodeState of(const Node* node) {
        return {node->getPosition(), node->getScaleX(),   node->getScaleY(),
                node->getRotation(), node->getOpacity(), node->isVisible()};
    }
    void applyTo(Node* node) const {
        node->setPosition(position);
        node->setScale(scaleX, scaleY);
        node->setRotation(rotation);
        node->setOpacity(opacity);
        node->setVisible(visible);
    }
};

inline void PrintTo(const NodeState& s, std::ostream* out) {
    *out << "{pos (" << s.position.x << ", " << s.position.y << ") scale (" << s.scaleX << ", "
         << s.scaleY << ") rot " << s.rotation << " opacity " << int(s.opacity)
         << (s.visible ? " visible}" : " hidden}");
}

inline void expectNear(const NodeState& actual, const NodeState& expected, float tolerance) {
    EXPECT_NEAR(actual.position.x, expected.position.x, tolerance);
    EXPECT_NEAR(actual.position.y, expected.position.y, tolerance);
    EXPECT_NEAR(actual.scaleX, expected.scaleX, tolerance);
    EXPECT_NEAR(actual.scaleY, expected.scaleY, tolerance);
    EXPECT_NEAR(actual.rotation, expected.rotation, tolerance);
    EXPECT_NEAR(actual.opacity, expected.opacity, 1);
    EXPECT_EQ(actual.visible, expected.visible);
}

// Logs "<name> start", "<name> end" (update(1)) and "<name> stop", and keeps
// every progress it receives.
class Probe : public ActionInterval {
public:
    static Probe* create(float duration, std::string name, std::vector<std::string>* log) {
        return createAutoreleased<Probe>(duration, std::move(name), log);
    }
    bool init(float duration, std::string name, std::vector<std::string>* log) {
        name_ = std::move(name);
        log_ = log;
        return initWithDuration(duration);
    }

    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        log_->push_back(name_ + " start");
    }
    void update(float t) override {
        progress.push_back(t);
        if (t == 1) log_->push_back(name_ + " end");
    }
    void stop() override {
        log_->push_back(name_ + " stop");
        ActionInterval::stop();
    }
    Probe* clone() const override { return create(getDuration(), name_, log_); }
    Probe* reverse() const override { return create(getDuration(), name_ + "'", log_); }

    std::vector<float> progress;

private:
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

namespace {
// Rows of the test tables print as their names when a case fails. In the
// unnamed namespace so that the rows, declared in each test's own, find it.
template <class Row>
    requires requires(const Row& row) { row.name; }
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}
}  // namespace

class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = Scene::create();
        Director::getInstance().runWithScene(scene_);
    }
    void TearDown() override { Director::getInstance().purge(); }

    Node* addNode(const NodeState& state = {}) {
        Node* node = Node::create();
        state.applyTo(node);
        scene_->addChild(node);
        return node;
    }
    void runFrames(unsigned long frames) { backend_.runFrames(frames); }

    HeadlessBackend backend_{1.0f / 60};
    Scene* scene_ = nullptr;
    std::vector<std::string> log_;
};

}  // namespace stage
