#pragma once
// The three-page help popup. Opened with a boolean it starts at page 0 in the
// mode it gives (first-time mode: no way out before the last page); opened
// with an integer it shows that page with back allowed.
#include <array>
#include <string>

#include "engine/scene/FieldsFwd.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/BaseAppScreen.h"

namespace game {

class TutorialPopupScreen : public BaseAppScreen {
public:
    static constexpr int PAGE_COUNT = 3;
    static constexpr std::array<const char*, PAGE_COUNT> PAGE_TERMS{"Localization/locationScreen_helpTuto_step1",
                                                                   "Localization/locationScreen_helpTuto_step2",
                                                                   "Localization/locationScreen_helpTuto_step3"};
    static constexpr const char* PAGE_SOUND = "Play_sfx_collectionMenu_01_btn";
    static constexpr const char* CLOSE_SOUND = "Play_sfx_collectionMenu_03_notificationPopUp_OUT";

    eng::Ref<eng::Image> tutoIMG;
    eng::Ref<eng::Text> titleText;
    eng::Ref<eng::Button> nextBTN;
    eng::Ref<eng::Button> previousBTN;

    static void Describe(eng::Fields<TutorialPopupScreen>& f);

    void NextTuto();
    void PreviousTuto();
    void OnBtnClickBack() override;

    [[nodiscard]] int CurrentID() const { return currentID; }
    [[nodiscard]] int TutoStepCount() const { return tutoStepCount; }
    [[nodiscard]] bool FirstTimeInTuto() const { return firstTimeInTuto; }

protected:
    void OnInit(const std::any& aParameter) override;
    void OnBeforeShow() override;
    void OnHide(bool aBackward) override;
    void OnBeforeHide() override;
    void OnDestroy() override;

private:
    void SetVisual();
    void CheckToLockBtn();
    void SetBackAvailable(bool aAvailable);

    int currentID = 0;
    int tutoStepCount = PAGE_COUNT;
    bool firstTimeInTuto = false;
    std::array<std::string, PAGE_COUNT> tutoTextArray;
};

}  // namespace game
