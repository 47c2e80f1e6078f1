#pragma once
// Writes 16-bit PCM stereo WAV files as audio arrives; the header's sizes are
// set when the file is closed (and each time it is flushed), so a file cut
// short by a crash still plays up to its last flush.
#include <cstdint>
#include <cstdio>
#include <string>

namespace eng {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates (or replaces) the file; false with errno's text in aError.
    bool Open(const std::string& aPath, int aSampleRate, int aChannels, std::string& aError);
    // Appends interleaved float samples in [-1, 1] (rounded to 16 bits).
    void Write(const float* aSamples, std::size_t aCount);
    // Rewrites the header's sizes and flushes.
    void Flush();
    void Close();
    [[nodiscard]] bool IsOpen() const { return mFile != nullptr; }
    [[nodiscard]] std::uint64_t SamplesWritten() const { return mSamples; }

private:
    void WriteHeader();
    std::FILE* mFile = nullptr;
    int mSampleRate = 48000;
    int mChannels = 2;
    std::uint64_t mSamples = 0;
};

}  // namespace eng
