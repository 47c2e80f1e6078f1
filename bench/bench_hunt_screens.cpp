// The hunt screens' cost: a hunt frame over station 9's sky with the AR hunt
// screen and its HUD shown (messages, banner and counters live), against the
// bare hunt frame of the same sky measured in the same run. "added_us" is
// what the screens add to a frame (logic only, headless).
#include <benchmark/benchmark.h>

#include "bench/HuntBench.h"
#include "engine/scene/Template.h"
#include "game/screens/ScreenManager.h"
#include "game/sky/SkyStation.h"

namespace {

double gBareFrameNs = 0;

void BM_BareHuntFrame(benchmark::State& aState) {
    huntbench::HuntWorld hunt("bare-hunt");
    eng::World& world = hunt.World();
    world.LoadScene("ARSkydomeScene");
    world.SetActiveScene("ARSkydomeScene");
    game::SkyStation::CreateStationSky("station9", game::SkyStation::StationDataIn(nullptr, world.GetContent()));
    world.Frame();
    gBareFrameNs = hunt.SweepFrames(aState);
    aState.counters["frame_us"] = gBareFrameNs / 1000.0;
}

void BM_HuntScreensFrame(benchmark::State& aState) {
    huntbench::HuntWorld hunt("hunt-screens");
    eng::World& world = hunt.World();
    const eng::Template* managerTemplate = huntbench::SharedContent().FindTemplate("templates/managers/ScreenManager");
    auto* manager = world.Instantiate(*managerTemplate)->GetComponent<game::ScreenManager>();
    manager->ShowWithParameter(game::EScreen::DadIvuvAR, std::string("station9"), game::EScreenHistory::Register);
    for (int i = 0; i < 30 && !world.FindObjectOfType<game::SkyStation>(); ++i) world.Frame();
    if (!world.FindObjectOfType<game::SkyStation>()) {
        aState.SkipWithError("the hunt screen made no sky");
        return;
    }
    const double ns = hunt.SweepFrames(aState);
    aState.counters["frame_us"] = ns / 1000.0;
    if (gBareFrameNs > 0) {
        aState.counters["bare_frame_us"] = gBareFrameNs / 1000.0;
        aState.counters["added_us"] = (ns - gBareFrameNs) / 1000.0;
    }
}

BENCHMARK(BM_BareHuntFrame);
BENCHMARK(BM_HuntScreensFrame);

}  // namespace

BENCHMARK_MAIN();
