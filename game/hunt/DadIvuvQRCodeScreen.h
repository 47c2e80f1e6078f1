#pragma once
// The QR scan screen over the camera picture: it hides the main menu and its
// background, makes its help button glow when the player has not succeeded
// after a while, and when a station code is accepted plays the confirmation
// effect, counts the scan towards the contest steps and, once the effect's
// time is over, says so (the scanner then opens the hunt).
#include "engine/anim/Animator.h"
#include "engine/core/Routine.h"
#include "engine/scene/FieldsFwd.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "game/screens/BaseAppScreen.h"

namespace game {

class DadIvuvQRCodeScreen : public BaseAppScreen {
public:
    static constexpr const char* TAG = "DadIvuvQRCodeScreen";
    static constexpr const char* BUTTON_SOUND = "Play_sfx_collectionMenu_01_btn";
    static constexpr const char* SCANNED_SOUND = "Play_sfx_map_gen_findingConstellation";

    float timeToChangeScene = 1.5f;
    const eng::Template* vfxTemplate = nullptr;
    eng::Ref<eng::SceneObject> scanFramePNL;
    float TimeToGlowBTN = 10;
    eng::Ref<eng::Button> infoBTN;
    eng::Ref<eng::Animator> helpBtnAnimator;  // "UI_Anim_BTN_Glowy_Empty", "UI_Anim_BTN_Glowy_Idle"; "Glowy_In", "Glowy_Out"
    int tutoID = 0;

    static void Describe(eng::Fields<DadIvuvQRCodeScreen>& f);

    void OnBtnClickBack() override;
    void Glow();
    void StopGlow();
    void OnHelp();

protected:
    void OnStart() override;
    void OnShow(bool aBackward) override;
    void OnBeforeShow() override;
    void OnAfterShow() override;
    void OnHide(bool aBackward) override;
    void OnBeforeHide() override;
    void OnDestroy() override;

private:
    void HideMenuScreens();
    void OnScanned();
    eng::Routine HelpTimer();
    eng::Routine Confirmation();

    bool mListening = false;
};

}  // namespace game
