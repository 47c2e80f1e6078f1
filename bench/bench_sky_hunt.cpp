// One frame of the hunt: the gyroscope camera, the detection ray against the
// full sky of the largest station (station 9, Santa Claus's slot open) and the
// constellations' animators, against the engine's empty frame measured in the
// same run. The "added_us" counter is what the hunt adds to a frame.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <chrono>
#include <filesystem>

#include "engine/world/World.h"
#include "engine/core/Log.h"
#include "engine/device/SimulatedPhone.h"
#include "engine/scene/Content.h"
#include "game/GameModule.h"
#include "game/events/EventManager.h"
#include "game/save/SaveManager.h"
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
    eng::Log::SetStderrEnabled(false);
    const auto dataDir = std::filesystem::temp_directory_path() / "skyhunt-bench-sky";
    eng::WorldOptions options(&SharedContent());
    options.dataDir = dataDir.string();
    eng::World world(options);
    world.GetClock().Set(eng::calendar::FromCivil(2026, 12, 20, 18, 0, 0));
    world.CreateObject("EventManager")->AddComponent<game::EventManager>();
    eng::SceneObject* saveObject = world.CreateObject("SaveManager");
    saveObject->SetActive(false);
    saveObject->AddComponent<game::SaveManager>()->m_UseEncryption = false;
    saveObject->SetActive(true);
    world.LoadScene("ARSkydomeScene");
    world.SetActiveScene("ARSkydomeScene");
    game::SkyStation::CreateStationSky("station9", [](game::EStation aStation) {
        return SharedContent().Data<game::SkyStationData>("data/stations/" + std::string(game::ToString(aStation)));
    });
    world.Frame();
    // The camera sweeps the sky slowly, so the ray meets figures and empty sky in turn.
    eng::SimulatedPhone& phone = world.GetSimulatedPhone();
    phone.LookAt(35, 0, 0);
    float bearing = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : aState) {
        bearing += 0.5f;
        phone.LookAt(35, bearing, 0);
        world.Frame();
    }
    const double ns = NsPerIteration(aState, std::chrono::steady_clock::now() - start);
    aState.counters["frame_us"] = ns / 1000.0;
    if (gEmptyFrameNs > 0) {
        aState.counters["empty_frame_us"] = gEmptyFrameNs / 1000.0;
        aState.counters["added_us"] = (ns - gEmptyFrameNs) / 1000.0;
    }
    world.Quit();
    std::filesystem::remove_all(dataDir);
}

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_HuntFrame);

}  // namespace

BENCHMARK_MAIN();
