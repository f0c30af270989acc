// One director frame over a running scene of many nodes, each moving back
// and forth for ever and ticking a per-frame timer: the cost of the
// scheduler and the action manager together.
#include <benchmark/benchmark.h>

#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace stage {
namespace {

void BM_DirectorFrameWithRunningActions(benchmark::State& state) {
    Director& director = Director::getInstance();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    long ticks = 0;
    for (long i = 0; i < state.range(0); ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        // Unequal durations, so the loops do not all turn on the same frame.
        MoveBy* move = MoveBy::create(0.5f + (i % 7) * 0.1f, {10, 0});
        node->runAction(RepeatForever::create(Sequence::create({move, move->reverse()})));
        node->scheduleCallback([&ticks](float) { ++ticks; }, "tick", 0);
    }
    // The first frame drains the set-up's autoreleased objects.
    director.mainLoop(1.0f / 60);
    for (auto _ : state) director.mainLoop(1.0f / 60);
    benchmark::DoNotOptimize(ticks);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    director.purge();
}

BENCHMARK(BM_DirectorFrameWithRunningActions)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stage

BENCHMARK_MAIN();
