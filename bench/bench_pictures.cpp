// What a picture dropped from the renderer's budget costs when it is drawn
// again: making one of the game's pictures from its maker (the largest
// kinds), and every picture of the game once, against copying the same
// number of pixels in the same run ("x_copy" is the ratio).
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/media/PictureLibrary.h"
#include "game/art/Pictures.h"

namespace {

using benchsupport::SharedContent;

eng::PictureLibrary& Library() {
    static eng::PictureLibrary library = [] {
        eng::PictureLibrary l;
        game::art::RegisterPictures(l, SharedContent());
        return l;
    }();
    return library;
}

// Copying a picture's pixels once: what keeping it in memory would cost instead.
double CopyNs(std::size_t aBytes) {
    std::vector<unsigned char> from(aBytes, 7), to(aBytes);
    const auto start = std::chrono::steady_clock::now();
    constexpr int ROUNDS = 20;
    for (int i = 0; i < ROUNDS; ++i) {
        std::memcpy(to.data(), from.data(), aBytes);
        benchmark::DoNotOptimize(to.data());
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / ROUNDS;
}

void MakePictures(benchmark::State& aState, const std::vector<std::string>& aNames) {
    eng::PictureLibrary& library = Library();
    std::size_t bytes = 0;
    for (const std::string& name : aNames) {
        const eng::Picture* picture = library.Find(name);
        if (!picture) return aState.SkipWithError(("no picture " + name).c_str());
        bytes += picture->image.pixels.size();
    }
    std::chrono::steady_clock::duration total{};
    for (auto _ : aState) {
        for (const std::string& name : aNames) library.Release(name);
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& name : aNames) benchmark::DoNotOptimize(library.Find(name));
        total += std::chrono::steady_clock::now() - start;
    }
    const double ns = benchsupport::NsPerIteration(aState, total);
    aState.counters["pictures"] = static_cast<double>(aNames.size());
    aState.counters["MiB"] = static_cast<double>(bytes) / (1 << 20);
    aState.counters["x_copy"] = ns / CopyNs(bytes);
}

void BM_MakeSnowflake(benchmark::State& aState) { MakePictures(aState, {"data/figures/Wolf#snowflake"}); }
void BM_MakeBackground(benchmark::State& aState) { MakePictures(aState, {"ui/background"}); }
void BM_MakeCollectionBoxes(benchmark::State& aState) {
    std::vector<std::string> names;
    for (const std::string& name : Library().Names())
        if (name.find("#found") != std::string::npos) names.push_back(name);
    MakePictures(aState, names);
}
void BM_MakeEveryPicture(benchmark::State& aState) { MakePictures(aState, Library().Names()); }

}  // namespace

BENCHMARK(BM_MakeSnowflake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeBackground)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeCollectionBoxes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeEveryPicture)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
