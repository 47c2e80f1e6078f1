// The game's start: from the content's loading through the title to the main
// menu (five seconds of virtual time), every frame drawn at the window's
// 540x960 on the software target, with the title's music made at once when it
// is asked for (arg 0) or on the worker thread, as the desktop program makes it
// (arg 1). "max_frame_ms" is the longest frame of the start, "first_frame_ms"
// the time from nothing (the content unread) to the first frame drawn; "x_at_once" the longest
// frame against the longest of the run that makes the music at once;
// "peak_rss_mib" the process's peak resident memory over the start (its
// high-water mark reset before each run; Linux only, else not reported).
// BM_FirstHunt plays on from there as a first-time player does, the music on
// the worker: past the tutorial, the scan screen, a station's code held to
// the camera, five seconds of the hunt with its own music; "peak_rss_mib" is
// the peak over all of it, "max_frame_ms" its longest frame. Both run with
// the desktop program's heap setting (eng::GiveLargeBlocksBack). Target for
// both peaks: at most 60 MiB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/GameSession.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/sdl/SoftwareTarget.h"
#include "engine/core/Memory.h"

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr int START_FRAMES = 5 * eng::Time::HEADLESS_FRAME_RATE;
double gAtOnceMaxMs = 0;

double MsSince(std::chrono::steady_clock::time_point aStart) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - aStart).count();
}

// Sets the process's resident high-water mark back to what is resident now; false where it cannot.
bool ResetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

// The process's peak resident memory in MiB (0 when unknown).
double PeakResidentMib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

// The session's frames drawn into an off-screen target of the bench's size, as a window draws them.
std::unique_ptr<eng::SoftwareTarget> DrawOffScreen(benchsupport::GameSession& aSession, std::string& aError) {
    auto target = eng::SoftwareTarget::Create(WIDTH, HEIGHT, aSession.Pictures(), aError);
    if (!target) return nullptr;
    aSession.Renderer().SetTarget(target.get());
    aSession.Renderer().SetImageEffectsSupported(target->SupportsImageEffects());
    return target;
}

void BM_Startup(benchmark::State& aState) {
    const bool onWorker = aState.range(0) == 1;
    double longest = 0, first = 0, median = 0, peakRss = 0;
    for (auto _ : aState) {
        const bool measuresRss = ResetPeakResident();
        const auto begin = std::chrono::steady_clock::now();
        benchsupport::GameSession session("startup", {WIDTH, HEIGHT});
        if (!session.Ok()) return aState.SkipWithError("the game did not start");
        std::string error;
        auto target = DrawOffScreen(session, error);
        if (!target) return aState.SkipWithError(error.c_str());
        // The window's way (on a worker, never waited for) or all at once.
        auto& audio = session.World().Get<eng::AudioEngine>();
        if (onWorker) audio.MakeClipsOnWorker(false);
        else audio.MakeClipsAtOnce();
        session.Start();
        std::vector<double> frames;
        for (int i = 0; i < START_FRAMES; ++i) {
            const auto start = std::chrono::steady_clock::now();
            session.World().Frame();
            frames.push_back(MsSince(start));
            if (i == 0) first = MsSince(begin);
        }
        session.Renderer().SetTarget(nullptr);
        if (session.World().Get<eng::AudioEngine>().PlayingVoices() == 0)
            return aState.SkipWithError("the title's music is not playing at the main menu");
        if (measuresRss) peakRss = std::max(peakRss, PeakResidentMib());
        std::sort(frames.begin(), frames.end());
        longest = frames.back();
        median = frames[frames.size() / 2];
    }
    aState.counters["max_frame_ms"] = longest;
    aState.counters["median_frame_ms"] = median;
    aState.counters["first_frame_ms"] = first;
    if (peakRss > 0) aState.counters["peak_rss_mib"] = peakRss;
    if (!onWorker) gAtOnceMaxMs = longest;
    else if (gAtOnceMaxMs > 0) aState.counters["x_at_once"] = longest / gAtOnceMaxMs;
}

BENCHMARK(BM_Startup)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// A first-time player's way into station 3's hunt, and five seconds of it.
std::vector<std::string> FirstHuntScript() {
    std::ifstream venueFile(std::string(SKYHUNT_SOURCE_CONTENT) + "/venue.json");
    const std::string venue = nlohmann::json::parse(venueFile)["venueAddress"];
    return {"clock 2026-12-20T18:00:00",
            "wait 3", "tap TutoPopup/Panel/BtnNext", "wait 0.2", "tap TutoPopup/Panel/BtnNext", "wait 0.2",
            "tap TutoPopup/Panel/BtnBack", "wait 1", "expect screen ContestFirstAccess", "back", "wait 1",
            "tap MainMenu/Panel/BtnDadIvuvQRCode", "wait 1", "expect screen DadIvuvQRCode",
            "camera qr " + venue + "?station3", "wait 4", "expect screen DadIvuvAR", "camera off", "wait 5"};
}

void BM_FirstHunt(benchmark::State& aState) {
    double longest = 0, peakRss = 0;
    for (auto _ : aState) {
        const bool measuresRss = ResetPeakResident();
        benchsupport::GameSession session("first-hunt", {WIDTH, HEIGHT}, FirstHuntScript());
        if (!session.Ok()) return aState.SkipWithError("the game did not start");
        std::string error;
        auto target = DrawOffScreen(session, error);
        if (!target) return aState.SkipWithError(error.c_str());
        session.World().Get<eng::AudioEngine>().MakeClipsOnWorker(false);
        longest = 0;
        const bool played = session.RunScript(error, 3000, [&longest](double aMs) { longest = std::max(longest, aMs); });
        session.Renderer().SetTarget(nullptr);
        if (!played) return aState.SkipWithError(error.c_str());
        if (measuresRss) peakRss = std::max(peakRss, PeakResidentMib());
    }
    aState.counters["max_frame_ms"] = longest;
    if (peakRss > 0) aState.counters["peak_rss_mib"] = peakRss;
}

BENCHMARK(BM_FirstHunt)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int aArgc, char** aArgv) {
    eng::GiveLargeBlocksBack();
    benchmark::Initialize(&aArgc, aArgv);
    if (benchmark::ReportUnrecognizedArguments(aArgc, aArgv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
