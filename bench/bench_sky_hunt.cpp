// One frame of the hunt: the gyroscope camera, the detection ray against the
// full sky of the largest station (station 9, Santa Claus's slot open) and the
// constellations' animators, against the engine's empty frame measured in the
// same run. The "added_us" counter is what the hunt adds to a frame.
#include <benchmark/benchmark.h>

#include "bench/HuntBench.h"
#include "game/sky/SkyStation.h"
#include "game/sky/SkyStationData.h"

namespace {

double gEmptyFrameNs = 0;

using benchsupport::NsPerIteration;
using benchsupport::SharedContent;

void BM_EmptyFrame(benchmark::State& aState) {
    eng::World world(eng::WorldOptions{&SharedContent()});
    world.Frame();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : aState) world.Frame();
    gEmptyFrameNs = NsPerIteration(aState, std::chrono::steady_clock::now() - start);
}

void BM_HuntFrame(benchmark::State& aState) {
    huntbench::HuntWorld hunt("sky");
    eng::World& world = hunt.World();
    world.LoadScene("ARSkydomeScene");
    world.SetActiveScene("ARSkydomeScene");
    game::SkyStation::CreateStationSky("station9", game::SkyStation::StationDataIn(nullptr, world.GetContent()));
    world.Frame();
    const double ns = hunt.SweepFrames(aState);
    aState.counters["frame_us"] = ns / 1000.0;
    if (gEmptyFrameNs > 0) {
        aState.counters["empty_frame_us"] = gEmptyFrameNs / 1000.0;
        aState.counters["added_us"] = (ns - gEmptyFrameNs) / 1000.0;
    }
}

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_HuntFrame);

}  // namespace

BENCHMARK_MAIN();
