/*
 * Converts float samples to 16-bit little-endian PCM behind a 44-byte WAV header. Open writes a
 * header for 0 samples to reserve its place, Write appends data and counts samples, and Flush
 * rewrites the header from that count. Close flushes before it lets go of the file, and the
 * destructor calls Close.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace eng {
namespace {

// Shifting gives low byte first on any CPU: 0x12345678 becomes 78 56 34 12.
void PutU32(std::uint8_t* aAt, std::uint32_t aValue) {
    for (int i = 0; i < 4; ++i) aAt[i] = static_cast<std::uint8_t>(aValue >> (8 * i));
}
void PutU16(std::uint8_t* aAt, std::uint16_t aValue) {
    aAt[0] = static_cast<std::uint8_t>(aValue);
    aAt[1] = static_cast<std::uint8_t>(aValue >> 8);
}

}  // namespace

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& aPath, int aSampleRate, int aChannels, std::string& aError) {
    Close();
    mFile = std::fopen(aPath.c_str(), "wb");
    if (!mFile) {
        aError = "cannot write " + aPath + ": " + std::strerror(errno);
        return false;
    }
    mSampleRate = aSampleRate;
    mChannels = aChannels;
    mSamples = 0;
    WriteHeader();
    return true;
}

void WavWriter::WriteHeader() {
    // Sizes above 4 GiB cannot be told in a WAV header; they saturate.
    const std::uint64_t dataBytes = std::min<std::uint64_t>(mSamples * 2, 0xFFFFFFFFull - 36);
    std::uint8_t h[44];
    std::memcpy(h, "RIFF", 4);
    PutU32(h + 4, static_cast<std::uint32_t>(36 + dataBytes));
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, 1);  // PCM
    PutU16(h + 22, static_cast<std::uint16_t>(mChannels));
    PutU32(h + 24, static_cast<std::uint32_t>(mSampleRate));
    // Bytes per second: 48000 Hz stereo gives 48000 * 2 * 2 = 192000.
    PutU32(h + 28, static_cast<std::uint32_t>(mSampleRate * mChannels * 2));
    PutU16(h + 32, static_cast<std::uint16_t>(mChannels * 2));
    PutU16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    PutU32(h + 40, static_cast<std::uint32_t>(dataBytes));
    std::fseek(mFile, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, mFile);
    // Without this, the next Write would land on the samples right after the header.
    std::fseek(mFile, 0, SEEK_END);
}

void WavWriter::Write(const float* aSamples, std::size_t aCount) {
    if (!mFile || aCount == 0) return;
    std::vector<std::uint8_t> bytes(aCount * 2);
    for (std::size_t i = 0; i < aCount; ++i) {
        const float s = std::clamp(aSamples[i], -1.0f, 1.0f);
        const auto v = static_cast<std::int16_t>(std::lround(s * 32767.0f));
        PutU16(bytes.data() + 2 * i, static_cast<std::uint16_t>(v));
    }
    std::fwrite(bytes.data(), 1, bytes.size(), mFile);
    // Counts single samples, not frames: one stereo frame adds 2.
    mSamples += aCount;
}

void WavWriter::Flush() {
    if (!mFile) return;
    WriteHeader();
    std::fflush(mFile);
}

void WavWriter::Close() {
    if (!mFile) return;
    Flush();
    std::fclose(mFile);
    mFile = nullptr;
}

}  // namespace eng
