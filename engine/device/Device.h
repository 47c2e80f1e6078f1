#pragma once
// The device as the game sees it: its model name, its identifier and its screen (size in
// pixels, orientation). A backend sets them: the desktop window's size, a
// phone's sensors, or a test. Without a set orientation the screen is portrait
// unless it is wider than tall. The game asks the other way for the screen to
// stay on and for short buzzes: a backend that can (the page) takes them.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "engine/world/System.h"

namespace eng {

enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Device : public System {
public:
    // The model name a desktop reports.
    static constexpr const char* DESKTOP_MODEL = "skyhunt desktop";

    [[nodiscard]] const std::string& ModelName() const { return mModelName; }
    void SetModelName(std::string aName) { mModelName = std::move(aName); }

    // Stable for this install; the game sets it at start (never a hardware serial).
    [[nodiscard]] const std::string& UniqueIdentifier() const { return mUniqueIdentifier; }
    void SetUniqueIdentifier(std::string aId) { mUniqueIdentifier = std::move(aId); }

    [[nodiscard]] int ScreenWidth() const { return mWidth; }
    [[nodiscard]] int ScreenHeight() const { return mHeight; }
    void SetScreenSize(int aWidth, int aHeight) {
        mWidth = aWidth;
        mHeight = aHeight;
    }
    [[nodiscard]] ScreenOrientation Orientation() const {
        if (mOrientation) return *mOrientation;
        return mWidth > mHeight ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
    }
    // A sensor's orientation; none: follow the screen's shape.
    void SetOrientation(std::optional<ScreenOrientation> aOrientation) { mOrientation = aOrientation; }

    // Whether the game wants the screen kept from sleeping now (while a hunt is open).
    [[nodiscard]] bool KeepsScreenOn() const { return mKeepScreenOn; }
    void SetKeepScreenOn(bool aOn) { mKeepScreenOn = aOn; }
    // A short buzz of aMilliseconds where the device can; the backend takes the
    // one asked for since its last look (0: none), so a buzz is never repeated.
    void Vibrate(int aMilliseconds) { mVibration = std::max(mVibration, aMilliseconds); }
    [[nodiscard]] int TakeVibration() { return std::exchange(mVibration, 0); }

private:
    std::string mModelName = DESKTOP_MODEL;
    std::string mUniqueIdentifier;
    int mWidth = 1080;
    int mHeight = 1920;
    std::optional<ScreenOrientation> mOrientation;
    bool mKeepScreenOn = false;
    int mVibration = 0;
};

}  // namespace eng
