// The AR hunt screen: the sky it creates, its timed messages, the scan
// frame and arrow, the scanning effect and the way back.
#include <gtest/gtest.h>

#include "engine/loc/Localization.h"
#include "game/hunt/DadIvuvARScreen.h"
#include "game/hunt/HUDScreen.h"
#include "game/menus/TutorialPopupScreen.h"
#include "game/sky/SkyStation.h"
#include "tests/game/hunt/HuntFixture.h"

namespace {

using game::DadIvuvARScreen;
using game::EGlobalEvent;
using game::EScreen;

class ArScreenTest : public hunttest::HuntTest {
protected:
    // Opens the hunt for aStation and lets the ready message come and go.
    DadIvuvARScreen* Open(const std::string& aStation, bool aLetReadyPass = true) {
        DadIvuvARScreen* screen = Show<DadIvuvARScreen>(EScreen::DadIvuvAR, aStation);
        if (screen && aLetReadyPass) Seconds(6);
        return screen;
    }
    bool Messaging(DadIvuvARScreen* aScreen) const { return aScreen->animator->GetBool("Messaging_Actived"); }
    bool ScanFrame(DadIvuvARScreen* aScreen) const { return aScreen->animator->GetBool("Gyro_Actived"); }
    std::string Message() const { return TextOf(EScreen::DadIvuvAR, "Panel/MessagePanel/MessagingText"); }
};

TEST_F(ArScreenTest, OpensTheHudAndTheStationSkyThenSaysReady) {
    DadIvuvARScreen* screen = Open("station3", false);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(manager->HaveScreen(EScreen::HUDCollectionMenu));
    EXPECT_EQ(screen->StrData(), "station3");
    const game::SkyStation* station = World().FindObjectOfType<game::SkyStation>();
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->GetObject().GetScene()->GetName(), "ARSkydomeScene");
    EXPECT_TRUE(Messaging(screen));
    EXPECT_EQ(Message(), Translate(DadIvuvARScreen::READY_TERM));
    EXPECT_FALSE(ScanFrame(screen));
    Seconds(4.5f);  // about 4.9 s since the message came up
    EXPECT_TRUE(Messaging(screen));
    Seconds(0.2f);
    EXPECT_FALSE(Messaging(screen));
    EXPECT_FALSE(ScanFrame(screen));  // the panel is still closing
    Seconds(0.5f);
    EXPECT_TRUE(ScanFrame(screen));
}

TEST_F(ArScreenTest, AParameterThatIsNoStationGivesAnEmptySkyAndStillTheReadyMessage) {
    DadIvuvARScreen* screen = Open("Station3", false);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(World().FindObjectOfType<game::SkyStation>(), nullptr);
    EXPECT_TRUE(Messaging(screen));
}

TEST_F(ArScreenTest, ANewMessageReplacesTheShownOneAndRestartsItsTime) {
    DadIvuvARScreen* screen = Open("station3");
    Events().Dispatch(EGlobalEvent::OnAllConstellationFound, {std::string("all found")});
    Seconds(3);
    Events().Dispatch(EGlobalEvent::OnAllConstellationReset, {std::string("reset")});
    EXPECT_EQ(Message(), "reset");
    Seconds(4.9f);
    EXPECT_TRUE(Messaging(screen));
    Seconds(0.2f);
    EXPECT_FALSE(Messaging(screen));
}

TEST_F(ArScreenTest, AMessageWaitsForTheBannerToGo) {
    DadIvuvARScreen* screen = Open("station3");
    Events().Dispatch(EGlobalEvent::OnNotificationShow, {false});
    Events().Dispatch(EGlobalEvent::OnAllConstellationFound, {std::string("all found")});
    Seconds(2);
    EXPECT_FALSE(Messaging(screen));
    Events().Dispatch(EGlobalEvent::OnNotificationHide, {true});
    Frames(2);
    EXPECT_TRUE(Messaging(screen));
    EXPECT_EQ(Message(), "all found");
    Seconds(4.8f);
    EXPECT_TRUE(Messaging(screen));
}

