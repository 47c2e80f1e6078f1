/*
 * Drives the gyroscope from a wanted view instead of a real sensor. LookAt records the start and
 * end of a turn, Step moves along it frame by frame, and both go through Apply, which maps the
 * view to an attitude and feeds the gyroscope. Elevation and bearing hold the view last applied,
 * so a new turn can start in the middle of another.
 */
#include "engine/device/SimulatedPhone.h"

#include <cmath>

#include "engine/device/Gyroscope.h"
#include "engine/math/Mathf.h"

namespace eng {

SimulatedPhone::SimulatedPhone(Gyroscope& aGyroscope) : mGyroscope(aGyroscope) {}

void SimulatedPhone::SetViewMapping(ViewMapping aMapping) {
    mMapping = std::move(aMapping);
    // The phone keeps its view: its attitude is now the one the new formula needs.
    if (!mTurning) Apply(mElevation, mBearing, 0);
}

Quaternion SimulatedPhone::ViewRotation(float aElevation, float aBearing) {
    return Quaternion::Euler(-aElevation, aBearing, 0.0f);
}

void SimulatedPhone::ViewOfDirection(const Vector3& aDirection, float& aElevation, float& aBearing) {
    const Vector3 d = aDirection.Normalized();
    // The clamp keeps a component rounded slightly past 1 from making asin return NaN.
    aElevation = std::asin(Mathf::Clamp(d.y, -1.0f, 1.0f)) * Mathf::RAD2DEG;
    aBearing = Mathf::Repeat(std::atan2(d.x, d.z) * Mathf::RAD2DEG, 360.0f);
}

void SimulatedPhone::LookAt(float aElevation, float aBearing, float aSeconds) {
    mFromElevation = mElevation;
    mFromBearing = mBearing;
    mToElevation = Mathf::Clamp(aElevation, -90.0f, 90.0f);
    // Signed short way: from 350 to 10 the delta is +20, and Apply wraps the resulting 370 back to
    // 10.
    mBearingDelta = Mathf::DeltaAngle(mBearing, aBearing);
    mElapsed = 0;
    mDuration = aSeconds > 0 ? aSeconds : 0;
    if (mDuration <= 0) {
        mTurning = false;
        Apply(mToElevation, mFromBearing + mBearingDelta, 0);
        mSettle = false;
        // Apply leaves the rate alone when the frame time is 0, so the rate of an interrupted turn
        // is cleared here.
        mGyroscope.SetRotationRateUnbiased(Vector3::Zero());
        return;
    }
    mTurning = true;
}

void SimulatedPhone::Step(float aDeltaTime) {
    if (mTurning) {
        mElapsed += aDeltaTime;
        const float t = Mathf::SmoothStep(0.0f, 1.0f, mElapsed / mDuration);
        Apply(Mathf::LerpUnclamped(mFromElevation, mToElevation, t), mFromBearing + mBearingDelta * t, aDeltaTime);
        if (mElapsed >= mDuration) {
            mTurning = false;
            // This frame still reports the last movement; the next Step sets the rate to zero.
            mSettle = true;
        }
    } else if (mSettle) {
        mSettle = false;
        mGyroscope.SetRotationRateUnbiased(Vector3::Zero());
    }
}

void SimulatedPhone::Apply(float aElevation, float aBearing, float aDeltaTime) {
    mElevation = aElevation;
    mBearing = Mathf::Repeat(aBearing, 360.0f);
    const Quaternion view = ViewRotation(mElevation, mBearing);
    const Quaternion attitude = (mMapping ? mMapping(view) : view).Normalized();
    if (aDeltaTime > 0) {
        // The turn of the last frame in the device's own axes.
        Quaternion delta = mGyroscope.RawAttitude().Inverse() * attitude;
        // q and -q are the same rotation; a non-negative w picks the one of at most 180 degrees.
        if (delta.w < 0) delta = {-delta.x, -delta.y, -delta.z, -delta.w};
        const float sinHalf = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
        const float angle = 2.0f * std::atan2(sinHalf, delta.w);
        Vector3 rate{0, 0, 0};
        if (sinHalf > 1e-9f) rate = Vector3{delta.x, delta.y, delta.z} * (angle / sinHalf / aDeltaTime);
        mGyroscope.SetRotationRateUnbiased(rate);
    }
    // Stored last, because the delta above needs the previous attitude.
    mGyroscope.SetAttitude(attitude);
}

}  // namespace eng
