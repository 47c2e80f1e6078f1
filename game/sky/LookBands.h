#pragma once
// The two pitch machines of the sky cameras. Pitch is the X Euler angle of the
// camera's world rotation: 0 is the horizon, 0 to 90 below it (90 straight
// down), 270 to 360 above it (270 straight up).
namespace game {

// The pitch of a world rotation's X Euler angle, read to a ten-thousandth of
// a degree: a view turned exactly to a threshold counts as on it, whatever
// float noise the rotation carries.
float PitchOf(float aEulerX);

// Looking at the floor: entered from aAngleToLookDown to 90, left at
// aAngleToLookForward or less, or above the horizon. Dispatches
// OnDeviceLookDown / OnDeviceLookForward (and logs them) on a change.
void CheckLookDown(float aPitch, float aAngleToLookDown, float aAngleToLookForward, bool& aLookingDown);

// Looking at the sky: entered in [270, 360], left in (0, 90]; exactly 0
// changes nothing. Dispatches OnLookingForConstellation /
// OnStopLookingForConstellation on a change.
void CheckSky(float aPitch, bool& aLookingAtSky);

}  // namespace game
