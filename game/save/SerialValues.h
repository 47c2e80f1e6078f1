#pragma once
// Plain value types the serializer has a fixed encoding for, beside the
// built-in numbers, strings and arrays.
#include <cstdint>

namespace game::serial {

// 128-bit decimal: 96-bit magnitude (lo, mid, hi) and a flags word holding the
// scale in bits 16 to 23 and the sign in bit 31.
struct Decimal {
    std::uint32_t lo = 0, mid = 0, hi = 0, flags = 0;
    bool operator==(const Decimal&) const = default;
};

struct Vector2 {
    float x = 0, y = 0;
    bool operator==(const Vector2&) const = default;
};
struct Vector3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3&) const = default;
};
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Vector4&) const = default;
};
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    bool operator==(const Quaternion&) const = default;
};
struct Matrix4x4 {
    float m[4][4] = {};  // [row][column]
    bool operator==(const Matrix4x4&) const = default;
};
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color&) const = default;
};
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32&) const = default;
};

}  // namespace game::serial
