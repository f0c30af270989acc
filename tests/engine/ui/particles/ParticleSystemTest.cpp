/*
 * Steps particle systems frame by frame and checks their emission, motion, look, drawing and
 * removal. Most tests build a ParticleConfig, turn it into a system and call update directly with
 * a fixed step, then read the particles back or visit the system with a renderer that records its
 * images. The auto-remove test instead runs a scene through the Director and the headless backend.
 * Expected values come from hand calculation, so they depend on the step length and on a particle
 * not moving in the frame of its birth.
 */
#include "engine/ui/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/random/Random.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/PictureCache.h"
#include "support/TempAssetRoot.h"

namespace stage {
namespace {

using zavro::test::TempAssetRoot;

// Sixty steps make one second, which is how the frame counts below translate into time.
constexpr float kDt = 1.0f / 60;

// Keeps what a system draws in a list that grows until the test clears it. Fills and clips are
// dropped, as no test here looks at them.
struct RecordingRenderer : Renderer {
    struct Image {
        Vec2 centre;  // world
        Size size;
        Color4B tint;
        BlendMode blend;
    };
    void fillRect(const AffineTransform&, const Size&, const Color4B&) override {}
    void drawImage(const std::shared_ptr<const PicturePixels>& image, const ImageRegion&,
                   const AffineTransform& toWorld, const Size& size, const Color4B& tint, BlendMode blend) override {
        // The middle of the image is carried through the transform, so the recorded centre does
        // not depend on which corner the drawing starts from. Calls without a picture are left
        // out, so an empty list means that nothing visible was drawn.
        if (image) images.push_back({toWorld.apply({size.width / 2, size.height / 2}), size, tint, blend});
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    std::vector<Image> images;
};

// A gravity emitter without any spread: particles fly straight at `speed`.
ParticleConfig steady(int maxParticles, float life, float duration = -1) {
    // The emission rate follows from the first two values, maxParticles / life: 10 particles
    // living 2 s give 5 a second. A duration of -1 means no end.
    ParticleConfig c;
    c.maxParticles = maxParticles;
    c.life = life;
    c.duration = duration;
    c.startSize = 8;
    return c;
}

// One particle at a time, born on the first frame.
ParticleSystem* single(const ParticleConfig& config) {
    ParticleConfig c = config;
    c.maxParticles = 1;
    ParticleSystem* system = ParticleSystem::create(c);
    // At 60 a second and 1/60 s a step, one particle is due on the first step, and the limit of 1
    // holds back others while it lives. After n steps it has therefore moved n - 1 times, which is
    // why the tests run 31 or 61 frames for half a second or a second of motion.
    system->setEmissionRate(60);
    return system;
}

void run(ParticleSystem* system, int frames) {
    for (int i = 0; i < frames; ++i) system->update(kDt);
}

class ParticleSystemTest : public ::testing::Test {
protected:
    ~ParticleSystemTest() override { Director::getInstance().purge(); }
    TempAssetRoot assets;
};

TEST_F(ParticleSystemTest, ReadsItsPlistAndFindsTheTextureBesideIt) {
    assets.write("fx/smoke/1.plist",
                 "<plist><dict><key>maxParticles</key><integer>30</integer>"
                 "<key>particleLifespan</key><real>1.5</real>"
                 "<key>sourcePositionx</key><real>12</real><key>sourcePositiony</key><real>34</real>"
                 "<key>textureFileName</key><string>puff.png</string></dict></plist>");
    ParticleSystem* system = ParticleSystem::create("fx/smoke/1.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 30);
    // 30 particles / 1.5 s of life.
    EXPECT_EQ(system->getEmissionRate(), 20);
    EXPECT_EQ(system->getPosition(), Vec2(12, 34));
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getTextureFile(), "puff.png");  // not beside it: from the root

    // Written only after the first system was created, so the same plist finds its texture in two
    // different places.
    assets.writePng("fx/smoke/puff.png", 4, 4);
    EXPECT_EQ(ParticleSystem::create("fx/smoke/1.plist")->getTextureFile(), "fx/smoke/puff.png");
}

TEST_F(ParticleSystemTest, GarbageGivesASystemThatEmitsNothing) {
    assets.write("empty.plist", "");
    assets.write("text.plist", "smoke, lots of it");
    assets.write("cut.plist", "<plist><dict><key>maxParticles</key><real>30");
    assets.write("lifeless.plist",
                 "<plist><dict><key>maxParticles</key><real>30</real>"
                 "<key>particleLifespan</key><real>-2</real></dict></plist>");
    // The inputs fail at different points: no file, no content, no markup, a value cut off in the
    // middle, and a well-formed plist whose negative life leaves nothing to emit. Each must still
    // give a usable object, never null.
    for (const char* name : {"absent.plist", "empty.plist", "text.plist", "cut.plist", "lifeless.plist", ""}) {
        SCOPED_TRACE(name);
        ParticleSystem* system = ParticleSystem::create(name);
        ASSERT_NE(system, nullptr);
        EXPECT_FALSE(system->isActive());
        run(system, 120);
        EXPECT_EQ(system->getParticleCount(), 0u);
        RecordingRenderer renderer;
        system->visit(renderer);
        EXPECT_TRUE(renderer.images.empty());
    }
}

TEST_F(ParticleSystemTest, EmitsMaxParticlesOverALifeAndNoMore) {
    ParticleSystem* system = ParticleSystem::create(steady(10, 2));
    EXPECT_EQ(system->getEmissionRate(), 5);
    // The rate of 5 a second fills the system after 2 s. From then on births replace deaths, so
    // the count stays at 10.
    const std::size_t expected[] = {5, 10, 10, 10};  // after each second
    for (std::size_t count : expected) {
        run(system, 60);
        EXPECT_EQ(system->getParticleCount(), count);
    }
    // Full: a dying particle's place is taken at the steady rate, not in a burst.
    system->resetSystem();
    EXPECT_EQ(system->getParticleCount(), 0u);
    // 12 steps are 0.2 s, and 5 a second times 0.2 s is one particle. Emission left over from
    // before the reset would give more.
    run(system, 12);
    EXPECT_EQ(system->getParticleCount(), 1u);
}

TEST_F(ParticleSystemTest, AFiniteDurationStopsEmittingAndTheParticlesLiveOut) {
    // The rate is 10 / 1 s, so half a second of emission yields 5 particles, the last one born at
    // 0.5 s.
    ParticleSystem* system = ParticleSystem::create(steady(10, 1, 0.5f));
    run(system, 30);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 5u);
    run(system, 30);
    EXPECT_EQ(system->getParticleCount(), 5u);  // the first is born at 0.1 s, dies at 1.1 s
    // Brings the clock to 100 steps, about 1.67 s, past the death of the last particle at 1.5 s.
    run(system, 40);
    EXPECT_EQ(system->getParticleCount(), 0u);

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    run(system, 6);
    EXPECT_EQ(system->getParticleCount(), 1u);
    system->stopSystem();
    // The one particle was born 0.1 s after the reset and dies at 1.1 s; 76 steps in all reach
    // about 1.27 s. Stopping ends the births but lets it live out.
    run(system, 70);
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, MinusOneRunsForEver) {
    ParticleSystem* system = ParticleSystem::create(steady(10, 1));
    run(system, 60 * 100);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 10u);
}

TEST_F(ParticleSystemTest, AFinishedSystemRemovesItselfWhenAskedTo) {
    HeadlessBackend backend(kDt);
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    ParticleSystem* removed = ParticleSystem::create(steady(10, 0.5f, 0.2f));
    removed->setAutoRemoveOnFinish(true);
    ParticleSystem* kept = ParticleSystem::create(steady(10, 0.5f, 0.2f));
    ParticleSystem* garbage = ParticleSystem::create("absent.plist");
    garbage->setAutoRemoveOnFinish(true);
    scene->addChild(removed);
    scene->addChild(kept);
    scene->addChild(garbage);
    backend.runFrames(1);
    EXPECT_EQ(scene->getChildrenCount(), 2u);  // nothing to emit: finished at once
    // About 0.52 s have passed. Emission ended at 0.2 s, but particles born late live until about
    // 0.7 s, so the system is not finished and must stay.
    backend.runFor(0.5);
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    // Now at about 0.82 s both systems have run dry, and only the one that asked for removal is
    // gone.
    backend.runFor(0.3);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0], kept);
    EXPECT_EQ(kept->getParticleCount(), 0u);
}

