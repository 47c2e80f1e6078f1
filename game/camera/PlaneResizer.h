#pragma once
// A plane without a camera picture, turned and sized like the camera's plane.
#include "game/camera/OrientedPlane.h"

namespace game {

class PlaneResizer : public OrientedPlane {
public:
    static constexpr float DISTANCE = 90;

    static void Describe(eng::Fields<PlaneResizer>& f) { f.Inherit<OrientedPlane>(); }

    void OnStart() override;
};

}  // namespace game
