#pragma once
// Reads the 16-bit PCM WAV files the headless audio output writes, and
// measures them: level in decibels over a stretch of time, and the frequency
// of a steady tone from its zero crossings.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

struct Wav {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved

    [[nodiscard]] std::size_t Frames() const { return channels ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    [[nodiscard]] float At(std::size_t aFrame, int aChannel) const {
        return samples[aFrame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(aChannel)];
    }

    // RMS level in dBFS of one channel between two times in seconds.
    [[nodiscard]] double RmsDb(double aFrom, double aTo, int aChannel = 0) const {
        const auto a = static_cast<std::size_t>(aFrom * sampleRate), b = static_cast<std::size_t>(aTo * sampleRate);
        double sum = 0;
        for (std::size_t i = a; i < b && i < Frames(); ++i) sum += static_cast<double>(At(i, aChannel)) * At(i, aChannel);
        return 10.0 * std::log10(sum / static_cast<double>(b - a) + 1e-30);
    }

    // The frequency of a steady tone between two times, from rising zero crossings.
    [[nodiscard]] double Frequency(double aFrom, double aTo, int aChannel = 0) const {
        const auto a = static_cast<std::size_t>(aFrom * sampleRate), b = static_cast<std::size_t>(aTo * sampleRate);
        double first = -1, last = -1;
        int crossings = 0;
        for (std::size_t i = a + 1; i < b && i < Frames(); ++i) {
            const float p = At(i - 1, aChannel), q = At(i, aChannel);
            if (p < 0 && q >= 0) {
                const double at = static_cast<double>(i - 1) + p / (p - q);  // between the two samples
                if (first < 0) first = at;
                last = at;
                ++crossings;
            }
        }
        return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
    }
};

// The file as written by the game; empty (channels 0) when it is not a 16-bit PCM WAV.
inline Wav ReadWav(const std::string& aPath) {
    Wav wav;
    std::ifstream in(aPath, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(bytes[at] | bytes[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (bytes.size() < 44 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" || u16(20) != 1 || u16(34) != 16)
        return wav;
    wav.channels = static_cast<int>(u16(22));
    wav.sampleRate = static_cast<int>(u32(24));
    const std::size_t dataBytes = std::min<std::size_t>(u32(40), bytes.size() - 44);
    for (std::size_t i = 44; i + 1 < 44 + dataBytes; i += 2)
        wav.samples.push_back(static_cast<float>(static_cast<std::int16_t>(u16(i))) / 32767.0f);
    return wav;
}

}  // namespace testing_support