std::vector<float> trace(long seed) {
    // The generator is shared, so it has to be seeded before the system draws from it. The
    // variances below are what make the result depend on those draws.
    Random::seed(seed);
    ParticleConfig c = steady(20, 1);
    c.angleVar = 180;
    c.speed = 50;
    c.speedVar = 20;
    c.lifeVar = 0.5f;
    c.startColorVar = {0.5f, 0.5f, 0.5f, 0};
    c.sourcePositionVar = {10, 10};
    ParticleSystem* system = single(c);
    run(system, 90);
    std::vector<float> values;
    for (const Particle& p : system->getParticles()) {
        values.insert(values.end(), {p.position.x, p.position.y, p.color.r, p.timeToLive});
    }
    return values;
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    std::vector<float> first = trace(42);
    EXPECT_FALSE(first.empty());
    // The second call seeds again after the first has used the generator, so equal results mean
    // that nothing carries over between runs.
    EXPECT_EQ(trace(42), first);
    // Guards the check above, which would also pass if the random numbers never reached the
    // particles.
    EXPECT_NE(trace(43), first);
}

TEST_F(ParticleSystemTest, GravityEmittersShootAndFall) {
    ParticleConfig c = steady(1, 10);
    c.speed = 100;
    c.angle = 0;
    c.gravity = {0, -10};
    ParticleSystem* system = single(c);
    run(system, 1);  // born, not yet moved
    ASSERT_EQ(system->getParticleCount(), 1u);
    EXPECT_EQ(system->getParticles()[0].position, Vec2(0, 0));
    run(system, 60);
    const Particle& p = system->getParticles()[0];
    EXPECT_NEAR(p.position.x, 100, 1e-2);
    // With 60 steps the sum comes to -5.083 or -4.917, depending on whether speed or position is
    // updated first. The tolerance of 0.1 accepts both.
    EXPECT_NEAR(p.position.y, -5, 0.1);  // half of g t^2, give or take the steps
    EXPECT_NEAR(p.velocity.y, -10, 1e-3);

    // Radial acceleration pushes away from the source, tangential turns
    // counter-clockwise around it.
    c.gravity = {};
    // A little speed is needed to leave the source, since at the source itself there is no outward
    // direction.
    c.speed = 1;
    c.radialAccel = 100;
    ParticleSystem* radial = single(c);
    run(radial, 31);
    // 30 moves are 0.5 s: half of 100 x 0.25 gives 12.5, plus 0.5 from the starting speed, roughly
    // 13.
    EXPECT_GT(radial->getParticles()[0].position.x, 10);
    EXPECT_NEAR(radial->getParticles()[0].position.y, 0, 1e-3);
    c.radialAccel = 0;
    c.tangentialAccel = 100;
    c.speed = 100;
    ParticleSystem* tangential = single(c);
    run(tangential, 11);
    // Ten moves are 1/6 s, and half of 100 / 36 is about 1.4 upwards, well above the bound. To the
    // right of the source, counter-clockwise means up.
    EXPECT_GT(tangential->getParticles()[0].position.y, 0.5);
}

