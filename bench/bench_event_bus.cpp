// Dispatching one event with one int argument to 10 listeners, against 10
// direct std::function calls with the same argument in the same run.
// Target: the dispatch costs at most 3 times the direct calls.
//
// Two listener forms: the method bound at compile time (called directly, one
// indirect call a listener like std::function) and a method pointer given at
// run time (two indirect calls a listener).
#include <benchmark/benchmark.h>

#include <array>
#include <functional>

#include "engine/world/World.h"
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

template <bool BOUND>
void Dispatch(benchmark::State& aState) {
    eng::World world;
    auto* events = world.CreateObject("EventManager")->AddComponent<game::EventManager>();
    std::array<Counter*, LISTENERS> counters{};
    for (int i = 0; i < LISTENERS; ++i) {
        counters[i] = world.CreateObject("C")->AddComponent<Counter>();
        if constexpr (BOUND)
            events->AddListener<&Counter::OnShowReward>(game::EGlobalEvent::ShowReward, counters[i]);
        else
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

void EventDispatch(benchmark::State& aState) { Dispatch<true>(aState); }
BENCHMARK(EventDispatch);

void EventDispatchRuntimeMethod(benchmark::State& aState) { Dispatch<false>(aState); }
BENCHMARK(EventDispatchRuntimeMethod);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
