// The QR scan screen: the help button's glow timer, the help action, the
// confirmation effect and the contest steps it counts.
#include <gtest/gtest.h>

#include "game/hunt/DadIvuvQRCodeScreen.h"
#include "tests/game/hunt/HuntFixture.h"

namespace {

using game::DadIvuvQRCodeScreen;
using game::EGlobalEvent;
using game::EScreen;

// Each test starts with the scan screen already shown and half a second of screen time gone.
class QrScreenTest : public hunttest::HuntTest {
protected:
    // The base set-up runs first because World() and sky are inherited, and ASSERT_NE keeps a test
    // body from running on a null screen.
    void SetUp() override {
        HuntTest::SetUp();
        service = World().CreateObject("GameService")->AddComponent<hunttest::TestGameService>();
        sky->log->Listen<EGlobalEvent::OnQRCodeScanEffectFinished>();
        screen = Show<DadIvuvQRCodeScreen>(EScreen::DadIvuvQRCode);  // 0.5 s
        ASSERT_NE(screen, nullptr);
    }
    std::string_view Glow() const { return screen->helpBtnAnimator->GetCurrentStateName(); }

    hunttest::TestGameService* service = nullptr;
    DadIvuvQRCodeScreen* screen = nullptr;
};

TEST_F(QrScreenTest, TheHelpButtonGlowsTenSecondsInOnce) {
    // Counted with the 0.5 s from SetUp this makes 9.8 s, just short of the ten; the next step
    // reaches 10.1 s.
    Seconds(9.3f);
    EXPECT_EQ(Glow(), "UI_Anim_BTN_Glowy_Empty");
    Seconds(0.3f);
    EXPECT_EQ(Glow(), "UI_Anim_BTN_Glowy_Idle");
    screen->StopGlow();
    Seconds(20);
    EXPECT_EQ(Glow(), "UI_Anim_BTN_Glowy_Empty");
}

TEST_F(QrScreenTest, HelpBeforeTheGlowStopsTheTimerAndOpensPageZero) {
    Seconds(3);
    screen->infoBTN->Press();
    Frames(15);
    EXPECT_TRUE(manager->HaveScreen(EScreen::TutoPopup));
    // With the 3 s before the press and the 0.5 s from SetUp this passes 15 s, well beyond the
    // moment an untouched timer would start the glow.
    Seconds(12);
    EXPECT_EQ(Glow(), "UI_Anim_BTN_Glowy_Empty");
}

TEST_F(QrScreenTest, AnAcceptedScanPlaysItsEffectThenHandsOverAndCountsTheContestSteps) {
    Events().Dispatch(EGlobalEvent::OnQRCodeScanned);
    EXPECT_TRUE(service->first);
    EXPECT_FALSE(service->second);
    EXPECT_FALSE(screen->infoBTN->IsInteractable());
    ASSERT_EQ(screen->scanFramePNL->GetChildren().size(), 1u);
    // Stops 0.1 s before the hand-over, and the next step lands 0.1 s after it, so the event is
    // pinned to timeToChangeScene.
    Seconds(screen->timeToChangeScene - 0.1f);
    EXPECT_TRUE(sky->log->Take().empty());
    Seconds(0.2f);
    EXPECT_EQ(sky->log->Take(), skytest::Names{"OnQRCodeScanEffectFinished"});
    EXPECT_TRUE(screen->scanFramePNL->GetChildren().empty());

    Events().Dispatch(EGlobalEvent::OnQRCodeScanned);
    EXPECT_TRUE(service->second);
    // A third scan changes neither flag: both steps stay counted.
    Events().Dispatch(EGlobalEvent::OnQRCodeScanned);
    EXPECT_TRUE(service->first);
    EXPECT_TRUE(service->second);
}

TEST_F(QrScreenTest, BackTellsTheScannerAndCoversTheWayHome) {
    // SetUp listens for the scan effect event alone, so this one has to be added before the press.
    sky->log->Listen<EGlobalEvent::OnReturnToMainMenu>();
    screen->m_BtnBack->Press();
    Frames(15);
    EXPECT_EQ(sky->log->Take(), skytest::Names{"OnReturnToMainMenu"});
    EXPECT_TRUE(manager->HaveScreen(EScreen::TransitionLoading));
    EXPECT_FALSE(manager->HaveScreen(EScreen::DadIvuvQRCode));
}

}  // namespace
