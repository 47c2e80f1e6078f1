// One frame of station 9's full sky with the hunt's HUD layout drawn at
// 1080x1920 on the off-screen software target, against filling the same
// picture once with one colour in the same run. "x_fill" is the ratio.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/media/PictureFile.h"
#include "engine/backend/sdl/SoftwareTarget.h"
#include "engine/core/Log.h"
#include "engine/device/SimulatedPhone.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Content.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/World.h"
#include "game/GameModule.h"
#include "game/events/EventManager.h"
#include "tests/support/StationSky.h"

namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;
double gFillNs = 0;

// The process's processor time: a busy machine slows the wall clock of both runs unevenly.
double CpuNs() { return static_cast<double>(std::clock()) * 1e9 / CLOCKS_PER_SEC; }

using benchsupport::SharedContent;

void BM_Fill(benchmark::State& aState) {
    eng::PictureLibrary pictures;
    std::string error;
    auto target = eng::SoftwareTarget::Create(WIDTH, HEIGHT, pictures, error);
    if (!target) return aState.SkipWithError(error.c_str());
    const double start = CpuNs();
    float shade = 0;
    for (auto _ : aState) {
        target->Fill(0.1f, 0.1f, shade);
        shade = shade > 0.5f ? 0 : shade + 0.01f;
    }
    gFillNs = (CpuNs() - start) / static_cast<double>(aState.iterations());
}

void BM_SkyWithHudFrame(benchmark::State& aState) {
    eng::Log::SetStderrEnabled(false);
    eng::WorldOptions options(&SharedContent());
    options.dataDir = (std::filesystem::temp_directory_path() / "skyhunt-bench-render").string();
    eng::World world(options);
    world.GetClock().Set(eng::calendar::FromCivil(2026, 12, 20, 18, 0, 0));  // Santa Claus's slot is open
    auto& renderer = world.Add<eng::Renderer>({eng::FramePhase::Render}, world);
    renderer.Pictures().SetFileLoader(&eng::LoadPicture);
    world.GetUi().SetScreenSize({WIDTH, HEIGHT});
    world.CreateObject("EventManager")->AddComponent<game::EventManager>();
    testsupport::OpenStationSky(world);
    eng::Content* content = world.GetContent();
    // The hunt's screen and its HUD, as laid out; with 1, also the HUD's
    // collection menu, which opens when the player looks down.
    std::vector<const char*> screens{"templates/Screens/DadIvuvAR"};
    if (aState.range(0) == 1) screens.push_back("templates/Screens/HUDCollectionMenu");
    for (const char* screen : screens)
        if (const eng::Template* t = content->FindTemplate(screen)) world.Instantiate(*t);
    world.GetSimulatedPhone().LookAt(30, 0, 0);  // towards the aurora and several figures
    for (int i = 0; i < 10; ++i) world.Frame();
    std::string error;
    auto target = eng::SoftwareTarget::Create(WIDTH, HEIGHT, renderer.Pictures(), error);
    if (!target) return aState.SkipWithError(error.c_str());
    const double start = CpuNs();
    std::size_t commands = 0;
    for (auto _ : aState) {
        const eng::DrawList frame = renderer.BuildFrame({WIDTH, HEIGHT});
        target->Draw(frame);
        commands = frame.commands.size();
    }
    const double ns = (CpuNs() - start) / static_cast<double>(aState.iterations());
    aState.counters["commands"] = static_cast<double>(commands);
    if (gFillNs > 0) aState.counters["x_fill"] = ns / gFillNs;
}

BENCHMARK(BM_Fill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkyWithHudFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
