/*
 * Two plain colour types, with the conversions between them. Arithmetic and blending happen on the
 * float Color, whose operators do not clamp, so a sum can leave 0..1. Color32::FromColor brings
 * such values back into range when it packs them into bytes. Lerp limits only its fraction t, not
 * the components.
 */
#pragma once
// Colours: Color holds floats 0..1 (r, g, b, a); Color32 holds bytes.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/math/Mathf.h"

namespace eng {

struct Color32;

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // Not pure red plus green: green is 235/255 and blue 4/255, so Color32::FromColor gives the
    // bytes 255, 235, 4.
    static constexpr Color Yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Alpha takes part in all four operators: adding two opaque colours gives alpha 2, and scaling
    // by 0.5 halves the opacity too.
    constexpr Color operator+(Color aO) const { return {r + aO.r, g + aO.g, b + aO.b, a + aO.a}; }
    constexpr Color operator-(Color aO) const { return {r - aO.r, g - aO.g, b - aO.b, a - aO.a}; }
    constexpr Color operator*(float aS) const { return {r * aS, g * aS, b * aS, a * aS}; }
    constexpr Color operator*(Color aO) const { return {r * aO.r, g * aO.g, b * aO.b, a * aO.a}; }
    constexpr bool operator==(const Color&) const = default;

    std::string ToString() const;  // "RGBA(1.000, 0.500, 0.000, 1.000)"

    // t clamped to [0, 1].
    static constexpr Color Lerp(Color aA, Color aB, float aT) {
        const float t = Mathf::Clamp01(aT);
        return {aA.r + (aB.r - aA.r) * t, aA.g + (aB.g - aA.g) * t, aA.b + (aB.b - aA.b) * t,
                aA.a + (aB.a - aA.a) * t};
    }
};

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr bool operator==(const Color32&) const = default;

    // Components clamped to 0..1 and rounded to the nearest byte.
    static constexpr Color32 FromColor(Color aC) {
        return {ToByte(aC.r), ToByte(aC.g), ToByte(aC.b), ToByte(aC.a)};
    }
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

private:
    static constexpr std::uint8_t ToByte(float aV) {
        // The cast truncates, so adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
        // Clamping first keeps the sum at or below 255.5, which still truncates to 255.
        return static_cast<std::uint8_t>(Mathf::Clamp01(aV) * 255.0f + 0.5f);
    }
};

std::ostream& operator<<(std::ostream& aOut, const Color& aC);

}  // namespace eng