// The menu opens over the panel's place: the panel goes while it is open and
// its message comes back in full once it closes; one sent meanwhile waits.
TEST_F(ArScreenTest, TheOpenCollectionMenuHoldsTheMessageUntilItCloses) {
    DadIvuvARScreen* screen = Open("station3");
    Events().Dispatch(EGlobalEvent::OnAllConstellationReset, {std::string("reset")});
    Seconds(1);
    ASSERT_TRUE(Messaging(screen));
    Events().Dispatch(EGlobalEvent::OnCollectionMenuOpened);
    EXPECT_FALSE(Messaging(screen));
    Seconds(8);  // longer than the message's own lifetime
    EXPECT_FALSE(Messaging(screen));
    Events().Dispatch(EGlobalEvent::OnCollectionMenuClosed);
    Frames(1);
    EXPECT_TRUE(Messaging(screen));
    EXPECT_EQ(Message(), "reset");
    Seconds(4.8f);
    EXPECT_TRUE(Messaging(screen));
    Seconds(0.4f);
    EXPECT_FALSE(Messaging(screen));
    Seconds(1);
    Events().Dispatch(EGlobalEvent::OnCollectionMenuOpened);
    Events().Dispatch(EGlobalEvent::OnCollectionMenuClosed);
    Frames(1);
    EXPECT_FALSE(Messaging(screen));  // a message that had ended stays gone

    Events().Dispatch(EGlobalEvent::OnCollectionMenuOpened);
    Events().Dispatch(EGlobalEvent::OnAllConstellationFound, {std::string("all found")});
    Seconds(2);
    EXPECT_FALSE(Messaging(screen));
    Events().Dispatch(EGlobalEvent::OnCollectionMenuClosed);
    Frames(2);
    EXPECT_TRUE(Messaging(screen));
    EXPECT_EQ(Message(), "all found");
}

TEST_F(ArScreenTest, ARevealHidesTheMessageForGoodAndRunsTheEffectUntilItStops) {
    DadIvuvARScreen* screen = Open("station3");
    Events().Dispatch(EGlobalEvent::OnAllConstellationFound, {std::string("all found")});
    Frames(1);
    ASSERT_TRUE(Messaging(screen));
    Events().Dispatch(EGlobalEvent::OnScanningConstellation);
    EXPECT_FALSE(Messaging(screen));
    EXPECT_TRUE(ScanFrame(screen));
    eng::ParticleSystem* effect = screen->ScanningEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetObject().GetParent(), screen->gyroFramePNL.Get());
    Seconds(6);
    EXPECT_FALSE(Messaging(screen));  // the cancelled message does not come back
    EXPECT_TRUE(effect->IsEmitting());

    eng::Ref<eng::ParticleSystem> running(effect);
    Events().Dispatch(EGlobalEvent::OnStopScanningConstellation);
    EXPECT_EQ(screen->ScanningEffect(), nullptr);
    EXPECT_FALSE(running->IsLooping());
    Seconds(3);
    EXPECT_FALSE(running);  // its particles died out and it went
    Events().Dispatch(EGlobalEvent::OnScanningConstellation);
    EXPECT_NE(screen->ScanningEffect(), nullptr);  // a new copy for every reveal
}

TEST_F(ArScreenTest, TheScanFrameStaysHiddenWhileTheArrowAsksToLookUp) {
    DadIvuvARScreen* screen = Open("station3");
    ASSERT_TRUE(ScanFrame(screen));
    Events().Dispatch(EGlobalEvent::OnStopLookingForConstellation);
    EXPECT_FALSE(ScanFrame(screen));
    Events().Dispatch(EGlobalEvent::OnAllConstellationFound, {std::string("all found")});
    Seconds(6);  // the message ends while the arrow is up
    EXPECT_FALSE(ScanFrame(screen));
    Events().Dispatch(EGlobalEvent::OnLookingForConstellation);
    EXPECT_TRUE(ScanFrame(screen));

    // Looking up while a message shows: the frame waits for the message.
    Events().Dispatch(EGlobalEvent::OnStopLookingForConstellation);
    Events().Dispatch(EGlobalEvent::OnAllConstellationReset, {std::string("reset")});
    Frames(1);
    Events().Dispatch(EGlobalEvent::OnLookingForConstellation);
    EXPECT_FALSE(ScanFrame(screen));
}

