#pragma once
// The hunt screen: it brings up the HUD, waits for the sky scene, creates the
// station's sky named by its parameter, and over the sky shows the scan frame,
// the look-up arrow, the scanning effect while a reveal runs and timed
// messages (ready, all found, reset). The open collection menu covers the
// sky: a message waits for it to close, one shown when it opens comes back
// in full after. Back leaves through the loading cover.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/FieldsFwd.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screens/BaseAppScreen.h"

namespace game {

class DadIvuvARScreen : public BaseAppScreen {
public:
    static constexpr const char* TAG = "DadIvuvARScreen";
    static constexpr const char* READY_TERM = "Localization/searchScreen_readyToHunt";
    // In place of the ready message on the first hunt of a run without a gyroscope (none, or refused).
    static constexpr const char* DRAG_HINT_TERM = "Localization/searchScreen_dragToLook";
    static constexpr const char* BUTTON_SOUND = "Play_sfx_collectionMenu_01_btn";
    static constexpr float MESSAGE_CLOSING_SECONDS = 0.5f;
    // The hunt's own loop cross-fades with the menus' as a hunt opens and closes;
    // the loop not heard plays on at volume 0, to carry on where it was when it comes back.
    static constexpr const char* HUNT_MUSIC = "mus_huntSky_loop";
    static constexpr const char* MENU_MUSIC = "mus_nightSky_loop";
    static constexpr float MUSIC_CROSS_FADE_SECONDS = 1.5f;

    eng::Ref<eng::Animator> animator;  // "Messaging_Actived", "Gyro_Actived", "Arrow_Up_In", "Arrow_Up_Out"
    eng::Ref<eng::Text> messagingText;
    float messagingLifetime = 5;
    eng::Ref<eng::Button> helpBTN;
    int tutoID = 1;
    eng::Ref<eng::SceneObject> gyroFramePNL;
    const eng::Template* effectTemplate = nullptr;

    static void Describe(eng::Fields<DadIvuvARScreen>& f);

    void OnCreate() override;
    void OnBtnClickBack() override;

    // Stops whatever routine runs (a message, the scene wait) and shows aText.
    void StartMessage(const std::string& aText);
    void HideMessage();
    void ShowScanFrame();
    void HideScanFrame();
    void ShowArrow();
    void HideArrow();
    void StartScanningEffect();
    void StopScanningEffect();

    [[nodiscard]] const std::string& StrData() const { return strData; }
    [[nodiscard]] bool CanShowMessage() const { return canShowMessage; }
    [[nodiscard]] bool IsShowingMessage() const { return showingMessage; }
    [[nodiscard]] eng::ParticleSystem* ScanningEffect() const { return scanningEffect.Get(); }

protected:
    void OnInit(const std::any& aParameter) override;
    void OnShow(bool aBackward) override;
    void OnBeforeShow() override;
    void OnHide(bool aBackward) override;
    void OnBeforeHide() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    void Listen(bool aOn);
    void BeginShow();
    void BeginHide();
    // Fades the menus' loop out and the hunt's in, which is made the first time a hunt
    // opens (under the loading cover, or over frames where the engine makes clips so).
    void StartHuntMusic();
    // Brings the hunt's loop in once its clip is made.
    void PlayHuntMusicWhenMade();
    void OnHelp();
    eng::Routine WaitForScene();
    eng::Routine MessageRoutine(std::string aText);
    // The hunt's first message: the drag hint once a run where the phone gives no attitude, else ready.
    const char* ReadyTerm();
    void OnMessageEvent(std::string aText) { StartMessage(aText); }
    void OnNotification(bool aCanShow) { canShowMessage = aCanShow; }
    void OnMenuOpened();
    void OnMenuClosed();
    void OnScanning();

    eng::Ref<eng::ParticleSystem> scanningEffect;
    std::string strData;
    bool canShowMessage = true;
    bool showingMessage = false;
    bool mHuntMusicWaiting = false;  // the hunt's loop is being made: it starts once made
    bool mArrowShown = false;  // the scan frame waits for the arrow to go
    bool mListening = false;
    bool mMenuOpen = false;     // the HUD's collection menu covers the message panel
    std::string mShownMessage;  // the text up for its lifetime; empty while closing or hidden
    std::string mHeldMessage;   // taken down by the menu, shown again once it closes
    eng::RoutineHandle mMessage;
};

}  // namespace game
