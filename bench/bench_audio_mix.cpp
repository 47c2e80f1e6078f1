// Mixing 32 playing voices with resampling (each at its own pitch, so every
// sample is interpolated) into a 48 kHz stereo block of 512 frames, against
// copying the same number of samples (32 voices x 512 frames) once, same run.
// The mix's share of one core for real-time output is its time per block over
// the block's duration (512 / 48000 s = 10.67 ms). Target: at most 2 %.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceMixer.h"

namespace {

constexpr int VOICES = 32;
constexpr std::size_t BLOCK = 512;

eng::AudioClipPtr LoopClip(int aChannels) {
    std::vector<float> samples(48000 * static_cast<std::size_t>(aChannels));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.1f * std::sin(0.01f * static_cast<float>(i));
    return eng::AudioClip::FromFloat("loop", aChannels, std::move(samples));
}

void CopySameSamples(benchmark::State& aState) {
    const auto clip = LoopClip(1);
    std::vector<std::int16_t> out(BLOCK * VOICES);
    std::size_t at = 0;
    for (auto _ : aState) {
        std::memcpy(out.data(), clip->Data() + at, out.size() * sizeof(std::int16_t));
        at = (at + BLOCK) % (clip->Frames() - out.size());
        benchmark::ClobberMemory();
    }
    aState.SetItemsProcessed(aState.iterations() * static_cast<std::int64_t>(out.size()));
}

void MixVoicesResampled(benchmark::State& aState) {
    const auto mono = LoopClip(1), stereo = LoopClip(2);
    eng::VoiceMixer mixer;
    for (int v = 0; v < VOICES; ++v) {
        eng::VoiceCommand start;
        start.kind = eng::VoiceCommand::Kind::Start;
        start.voice = static_cast<std::uint16_t>(v);
        start.generation = 1;
        start.clip = (v % 4 == 0 ? stereo : mono).get();
        start.loop = true;
        start.pitch = 0.75f + 0.017f * static_cast<float>(v);
        start.gainLeft = 0.5f;
        start.gainRight = 0.3f;
        mixer.Send(start);
    }
    std::vector<float> out(BLOCK * eng::VoiceMixer::CHANNELS);
    for (auto _ : aState) {
        mixer.Render(out.data(), BLOCK);
        benchmark::ClobberMemory();
    }
    aState.SetItemsProcessed(aState.iterations() * static_cast<std::int64_t>(BLOCK * VOICES));
    // Real-time share: seconds of CPU per block over the block's duration.
    aState.counters["core_share"] = benchmark::Counter(
        static_cast<double>(aState.iterations()) * BLOCK / eng::AudioClip::SAMPLE_RATE,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(CopySameSamples);
BENCHMARK(MixVoicesResampled);
BENCHMARK_MAIN();