// Looking down opens the HUD's collection menu over the hunt: the look-up
// arrow waits under it, and comes back if the menu closes first.
TEST_F(ArScreenTest, TheLookUpArrowStaysHiddenWhileTheCollectionMenuIsOpen) {
    DadIvuvARScreen* screen = Open("station3");
    ASSERT_NE(screen, nullptr);
    const eng::SceneObject* arrow = screen->GetObject().Find("Panel/ArrowUp");
    ASSERT_NE(arrow, nullptr);
    const auto shown = [&] { return arrow->IsActiveInHierarchy(); };
    Events().Dispatch(EGlobalEvent::OnStopLookingForConstellation);
    EXPECT_TRUE(shown());
    Events().Dispatch(EGlobalEvent::OnDeviceLookDown);  // the HUD opens its menu
    Frames(15);
    ASSERT_EQ(manager->GetScreen<game::HUDScreen>(EScreen::HUDCollectionMenu)->menuAnimator->GetCurrentStateName(), "Menu_Idle");
    EXPECT_FALSE(shown());
    Events().Dispatch(EGlobalEvent::OnStopLookingForConstellation);  // still away: still under the menu
    EXPECT_FALSE(shown());
    manager->GetScreen<game::HUDScreen>(EScreen::HUDCollectionMenu)->closeBtn->Press();
    Frames(15);
    EXPECT_TRUE(shown());  // closed while the player still looks away
    Events().Dispatch(EGlobalEvent::OnLookingForConstellation);
    EXPECT_FALSE(shown());
}

TEST_F(ArScreenTest, HelpOpensTheTutorialAtTheHuntPage) {
    DadIvuvARScreen* screen = Open("station3", false);
    ASSERT_NE(screen, nullptr);
    screen->helpBTN->Press();
    Frames(15);
    const auto* tuto = manager->GetScreen<game::TutorialPopupScreen>(EScreen::TutoPopup);
    ASSERT_NE(tuto, nullptr);
    EXPECT_EQ(tuto->CurrentID(), 1);
    EXPECT_FALSE(tuto->FirstTimeInTuto());
}

TEST_F(ArScreenTest, BackLeavesThroughTheLoadingCoverAndTakesTheHudAndSkyAlong) {
    sky->log->Listen<EGlobalEvent::OnReturnToMainMenu>();
    sky->saves->GetUserSave().SetTutoAlreadyShown(true);  // no first-launch tutorial on the menu
    ASSERT_TRUE(manager->Show(EScreen::MainMenu, game::EScreenHistory::Register));
    Frames(15);
    DadIvuvARScreen* screen = Open("station3", false);
    ASSERT_NE(screen, nullptr);
    screen->m_BtnBack->Press();
    Frames(20);
    EXPECT_EQ(sky->log->Take(), skytest::Names{"OnReturnToMainMenu"});
    EXPECT_FALSE(manager->HaveScreen(EScreen::DadIvuvAR));
    EXPECT_FALSE(manager->HaveScreen(EScreen::HUDCollectionMenu));
    EXPECT_TRUE(manager->HaveScreen(EScreen::MainMenu));
    EXPECT_FALSE(manager->HaveScreen(EScreen::TransitionLoading));  // the menu takes the cover away as it shows
    EXPECT_FALSE(World().IsSceneLoaded("ARSkydomeScene"));
}

}  // namespace
