#pragma once
#include "engine/math/Vector.h"

namespace eng {

// Axis-aligned rectangle with its minimum corner at (x, y), as UI layout uses it.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static constexpr Rect MinMax(Vector2 aMin, Vector2 aMax) {
        return {aMin.x, aMin.y, aMax.x - aMin.x, aMax.y - aMin.y};
    }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Min edges inclusive, max edges exclusive, so adjacent rects never both hit.
    constexpr bool Contains(Vector2 aPoint) const {
        return aPoint.x >= x && aPoint.x < x + width && aPoint.y >= y && aPoint.y < y + height;
    }
    constexpr bool Overlaps(const Rect& aO) const {
        return aO.x < x + width && aO.x + aO.width > x && aO.y < y + height && aO.y + aO.height > y;
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace eng
