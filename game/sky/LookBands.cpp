/*
 * Turns a camera's pitch into events, sent only when a state changes. The state lives in the bool
 * the caller passes, so each camera keeps its own.
 */
#include "game/sky/LookBands.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/events/EventManager.h"

namespace game {

float PitchOf(float aEulerX) { return static_cast<float>(std::round(static_cast<double>(aEulerX) * 1e4) / 1e4); }

void CheckLookDown(float aPitch, float aAngleToLookDown, float aAngleToLookForward, bool& aLookingDown) {
    // With thresholds 30 and 5, a pitch of 30 sends the look-down event, 20 changes nothing, and 5
    // or 350 sends the look-forward event.
    if (aPitch >= aAngleToLookDown && aPitch <= 90.0f) {
        if (!aLookingDown) {
            // The flag changes after the dispatch, so a listener that reads it still sees the old
            // state.
            EventManager::Instance()->Dispatch<EGlobalEvent::OnDeviceLookDown>();
            eng::Log::Info("DeviceLookDown");
            aLookingDown = true;
        }
    } else if ((aPitch <= aAngleToLookForward || aPitch > 90.0f) && aLookingDown) {
        EventManager::Instance()->Dispatch<EGlobalEvent::OnDeviceLookForward>();
        eng::Log::Info("DeviceLookForward");
        aLookingDown = false;
    }
}

void CheckSky(float aPitch, bool& aLookingAtSky) {
    if (aPitch >= 270.0f && aPitch <= 360.0f) {
        if (!aLookingAtSky) {
            aLookingAtSky = true;
            EventManager::Instance()->Dispatch<EGlobalEvent::OnLookingForConstellation>();
        }
    } else if (aPitch > 0.0f && aPitch <= 90.0f && aLookingAtSky) {
        aLookingAtSky = false;
        EventManager::Instance()->Dispatch<EGlobalEvent::OnStopLookingForConstellation>();
    }
}

}  // namespace game
