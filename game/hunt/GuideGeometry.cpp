/*
 * Plain geometry without state for an edge marker: TurnTowards gives a direction and an angle,
 * EdgePoint places the marker from the direction, and MarkerOpacity fades it by the angle.
 */
#include "game/hunt/GuideGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace game {

GuideTurn TurnTowards(const eng::Quaternion& aViewRotation, eng::Vector3 aToTarget) {
    const eng::Vector3 local = aViewRotation.Inverse() * aToTarget.Normalized();
    const float across = std::hypot(local.x, local.y);
    // Stays right behind the viewer too, running from 0 to 180.
    const float off = std::atan2(across, local.z) * 180.0f / 3.14159265f;
    // Screen y runs down while the view's up is +y.
    if (across < 1e-5f) return {{1, 0}, off};
    return {{local.x / across, -local.y / across}, off};
}

// On 1000 x 2000 with 100 pixels kept free all round, direction (0.6, -0.8) meets the right side
// first, after 400 / 0.6 = 667, at (900, 467).
eng::Vector2 EdgePoint(eng::Vector2 aScreen, eng::Vector2 aDirection, const eng::Rect& aInside) {
    const eng::Vector2 centre{aScreen.x / 2, aScreen.y / 2};
    // How far the ray goes before each side stops it; a side behind the centre stops it at once.
    const float left = std::max(0.0f, centre.x - aInside.x), right = std::max(0.0f, aInside.x + aInside.width - centre.x);
    const float up = std::max(0.0f, centre.y - aInside.y), down = std::max(0.0f, aInside.y + aInside.height - centre.y);
    float reach = std::numeric_limits<float>::max();
    if (std::abs(aDirection.x) > 1e-6f) reach = std::min(reach, (aDirection.x > 0 ? right : left) / std::abs(aDirection.x));
    if (std::abs(aDirection.y) > 1e-6f) reach = std::min(reach, (aDirection.y > 0 ? down : up) / std::abs(aDirection.y));
    // A zero direction stays at the centre.
    if (reach == std::numeric_limits<float>::max()) reach = 0;
    return {centre.x + aDirection.x * reach, centre.y + aDirection.y * reach};
}

float MarkerOpacity(float aOffCentreDegrees, float aHalfViewDegrees) {
    // For a half view of 30 degrees: 0 up to 15, 0.5 at 24, 1 from 33.
    const float gone = aHalfViewDegrees * 0.5f;
    const float whole = aHalfViewDegrees * 1.1f;
    return eng::Mathf::SmoothStep(0.0f, 1.0f, eng::Mathf::Clamp01((aOffCentreDegrees - gone) / (whole - gone)));
}

}  // namespace game
