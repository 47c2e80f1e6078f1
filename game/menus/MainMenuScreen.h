#pragma once
// The main menu: the finds counter and its progression, the reward steps, the
// hub of the contest (which popup opens when, the contest button, the chances
// counter, the contest page), the scan button and the first-time tutorial.
// The contest settings and the reward thresholds are the venue's
// (content/venue.json); the template's values stand only when it cannot be read.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Routine.h"
#include "engine/scene/FieldsFwd.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/EScreen.h"
#include "game/base/SkyTypes.h"
#include "game/menus/ContestCalendar.h"
#include "game/menus/ContestWebView.h"
#include "game/menus/Reward.h"
#include "game/screens/BaseAppScreen.h"

namespace game {

class MainMenuScreen : public BaseAppScreen {
public:
    static constexpr const char* TAG = "MainMenuScreen";
    static constexpr const char* BUTTON_SOUND = "Play_sfx_collectionMenu_01_btn";
    static constexpr const char* REWARD_STEP5_TERM = "Localization/rewardsText_step5";
    // Step 5 opened by Santa Claus alone, before its count of finds.
    static constexpr const char* REWARD_STEP5_SANTA_TERM = "Localization/rewardsText_step5_santa";
    // The reward line before a step's text: nothing to open yet, or a step waiting for its tap.
    static constexpr const char* REWARD_HINT_TERM = "Localization/mainMenu_rewardHint";
    static constexpr const char* REWARD_READY_TERM = "Localization/mainMenu_rewardHintReady";
    // The scene object of step 5's own moment (a RewardMoment), drawn in place of the background.
    static constexpr const char* REWARD_MOMENT_OBJECT = "CANVAS";
    static constexpr int REWARD_TEXT_COUNT = 6;
    static constexpr int SANTA_REWARD_INDEX = 4;
    static constexpr float WEB_VIEW_FADE = 0.4f;

    // Authored, in the data model's order.
    eng::Ref<eng::Text> collectionCountText;
    eng::Ref<eng::Button> btnContest;
    eng::Ref<eng::Animator> animatorProgression;  // "Step", "InstantStep", "Winning", "Contest Button Pulse"
    eng::Ref<eng::Text> txtChances;
    std::vector<RewardStruct> rewardList;
    eng::Ref<eng::Text> RewardText;
    eng::Ref<eng::Button> btnDadIvuvQRCode;
    eng::Ref<eng::SceneObject> panelSearchHighlighted;
    eng::Ref<eng::Image> QRCodeImage;
    std::string QRCodeMaterial;
    const eng::Template* webViewTemplate = nullptr;
    std::string contestUrl;
    eng::Ref<eng::Button> btnContestRules;
    // Opens the collection without a hunt: the HUD's collection menu on its own.
    eng::Ref<eng::Button> btnCollection;
    eng::Ref<eng::Button> btnSettings;  // the settings popup
    Month_Day dateToUnlockBig{11, 30};
    Month_Day dateToLockBig{12, 31};
    int constellationFoundNeeded = 20;
    Month_Day dateToUnlockSmall{12, 1};
    Month_Day dateToLockSmall{12, 24};
    bool noContest = false;  // the venue's switch: the big contest rules are skipped
    // Says outside the contest's window that it has ended or when it opens; hidden inside it.
    eng::Ref<eng::Text> txtContestCalendar;
    int extraChanceMinimumFinds = 0;  // the venue's: finds needed before an extra chance is offered

    static void Describe(eng::Fields<MainMenuScreen>& f);

    // Whether now lies strictly inside the big contest window of this year.
    [[nodiscard]] bool InDateForBigContest() const;
    // Where now lies against the big contest's window; Open when the contest is off (the texts stay as authored).
    [[nodiscard]] EContestPhase ContestPhase() const;
    // Whether "Start again" may trade the finds for one more chance: inside the window, with the venue's minimum.
    [[nodiscard]] bool ExtraChanceOffered() const;
    // Counts the finds, shows count/total, steps the progression and the rewards.
    void SetCounter();
    // Each step locked below its threshold, else opened or unlocked; Santa Claus found opens step 5.
    void SetRewards(int aCurrentConstellationCount);
    // The brief, the completed popup and the contest button, as the window and the flags say.
    void SetBigContest();
    // Opens the tutorial in first-time mode unless it is shown.
    void InitTuto();
    // Opens aScreen (registered) under the loading cover, the quit popup without it.
    void ShowScreen(EScreen aScreen, std::any aParameter = {});
    // Plays step aReward's opening (1 to 5) and stores it opened, saved with the next save.
    void ShowReward(int aReward);
    // Shows or hides the default background's object.
    void ShowBackgroud(bool aState);
    // Whether step 5's moment is playing (the background is hidden meanwhile).
    [[nodiscard]] bool IsRewardMomentPlaying() const { return mMomentCanvas.Get() != nullptr; }
    // Opens the contest page with this device's identifier and the chance count.
    void CreateWebView();
    // Forgets the page, then offers another chance.
    void CloseWebView();
    void ShowIncreaseYourChancePopup();
    // The first access popup, once ever, saved before it shows.
    void ShowFirstAccessPopup();
    // The completed popup with enough finds, the reminder otherwise.
    void OnContestClick();
    // An extra chance: every find cleared, one more chance, saved at once.
    void ResetAllConstellations();
    // Opens the contest page (made when there is none) with its fade.
    void ShowBigContest();

    [[nodiscard]] int ConstellationCount() const { return constellationCount; }
    [[nodiscard]] ContestWebView* GetWebView() const { return webView.Get(); }
    [[nodiscard]] const std::vector<std::string>& GetRewardTextList() const { return RewardTextList; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnShow(bool aBackward) override;
    void OnBeforeShow() override;
    void OnAfterShow() override;
    void OnBeforeHide() override;
    void OnHide(bool aBackward) override;
    bool OnBack() override;
    bool OnApplicationBack() override;
    void OnDestroy() override;

private:
    // The values of one run shared by every copy of the menu.
    struct RunValues {
        int lastConstellationCount = 0;
        bool isFirstConstellationUpdate = true;
    };

    void ReadVenue();
    // The venue's switch or the game's (Game.NoContest): either turns the big contest off.
    [[nodiscard]] bool NoContest() const;
    void Listen(bool aOn);
    void ShowMenu();
    void BindButtons();
    void UnbindScanButton();
    void SetHighlight(bool aOn);
    void ShowChances();
    void ShowContestCalendar();
    void DestroyWebView();
    void SaveNow();
    void ShowRulesPopup();
    void OnScanClick();
    void OnCollectionClick();
    void OnSettingsClick();
    eng::Routine StartReward(int aReward);
    void PlayRewardMoment(bool aSantaOnly);
    void EndRewardMoment();
    void StopRewardMoment();

    eng::Ref<ContestWebView> webView;
    int constellationCount = 0;
    std::vector<std::string> RewardTextList;
    bool mListening = false;
    bool mStepTextShown = false;  // the reward line shows an opened step's text
    // Step 5's moment while it plays: its canvas and the sorting layer it had before.
    eng::Ref<eng::Canvas> mMomentCanvas;
    std::string mMomentCanvasLayer;
};

}  // namespace game
