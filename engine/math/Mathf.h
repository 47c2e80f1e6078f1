#pragma once
// Scalar helpers shared by the engine and the game. Angles are in degrees at
// every interface; these helpers follow that.
#include <algorithm>
#include <cmath>

namespace eng {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float DEG2RAD = PI / 180.0f;
    static constexpr float RAD2DEG = 180.0f / PI;
    static constexpr float EPSILON = 1.17549435e-38f;  // smallest normal float

    static constexpr float Clamp(float aValue, float aMin, float aMax) {
        return aValue < aMin ? aMin : (aValue > aMax ? aMax : aValue);
    }
    static constexpr int Clamp(int aValue, int aMin, int aMax) {
        return aValue < aMin ? aMin : (aValue > aMax ? aMax : aValue);
    }
    static constexpr float Clamp01(float aValue) { return Clamp(aValue, 0.0f, 1.0f); }

    // t is clamped to [0, 1].
    static constexpr float Lerp(float aA, float aB, float aT) { return aA + (aB - aA) * Clamp01(aT); }
    static constexpr float LerpUnclamped(float aA, float aB, float aT) { return aA + (aB - aA) * aT; }

    // Where aValue lies between aA and aB, clamped to [0, 1]; 0 when aA == aB.
    static constexpr float InverseLerp(float aA, float aB, float aValue) {
        return aA != aB ? Clamp01((aValue - aA) / (aB - aA)) : 0.0f;
    }

    // Wraps aT into [0, aLength).
    static float Repeat(float aT, float aLength) {
        const float r = aT - std::floor(aT / aLength) * aLength;
        // Rounding can land exactly on aLength for tiny negative inputs.
        return r >= aLength ? 0.0f : Clamp(r, 0.0f, aLength);
    }

    // Shortest signed difference from aCurrent to aTarget, in (-180, 180].
    static float DeltaAngle(float aCurrent, float aTarget) {
        float delta = Repeat(aTarget - aCurrent, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }

    static constexpr float MoveTowards(float aCurrent, float aTarget, float aMaxDelta) {
        const float diff = aTarget - aCurrent;
        if ((diff < 0 ? -diff : diff) <= aMaxDelta) return aTarget;
        return aCurrent + (diff < 0 ? -aMaxDelta : aMaxDelta);
    }

    // Equal within a few float steps, relative to the magnitude of the values.
    static bool Approximately(float aA, float aB) {
        return std::fabs(aB - aA) < std::max(1e-6f * std::max(std::fabs(aA), std::fabs(aB)), EPSILON * 8.0f);
    }

    // Hermite ease between aFrom and aTo; t clamped to [0, 1].
    static constexpr float SmoothStep(float aFrom, float aTo, float aT) {
        const float t = Clamp01(aT);
        const float s = -2.0f * t * t * t + 3.0f * t * t;
        return aTo * s + aFrom * (1.0f - s);
    }

    static constexpr float Sign(float aValue) { return aValue >= 0.0f ? 1.0f : -1.0f; }
};

}  // namespace eng
