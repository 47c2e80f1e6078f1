#pragma once
// The snowflake code screen, opened from the collection with a constellation:
// a snowflake of that constellation's pictures; tapping it makes the personal
// QR code ("<Name>:<ticks>"), starts the constellation's cooldown and saves,
// then the snowflake melts while a countdown ticks, the timeout popup follows
// and closing it leaves the screen.
#include <any>

#include "engine/core/Clock.h"
#include "engine/core/Routine.h"
#include "engine/scene/FieldsFwd.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/SkyTypes.h"
#include "game/camera/QREncodeTest.h"
#include "game/menus/Flake.h"
#include "game/screens/BaseAppScreen.h"

namespace game {

class GenerateQRCodeScreen : public BaseAppScreen {
public:
    static constexpr const char* TAG = "GenerateQRCodeScreen";
    static constexpr const char* TITLE_TERM = "Localization/snowflakeScreen_instructions_part1";
    static constexpr const char* CODE_SHOWN_TERM = "Localization/snowflakeScreen_instructions_part2";
    // The seconds left before the code melts ("{seconds}").
    static constexpr const char* MELTS_IN_TERM = "Localization/snowflakeScreen_meltsIn";

    eng::Ref<eng::Text> titleText;
    int soundTickCount = 12;
    eng::Ref<eng::Text> tapText;
    eng::Ref<eng::Text> animalNameText;
    eng::Ref<eng::Text> meltText;  // shown while the code shows
    eng::Ref<QREncodeTest> encoder;
    eng::Ref<eng::SceneObject> content;
    const eng::Template* qrCodeSnowFlake = nullptr;
    eng::Ref<eng::Image> qrCode_AnimalIMG;
    eng::Ref<eng::Button> helpBTN;
    int tutoID = 2;
    EConstellation type = EConstellation::BaldEagle;
    eng::Ref<eng::Button> currentBtn;
    eng::Ref<Flake> currentFlake;

    static void Describe(eng::Fields<GenerateQRCodeScreen>& f);

    // The code's text: the constellation's name, ":", the ticks in decimal.
    [[nodiscard]] static std::string CodeText(EConstellation aType, eng::Ticks aTicks);
    // Tapping the snowflake: makes the code, starts the cooldown and saves.
    void ShowQRCode();
    void OnBtnClickBack() override;
    [[nodiscard]] bool CodeMade() const { return mCodeMade; }
    // The ticks the shown code carries (when made).
    [[nodiscard]] eng::Ticks CodeTicks() const { return mCodeTicks; }

protected:
    void OnInit(const std::any& aParameter) override;
    void OnStart() override;
    void OnDestroy() override;
    void OnShow(bool aBackward = false) override;
    void OnBeforeShow() override;
    void OnHide(bool aBackward = false) override;
    void OnBeforeHide() override;

private:
    void OnHelp();
    void OnQRCodeGenerated();
    void Listen(bool aOn);
    eng::Routine Countdown();
    // "The code melts in 7 s"; hidden at 0.
    void ShowSecondsLeft(int aSeconds);

    bool mListening = false;
    bool mHasType = false;
    bool mCodeMade = false;
    eng::Ticks mCodeTicks = 0;
    eng::RoutineHandle mCountdown;
};

}  // namespace game
