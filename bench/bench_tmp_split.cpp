/*
 * Times three things apart: building event arguments, dispatching ready-made ones to ten
 * listeners, and dispatching them to none.
 */
#include <benchmark/benchmark.h>
#include "engine/core/World.h"
#include "game/events/EventManager.h"
class Counter : public eng::Component { public: void On(int a) { s += a; } long long s = 0; };
// v changes on each pass, so the arguments are built from a new value every time.
static void Build(benchmark::State& st) { int v=0; for (auto _ : st) { ++v; game::EventArgs a{v}; benchmark::DoNotOptimize(a); } }
BENCHMARK(Build);
static void Prebuilt(benchmark::State& st) {
  // World and listeners are set up before the loop, so only Dispatch is timed.
  eng::World w; auto* ev = w.CreateObject("E")->AddComponent<game::EventManager>();
  for (int i=0;i<10;++i) ev->AddListener(game::EGlobalEvent::ShowReward, w.CreateObject("C")->AddComponent<Counter>(), &Counter::On);
  game::EventArgs a{1};
  for (auto _ : st) { ev->Dispatch(game::EGlobalEvent::ShowReward, a); benchmark::ClobberMemory(); } }
BENCHMARK(Prebuilt);
static void Zero(benchmark::State& st) {
  eng::World w; auto* ev = w.CreateObject("E")->AddComponent<game::EventManager>();
  game::EventArgs a{1};
  for (auto _ : st) { ev->Dispatch(game::EGlobalEvent::ShowReward, a); benchmark::ClobberMemory(); } }
BENCHMARK(Zero);
BENCHMARK_MAIN();
