#pragma once
// Camera-like pictures of a QR code: the code on a sheet in a scene, turned,
// seen at an angle, blurred, noisy, dim or inverted, on a plain, textured or
// busy background, or shown on a photographed screen. Deterministic from a
// seed: the synthetic camera and the decoder's benchmark corpus use it.
#include <cstdint>

#include "engine/media/Bitmap.h"
#include "engine/media/QrWriter.h"

namespace eng {

enum class QrBackground : std::uint8_t { Plain, Texture, Busy };

struct QrSceneOptions {
    int width = 1280;
    int height = 720;
    float codeSize = 0.5f;      // side of the code with its quiet zone, as a fraction of the shorter side
    float offsetX = 0;          // the code's centre moved by a fraction of the width
    float offsetY = 0;          // and of the height
    float rotation = 0;         // degrees, clockwise
    float perspective = 0;      // 0: seen straight on; 0.3: strongly at an angle
    float blur = 0;             // box blur radius in pixels
    float noise = 0;            // noise strength, in grey levels
    float contrast = 1;         // 1: black on white; lower: grey on grey
    bool inverted = false;      // light modules on a dark ground
    bool screen = false;        // shown on a screen and photographed (glow, pixel grid, moire)
    float glare = 0;            // a photographed phone's glare blob: 0 none, 1 white at its centre
    float moire = 0;            // a photographed phone's moire beat: 0 none, 0.3 strong
    QrBackground background = QrBackground::Texture;
    std::uint32_t seed = 1;
};

// The picture of the code as the options describe.
[[nodiscard]] Bitmap MakeQrScene(const QrMatrix& aCode, const QrSceneOptions& aOptions);

// A phone showing aScreen (a screenshot, upright), photographed: its screen
// codeSize of the picture's height tall, placed, turned and tilted as the
// options say, in a dark bezel, lit brighter than the room, with the moire
// beat of its pixel grid against the camera's, a glare blob, then blur and noise.
[[nodiscard]] Bitmap MakeScreenPhoto(const Bitmap& aScreen, const QrSceneOptions& aOptions);

// A small, fast, deterministic random source (the same numbers on every platform).
class SceneRandom {
public:
    explicit SceneRandom(std::uint64_t aSeed) : mState(aSeed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint32_t Next() {
        mState ^= mState >> 12;
        mState ^= mState << 25;
        mState ^= mState >> 27;
        return static_cast<std::uint32_t>((mState * 0x2545F4914F6CDD1Dull) >> 32);
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
    float Range(float aLow, float aHigh) { return aLow + (aHigh - aLow) * Unit(); }
    int Int(int aLow, int aHigh) { return aLow + static_cast<int>(Next() % static_cast<std::uint32_t>(aHigh - aLow + 1)); }

private:
    std::uint64_t mState;
};

}  // namespace eng