TEST_F(ParticleSystemTest, RadiusEmittersCircleTheSource) {
    ParticleConfig c = steady(1, 2);
    c.emitterType = EmitterType::Radius;
    c.startRadius = 50;
    c.rotatePerSecond = 90;
    ParticleSystem* circling = single(c);
    run(circling, 1);
    EXPECT_NEAR(circling->getParticles()[0].position.x, 50, 1e-3);
    run(circling, 60);
    const Particle& p = circling->getParticles()[0];
    // 90 degrees a second for one second is a quarter turn, from (50, 0) to (0, 50). The radius
    // holds because no end radius was set.
    EXPECT_NEAR(p.position.x, 0, 1e-2);
    EXPECT_NEAR(p.position.y, 50, 1e-2);

    c.endRadius = 0;  // spirals in over its life
    ParticleSystem* spiral = single(c);
    run(spiral, 61);
    // Halfway through a life of 2 s the radius has shrunk from 50 to 25. The length is compared
    // because the particle also turns meanwhile.
    EXPECT_NEAR(spiral->getParticles()[0].position.length(), 25, 1e-2);
}

TEST_F(ParticleSystemTest, ParticlesChangeTheirLookOverTheirLife) {
    ParticleConfig c = steady(1, 2);
    c.startSize = 10;
    c.endSize = 30;
    c.startColor = {1, 0, 0, 1};
    c.endColor = {0, 0, 1, 0};
    c.startSpin = 0;
    c.endSpin = 90;
    ParticleSystem* system = single(c);
    // 60 moves are 1 s of a 2 s life, so every value below lies midway between its start and its
    // end.
    run(system, 61);
    const Particle& p = system->getParticles()[0];
    EXPECT_NEAR(p.size, 20, 1e-3);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-4);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-4);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4);
    EXPECT_NEAR(p.rotation, 45, 1e-3);
}

