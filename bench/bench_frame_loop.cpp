// Frame loop overhead: 1,000 components with an empty update in a headless
// world, against a plain loop of virtual calls over the same components.
// The "ratio" counter of the world case is its cost per frame over the
// baseline's, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/world/World.h"

namespace {

constexpr int COMPONENTS = 1000;

struct Empty : eng::Component {
    void OnUpdate() override { benchmark::ClobberMemory(); }
};

struct Fixture {
    eng::World world;
    std::vector<eng::Component*> components;
    Fixture() {
        for (int i = 0; i < COMPONENTS / 10; ++i) {
            eng::SceneObject* object = world.CreateObject("O");
            for (int j = 0; j < 10; ++j) components.push_back(object->AddComponent<Empty>());
        }
        world.Frame();  // everything started
    }
};

double gBaselineNs = 0;

double NsPerIteration(benchmark::State& aState, std::chrono::steady_clock::duration aTotal) {
    return std::chrono::duration<double, std::nano>(aTotal).count() / static_cast<double>(aState.iterations());
}

void BM_PlainVirtualCalls(benchmark::State& aState) {
    Fixture fixture;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : aState)
        for (eng::Component* c : fixture.components) c->OnUpdate();
    gBaselineNs = NsPerIteration(aState, std::chrono::steady_clock::now() - start);
    aState.counters["ns_per_component"] = gBaselineNs / COMPONENTS;
}

void BM_WorldFrame(benchmark::State& aState) {
    Fixture fixture;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : aState) fixture.world.Frame();
    const double ns = NsPerIteration(aState, std::chrono::steady_clock::now() - start);
    aState.counters["ns_per_component"] = ns / COMPONENTS;
    if (gBaselineNs > 0) aState.counters["ratio"] = ns / gBaselineNs;
}

BENCHMARK(BM_PlainVirtualCalls);
BENCHMARK(BM_WorldFrame);

}  // namespace

BENCHMARK_MAIN();
