// Dispatching one event with one int argument to 10 listeners, against 10
// direct std::function calls with the same argument in the same run.
// Target: the dispatch costs at most 3 times the direct calls.
#include <benchmark/benchmark.h>

#include <array>
#include <functional>

#include "engine/core/World.h"
#include "game/events/EventManager.h"

namespace {

constexpr int LISTENERS = 10;

class Counter : public eng::Component {
public:
    void OnShowReward(int aIndex) { mSum += aIndex; }
    long long mSum = 0;
};

void DirectCalls(benchmark::State& aState) {
    eng::World world;
    std::array<Counter*, LISTENERS> counters{};
    std::array<std::function<void(int)>, LISTENERS> calls;
    for (int i = 0; i < LISTENERS; ++i) {
        counters[i] = world.CreateObject("C")->AddComponent<Counter>();
        calls[i] = [c = counters[i]](int aIndex) { c->OnShowReward(aIndex); };
    }
    int value = 0;
    for (auto _ : aState) {
        ++value;
        for (auto& call : calls) call(value);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters[0]->mSum);
}
BENCHMARK(DirectCalls);

void EventDispatch(benchmark::State& aState) {
    eng::World world;
    auto* events = world.CreateObject("EventManager")->AddComponent<game::EventManager>();
    std::array<Counter*, LISTENERS> counters{};
    for (int i = 0; i < LISTENERS; ++i) {
        counters[i] = world.CreateObject("C")->AddComponent<Counter>();
        events->AddListener(game::EGlobalEvent::ShowReward, counters[i], &Counter::OnShowReward);
    }
    int value = 0;
    for (auto _ : aState) {
        ++value;
        events->Dispatch(game::EGlobalEvent::ShowReward, {value});  // the caller builds the array, as the game does
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters[0]->mSum);
}
BENCHMARK(EventDispatch);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
