#pragma once
// Where the hunt's edge marker sits and which way it points: the shortest turn
// of the view towards a constellation, as a direction on the screen.
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace game {

struct GuideTurn {
    eng::Vector2 direction;   // on the screen, x right, y down, unit length
    float offCentreDegrees;   // the angle between the view's centre and the target
};

// The turn from a view of aViewRotation towards the scene direction aToTarget
// (any length above zero). A target straight behind turns right.
[[nodiscard]] GuideTurn TurnTowards(const eng::Quaternion& aViewRotation, eng::Vector3 aToTarget);

// The point where a ray from the centre of a screen of aScreen pixels along
// aDirection leaves aInside, a rectangle of the screen around its centre.
[[nodiscard]] eng::Vector2 EdgePoint(eng::Vector2 aScreen, eng::Vector2 aDirection, const eng::Rect& aInside);

// The marker's opacity for a target aOffCentreDegrees off the centre of a view
// aHalfViewDegrees high (half the vertical field): whole while the target is
// out of view, fading out as it comes in, gone once it is well inside.
[[nodiscard]] float MarkerOpacity(float aOffCentreDegrees, float aHalfViewDegrees);

}  // namespace game
