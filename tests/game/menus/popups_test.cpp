// The tutorial's two modes, the invalid-code popup with its tap-to-close
// background, and the quit popup.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/menus/CustomBlocker.h"
#include "game/menus/QuitPopUp.h"
#include "game/menus/TutorialPopupScreen.h"
#include "tests/game/hunt/HuntFixture.h"

namespace {

using game::EGlobalEvent;
using game::EScreen;
using game::TutorialPopupScreen;

// Adds two listeners and three helpers to the hunt fixture, which supplies sky, manager, Show and
// the frame stepping used below.
class PopupTest : public hunttest::HuntTest {
protected:
    void SetUp() override {
        HuntTest::SetUp();
        // Both listeners are in place before a popup is shown, so the Take() checks can compare
        // the exact list of close events.
        sky->log->Listen<EGlobalEvent::OnTutoPopupClosed>();
        sky->log->Listen<EGlobalEvent::OnInvalidPopupClosed>();
    }
    // Reads the label on screen, so a test can tell a stale text from a CurrentID() that did move.
    std::string Page() const { return TextOf(EScreen::TutoPopup, "Panel/TutoText"); }
    void BackKey() {
        // Queuing alone does nothing yet: the 15 frames deliver the key and leave time for a popup
        // to close, so callers can check HaveScreen straight away.
        World().GetInput().QueueKeyTap(eng::Input::BACK_KEY);
        Frames(15);
    }
    // A press and release at a screen point, as a finger would.
    void Tap(eng::Vector2 aPoint) {
        // Press and release are both queued before a single frame runs. Two Taps in a row are
        // therefore one frame apart, and a caller that expects a close must run more frames
        // itself.
        World().GetInput().QueuePointerPress(aPoint);
        World().GetInput().QueuePointerRelease(aPoint);
        Frames(1);
    }
};

TEST_F(PopupTest, FirstLaunchTutorialOnlyLetsGoFromItsLastPage) {
    // The bool selects the first-launch mode, where back starts locked. The help test passes an
    // int, which is a page, so true and 1 are not interchangeable here.
    auto* tuto = Show<TutorialPopupScreen>(EScreen::TutoPopup, true);
    ASSERT_NE(tuto, nullptr);
    EXPECT_EQ(tuto->CurrentID(), 0);
    EXPECT_EQ(Page(), Translate(TutorialPopupScreen::PAGE_TERMS[0]));
    const eng::Text* backLabel = tuto->m_BtnBack->GetObject().GetComponentInChildren<eng::Text>();
    ASSERT_NE(backLabel, nullptr);
    EXPECT_FALSE(tuto->m_BtnBack->IsInteractable());
    EXPECT_FLOAT_EQ(backLabel->GetColor().a, 0.5f);
    EXPECT_FALSE(tuto->previousBTN->IsInteractable());
    BackKey();
    ASSERT_TRUE(manager->HaveScreen(EScreen::TutoPopup));  // the device's back key is dead too

    // From page 0 to page 1: previous comes alive, but back stays locked because page 2 is the
    // last.
    tuto->nextBTN->Press();
    EXPECT_TRUE(tuto->previousBTN->IsInteractable());
    EXPECT_FALSE(tuto->m_BtnBack->IsInteractable());
    tuto->nextBTN->Press();
    EXPECT_EQ(tuto->CurrentID(), 2);
    EXPECT_EQ(Page(), Translate(TutorialPopupScreen::PAGE_TERMS[2]));
    EXPECT_FALSE(tuto->nextBTN->IsInteractable());
    EXPECT_TRUE(tuto->m_BtnBack->IsInteractable());
    EXPECT_FLOAT_EQ(backLabel->GetColor().a, 1.0f);
    tuto->previousBTN->Press();  // unlocked for good in this popup
    EXPECT_TRUE(tuto->m_BtnBack->IsInteractable());

    // Reaching the last page does not mark the tutorial as shown; the flag is expected only after
    // the popup has closed.
    EXPECT_FALSE(sky->saves->GetUserSave().TutoAlreadyShown());
    tuto->m_BtnBack->Press();
    Frames(15);
    EXPECT_FALSE(manager->HaveScreen(EScreen::TutoPopup));
    EXPECT_TRUE(sky->saves->GetUserSave().TutoAlreadyShown());
    EXPECT_EQ(sky->log->Take(), skytest::Names{"OnTutoPopupClosed"});
}

TEST_F(PopupTest, HelpOpensTheTutorialAtItsPageWithBackAvailable) {
    auto* tuto = Show<TutorialPopupScreen>(EScreen::TutoPopup, 1);
    ASSERT_NE(tuto, nullptr);
    EXPECT_EQ(Page(), Translate(TutorialPopupScreen::PAGE_TERMS[1]));
    EXPECT_TRUE(tuto->m_BtnBack->IsInteractable());
    EXPECT_TRUE(tuto->previousBTN->IsInteractable());
    tuto->previousBTN->Press();
    EXPECT_EQ(tuto->CurrentID(), 0);
    EXPECT_FALSE(tuto->previousBTN->IsInteractable());
    // Unlike at first launch, the key works on page 0 though the last page was never visited.
    BackKey();
    EXPECT_FALSE(manager->HaveScreen(EScreen::TutoPopup));
    EXPECT_EQ(sky->log->Take(), skytest::Names{"OnTutoPopupClosed"});
}

TEST_F(PopupTest, APageOutsideTheTutorialShowsTheNearestOne) {
    // The pages run from 0 to 2, so 7 is brought down to 2.
    auto* tuto = Show<TutorialPopupScreen>(EScreen::TutoPopup, 7);
    ASSERT_NE(tuto, nullptr);
    EXPECT_EQ(tuto->CurrentID(), 2);
    EXPECT_EQ(Page(), Translate(TutorialPopupScreen::PAGE_TERMS[2]));
}

TEST_F(PopupTest, TheInvalidCodeBackgroundClosesOnTheFirstTapAfterOneSecond) {
    const std::string message = "Invalid QR Code, Scan valid QRCode to spawn a specific Night Sky!";
    ASSERT_NE(Show<game::BaseScreen>(EScreen::InvalidQRCodePopUp, message), nullptr);  // about 0.5 s in
    EXPECT_EQ(TextOf(EScreen::InvalidQRCodePopUp, "Panel/ErrorText"), message);
    const eng::Vector2 corner{4, 4};  // the dimmed background, outside the panel
    Tap(corner);
    // Waiting as long as a close takes shows that the early tap was dropped, not merely delayed.
    Frames(15);
    EXPECT_TRUE(manager->HaveScreen(EScreen::InvalidQRCodePopUp));
    // About 0.5 s from Show, 0.5 s here and the frames between add up to more than the one second
    // the background waits.
    Seconds(0.5f);
    Tap(corner);
    // This tap lands one frame after the one that closes; the single event expected at the end
    // shows that the popup does not close twice.
    Tap(corner);
    Frames(15);
    EXPECT_FALSE(manager->HaveScreen(EScreen::InvalidQRCodePopUp));
    EXPECT_EQ(sky->log->Take(), skytest::Names{"OnInvalidPopupClosed"});
}

TEST_F(PopupTest, AnAutoClosingBackgroundHidesItsScreenOnceTheManagersAreReady) {
    auto* service = World().CreateObject("GameService")->AddComponent<hunttest::TestGameService>();
    game::BaseScreen* popup = Show<game::BaseScreen>(EScreen::QuitPopUp);
    ASSERT_NE(popup, nullptr);
    auto* blocker = popup->GetObject().Find("Panel")->AddComponent<game::CustomBlocker>();
    // The delay runs from when the blocker was added, so 1.1 s is just past its one second.
    Seconds(1.1f);
    ASSERT_TRUE(blocker->IsArmed());
    service->managersReady = false;
    blocker->OnClick();  // acts once, even when it could not close
    Frames(15);
    EXPECT_TRUE(manager->HaveScreen(EScreen::QuitPopUp));
    EXPECT_FALSE(blocker->IsArmed());

    // The first blocker has spent its only click, so a fresh one goes on another object and needs
    // its own 1.1 s to arm.
    blocker = popup->GetObject().Find("Panel/Title")->AddComponent<game::CustomBlocker>();
    Seconds(1.1f);
    service->managersReady = true;
    blocker->OnClick();
    Frames(15);
    EXPECT_FALSE(manager->HaveScreen(EScreen::QuitPopUp));
}

TEST_F(PopupTest, QuitQuitsAndBackOnlyCloses) {
    auto* quit = Show<game::QuitPopUp>(EScreen::QuitPopUp);
    ASSERT_NE(quit, nullptr);
    quit->m_BtnBack->Press();
    Frames(15);
    EXPECT_FALSE(manager->HaveScreen(EScreen::QuitPopUp));
    EXPECT_FALSE(World().IsQuitRequested());
    // The popup closed above, so it is shown again and the old pointer replaced.
    quit = Show<game::QuitPopUp>(EScreen::QuitPopUp);
    quit->quitBtn->Press();
    EXPECT_TRUE(World().IsQuitRequested());
}

// A page cannot close its tab: no quit button that does nothing, but the
// finds saved as the popup opens, and words that say so.
TEST_F(PopupTest, WhereTheProgramCannotEndTheQuitPopupSavesAndSaysTheTabCanBeClosed) {
    // Set before Show, since the popup saves while it opens.
    World().SetCanQuit(false);
    int saves = 0;
    // The comparison adds 1 for each matching message and 0 for the others.
    const std::uint64_t token = eng::Log::Subscribe([&saves](const eng::LogMessage& aMessage) {
        saves += aMessage.text == "Save completed!";
    });
    auto* quit = Show<game::QuitPopUp>(EScreen::QuitPopUp);
    // Unsubscribes before the ASSERT, which returns on failure: the lambda refers to the local
    // saves and must not outlive it.
    eng::Log::Unsubscribe(token);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(quit->quitBtn->GetObject().IsActiveInHierarchy());
    EXPECT_EQ(TextOf(EScreen::QuitPopUp, "Panel/Body"), Translate(game::QuitPopUp::PAGE_BODY_TERM));
    // Guards the check above, which would also pass if the term had no translation and both sides
    // came out as the bare term.
    EXPECT_NE(Translate(game::QuitPopUp::PAGE_BODY_TERM), game::QuitPopUp::PAGE_BODY_TERM);
    quit->m_BtnBack->Press();
    Frames(15);
    EXPECT_FALSE(manager->HaveScreen(EScreen::QuitPopUp));
    EXPECT_FALSE(World().IsQuitRequested());
}

}  // namespace
