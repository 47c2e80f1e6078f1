#pragma once
// A phone turned by a script (or by the desktop's mouse and keys) instead of a
// hand. It is steered by the view wanted from the sky camera, an elevation
// above the horizon and a bearing about the vertical, and it chooses the
// gyroscope attitude from which the game's camera formula gives that view:
// the game installs that formula's inverse with SetViewMapping. Turns are
// smooth over a given time; while it turns, the rotation rate it reports is
// the one that matches the change of attitude.
#include <functional>

#include "engine/math/Quaternion.h"
#include "engine/world/System.h"

namespace eng {

class Gyroscope;

class SimulatedPhone final : public System {
public:
    // The attitude for a wanted world rotation of the sky camera.
    using ViewMapping = std::function<Quaternion(const Quaternion& aCameraRotation)>;

    explicit SimulatedPhone(Gyroscope& aGyroscope);

    // Without a mapping the attitude is the camera rotation itself. The phone
    // keeps its view (at first the horizon at bearing 0) across a change.
    void SetViewMapping(ViewMapping aMapping);

    // Turns to the view over aSeconds (0: at once, within this call). The
    // elevation is clamped to [-90, 90]; the bearing turns the short way round.
    void LookAt(float aElevation, float aBearing, float aSeconds);
    bool IsTurning() const { return mTurning; }
    float Elevation() const { return mElevation; }
    float Bearing() const { return mBearing; }  // in [0, 360)

    // The camera rotation of a view: Euler(-elevation, bearing, 0).
    static Quaternion ViewRotation(float aElevation, float aBearing);
    // The view of a direction from the camera: elevation and bearing in degrees.
    static void ViewOfDirection(const Vector3& aDirection, float& aElevation, float& aBearing);

    // Advances a turn by a frame. Called at the start of every frame, before input.
    void Step(float aDeltaTime);

private:
    void Apply(float aElevation, float aBearing, float aDeltaTime);

    Gyroscope& mGyroscope;
    ViewMapping mMapping;
    float mElevation = 0;
    float mBearing = 0;
    float mFromElevation = 0, mFromBearing = 0;
    float mToElevation = 0, mBearingDelta = 0;
    float mDuration = 0, mElapsed = 0;
    bool mTurning = false;
    bool mSettle = false;  // one more step to report a rate of zero after a turn
};

}  // namespace eng