TEST_F(ParticleSystemTest, DrawsEachParticleAsItsTexture) {
    assets.writePng("spark.png", 4, 4);
    ParticleConfig c = steady(1, 10);
    c.startSize = 16;
    // Equal start and end colours keep the tint constant, whatever the particle's age.
    c.startColor = c.endColor = {1, 0.5f, 0, 1};
    c.speed = 60;
    c.angle = 90;
    ParticleSystem* system = single(c);
    system->setPosition(100, 200);
    system->setOpacity(128);
    run(system, 20);  // born on the first frame, then moved 19 times

    RecordingRenderer renderer;
    system->visit(renderer);
    EXPECT_TRUE(renderer.images.empty());  // no texture
    system->setTextureFile("spark.png");
    system->visit(renderer);
    ASSERT_EQ(renderer.images.size(), 1u);
    const RecordingRenderer::Image& image = renderer.images[0];
    EXPECT_EQ(image.size, Size(16, 16));
    EXPECT_NEAR(image.centre.x, 100, 1e-3);
    // 60 units a second are 1 unit a step, and 19 moves upwards from 200 end at 219.
    EXPECT_NEAR(image.centre.y, 219, 1e-3);
    // The green of 0.5 becomes 128 of 255, and the system's opacity of 128 scales the particle's
    // full alpha.
    EXPECT_EQ(image.tint, (Color4B{255, 128, 0, 128}));
    EXPECT_EQ(image.blend, BlendMode::Normal);

    c.blendDestination = kBlendOne;
    ParticleSystem* additive = single(c);
    additive->setTextureFile("spark.png");
    run(additive, 20);
    renderer.images.clear();
    additive->visit(renderer);
    ASSERT_EQ(renderer.images.size(), 1u);
    EXPECT_EQ(renderer.images[0].blend, BlendMode::Additive);

    additive->setTextureFile("missing.png");
    renderer.images.clear();
    additive->visit(renderer);
    EXPECT_TRUE(renderer.images.empty());
    // The failed lookup draws nothing, but the cache remembers the name.
    EXPECT_EQ(PictureCache::getInstance().missingPictures(), std::vector<std::string>{"missing.png"});
}

TEST_F(ParticleSystemTest, ThePositionTypeDecidesWhetherParticlesFollowTheSystem) {
    assets.writePng("spark.png", 4, 4);
    struct Case {
        ParticlePositionType type;
        Vec2 centre;  // after the system and its parent moved by 50 each
    };
    // The particle is born at 50 + 50 = 100 in the world. Free stays there, Relative follows only
    // the parent's 50, and Grouped follows both moves.
    const Case cases[] = {
        {ParticlePositionType::Free, {100, 0}},
        {ParticlePositionType::Relative, {150, 0}},
        {ParticlePositionType::Grouped, {200, 0}},
    };
    for (const Case& c : cases) {
        // No scene holds the parent here, so the test has to own it.
        RefPtr<Node> parent(Node::create());
        parent->setPosition(50, 0);
        ParticleSystem* system = single(steady(1, 10));
        system->setTextureFile("spark.png");
        system->setPositionType(c.type);
        system->setPosition(50, 0);
        parent->addChild(system);
        // One step, so the particle exists before the two nodes move and has no motion of its own
        // to disturb the comparison.
        run(system, 1);
        system->setPosition(100, 0);
        parent->setPosition(100, 0);
        RecordingRenderer renderer;
        system->visit(renderer);
        ASSERT_EQ(renderer.images.size(), 1u);
        EXPECT_EQ(renderer.images[0].centre, c.centre);
    }
}

}  // namespace
}  // namespace stage
