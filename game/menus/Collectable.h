#pragma once
// One box of the collection: a constellation's picture, found or hidden, with
// its name under it ("?" while hidden), the button that opens its snowflake
// code screen, the "new" badge, the snowflake code's cooldown countdown with
// its bar, and the Santa Claus date lock with the day his days begin.
#include <any>
#include <cstdint>
#include <string>

#include "engine/core/Clock.h"
#include "engine/scene/FieldsFwd.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/base/EScreen.h"
#include "game/base/SkyTypes.h"

namespace game {

class Collectable : public eng::Component {
public:
    // Santa Claus's box outside his days: when they begin ("{date}": "17 December").
    static constexpr const char* SANTA_LOCK_TERM = "Localization/collectionScreen_santaFrom";
    // What a hidden constellation's box shows for its name.
    static constexpr const char* HIDDEN_NAME = "?";
    // The generate time a finished cooldown leaves in the save.
    static constexpr eng::Ticks NO_GENERATE_TIME = INT64_MIN;

    bool isVisible = false;
    bool isNew = false;
    bool isInCooldown = false;
    eng::Ticks revealTime = 0;
    eng::Ticks qrCodeGenerateTime = 0;
    EConstellation type = EConstellation::BaldEagle;
    float remainingTime = 0;  // not used
    int minutesToText = 0;
    int secondsToText = 0;
    float seconds = 0;
    float percentage = 0;
    eng::Ref<eng::Button> createQRCodeBtn;
    double timeSpan = 0;  // seconds elapsed since the code was made
    eng::Ref<eng::Image> collectableIMG;
    eng::Ref<eng::Text> nameText;  // on a panel of its own under the picture
    eng::Ref<eng::SceneObject> cooldownPNL;
    eng::Ref<eng::Text> cooldownText;
    eng::Ref<eng::Image> lockedImage;
    eng::Ref<eng::Image> unlockedImage;
    eng::Ref<eng::SceneObject> newNotification;
    eng::Ref<eng::SceneObject> newNotificationFx;
    eng::Ref<eng::Image> imgBg;
    std::string material;
    float cooldownTime = 3600;
    eng::Ref<eng::Slider> cooldownSlider;
    eng::Ref<eng::SceneObject> santaClausLockPNL;
    eng::Ref<eng::Text> lockedDateText;
    int daysBeforeToUnlock = 8;
    int daysAfterToLock = 1;
    bool isLockUntilDate = false;

    static void Describe(eng::Fields<Collectable>& f);

    EConstellation ConstellationType() const { return type; }
    // Reads the box's state from the user save; a missing record leaves it as it is.
    void SetState();
    // Binds the button and shows the state.
    void SetImage();
    // The Santa Claus date lock: locked outside the Christmas days until found.
    void CheckToUnlock();
    // The button's click: opens aScreen with aParameter over the main menu alone.
    void ShowScreen(EScreen aScreen, std::any aParameter);
    // Hides every shown screen but the snowflake code screen.
    void CheckToRemoveAllScreen();
    // "17 December" / "17 décembre": the first day of the Santa Claus days, in the current language.
    [[nodiscard]] std::string SantaDaysStartText() const;
    // The countdown text of a remaining time: "m:ss".
    [[nodiscard]] static std::string CountdownText(int aMinutes, int aSeconds);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnClickCreateQRCode();
    void UpdateCooldown();
    void EndCooldown();
    void ShowCooldown(bool aShown);
    void SetButtonUsable(bool aUsable);

    bool mBound = false;
    int mShownMinutes = -1, mShownSeconds = -1;
};

}  // namespace game
