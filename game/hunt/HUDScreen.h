#pragma once
// The heads-up display over the sky: the overall and station counters, the
// collection menu that slides in on a look down (or its open button) and out
// on a look up, a reveal or its close button, and the find banner shown for
// notificationDuration seconds. Shown with CollectionFromMenu (from the main
// menu, no hunt open), it is the collection alone: the menu opens at once,
// without the station's counter or the open button, and its close button or
// the back key leaves for the main menu.
#include "engine/anim/Animator.h"
#include "engine/core/Routine.h"
#include "engine/scene/FieldsFwd.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screens/BaseAppScreen.h"

namespace eng {
class Content;
struct TemplateComponent;
}  // namespace eng

namespace game {

class SkyStationData;

// The parameter of a HUD shown from the main menu.
struct CollectionFromMenu {};

class HUDScreen : public BaseAppScreen {
public:
    static constexpr const char* TAG = "ScreenHUDAR";
    static constexpr const char* ALREADY_FOUND_TERM = "Localization/searchScreen_constellationAlreadyFound";
    static constexpr const char* NEW_FOUND_TERM = "Localization/searchScreen_newContellationFound";
    // The same, naming the constellation ("{name}"): the banner of a find in the sky.
    static constexpr const char* ALREADY_FOUND_NAME_TERM = "Localization/searchScreen_alreadyFoundName";
    static constexpr const char* NEW_FOUND_NAME_TERM = "Localization/searchScreen_foundName";
    // The buzz of a find, where the phone can.
    static constexpr int FIND_VIBRATION_MS = 120;

    eng::Ref<eng::Animator> menuAnimator;  // "Menu_Empty", "Menu_In", "Menu_Idle", "Menu_Out"
    eng::Ref<eng::Button> openBtn;
    eng::Ref<eng::Button> closeBtn;
    eng::Ref<eng::Text> collectionCounter;
    eng::Ref<eng::Text> LocalCollectionCounter;
    int LocalCollectionMax = 0;
    int LocalCollectionCount = 0;
    eng::Ref<eng::Animator> notificationAnimator;  // bool "Notif_Actived"
    float notificationDuration = 3;
    eng::Ref<eng::Text> notificationText;
    eng::Ref<eng::Text> localCollectionLabel;  // LocalCollectionCounter's label, both hidden from the menu

    static void Describe(eng::Fields<HUDScreen>& f);
    static void DescribeOperations(eng::Operations<HUDScreen>& o);

    void OpenMenu();
    void CloseMenu();
    void ShowNotification(bool aAlreadyFound, bool aRare);
    void HideNotification();
    void SetCollectionCounter();
    void SetLocalCollectionCounter();
    void CountFind();
    void SetStationCounter(const SkyStationData* aData);
    // Whether a date-locked slot's window (its spawner's days around Christmas) is open now.
    [[nodiscard]] bool SlotWindowOpen(const eng::TemplateComponent& aSpawner, eng::Content& aContent) const;
    // Called by the banner's animations.
    void PlayShowNotificationSound();
    void PlayHideNotificationSound();

    // Constellations 0..20 found in the user save.
    [[nodiscard]] static int FoundCount();
    void OnBtnClickBack() override;

protected:
    void OnInit(const std::any& aParameter) override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void Listen(bool aOn);
    // The phone's screen stays on while the HUD is up (a reveal takes seconds of holding still).
    void KeepScreenOn(bool aVisible);
    void OnLookDown();
    void OnCloseClick();
    eng::Routine NotificationCooldown();

    eng::RoutineHandle mCooldown;
    bool mListening = false;
    bool mFromMenu = false;
};

}  // namespace game
