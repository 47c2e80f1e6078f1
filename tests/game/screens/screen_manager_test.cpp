/*
 * Drives a screen manager through a test world frame by frame and checks which screens are live,
 * in what order their hooks run and what the back history holds. The fixture's listeners append to
 * the same log that holds the screens' own hooks, so manager events and hooks compare as one
 * sequence. A test makes a request, advances the world with Frames or Settle, then asserts; the
 * moment matters, because the same query can answer differently one frame later. The history's
 * registration rules are also tested alone, with a fake screen and no world.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/screens/ScreenHistory.h"
#include "tests/game/LogCapture.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

using game::EScreen;
using game::EScreenHistory;
using game::EScreenLayers;
using screentest::Hooks;
using screentest::TestScreen;
using Strings = std::vector<std::string>;

class ScreenManagerTest : public screentest::ScreenTest {
protected:
    // The listeners are added after the base SetUp has prepared the fixture. They capture nothing
    // and write only to the shared log, so they hold no reference into a test body.
    void SetUp() override {
        ScreenTest::SetUp();
        // An entry such as "MainMenu:instantiated" comes back from HooksOf("MainMenu") as
        // "instantiated", so the name, the colon and the hook must keep this form.
        manager->ScreenInstantiated.AddListener([](game::BaseScreen* s) { Hooks().push_back(s->GetName() + ":instantiated"); });
        manager->OnScreenShow.AddListener([](game::BaseScreen* s) { Hooks().push_back(s->GetName() + ":OnScreenShow"); });
        manager->OnScreenHide.AddListener([](game::BaseScreen* s) { Hooks().push_back(s->GetName() + ":OnScreenHide"); });
    }
    // The frame in which a hook of a screen ran, noted by a listener.
    std::int64_t Now() const { return world.GetTime().frameCount; }
    // The device back key, pressed and released, and one frame for it to arrive.
    void PressBack() {
        // The tap is only queued here, so without the frame that follows nobody would have seen
        // it. That frame delivers the key but does not finish an animated hide it may start;
        // callers use Settle for that.
        world.GetInput().QueueKeyTap(eng::Input::BACK_KEY);
        Frames(1);
    }
};

// If the show is asked for in frame N, creation and OnBeforeActivate happen in N, OnInit in N+1
// and the show itself in N+2. OnAfterShow and OnActivate wait for the "in" state to end, however
// long it plays.
TEST_F(ScreenManagerTest, AnimatedScreenRunsItsHooksInOrderOverLaterFrames) {
    std::map<std::string, std::int64_t> frameOf;
    manager->OnScreenShow.AddListener([&](game::BaseScreen*) { frameOf["show"] = Now(); });
    ASSERT_TRUE(manager->Show(EScreen::MainMenu, EScreenHistory::Register));
    EXPECT_FALSE(manager->HaveScreen(EScreen::MainMenu));  // not live in the frame it was asked for
    EXPECT_EQ(HooksOf("MainMenu"), (Strings{"instantiated", "OnBeforeActivate"}));
    Frames(1);
    EXPECT_TRUE(manager->HaveScreen(EScreen::MainMenu));
    // Only the newest hook is compared while frames are stepped one by one; the whole sequence is
    // compared once the screen has settled.
    EXPECT_EQ(HooksOf("MainMenu").back(), "OnInit");
    Frames(1);  // the queue executes the show
    EXPECT_EQ(HooksOf("MainMenu").back(), "OnScreenShow");
    EXPECT_TRUE(manager->InTransition());
    Settle();
    EXPECT_FALSE(manager->InTransition());
    EXPECT_EQ(HooksOf("MainMenu"), (Strings{"instantiated", "OnBeforeActivate", "OnInit", "OnBeforeShow", "OnScreenShow",
                                            "OnAfterShow", "OnActivate"}));
    EXPECT_EQ(manager->History().HistoryList().size(), 1u);

    // The log is emptied so that the lists below hold the hooks of the hide alone.
    Hooks().clear();
    TestScreen* screen = Screen(EScreen::MainMenu);
    // The screen is destroyed during this test. The Ref turns false when that happens, while the
    // raw pointer would dangle, so the raw pointer is used only before the next frame runs.
    eng::Ref<TestScreen> ref(screen);
    ASSERT_TRUE(manager->Hide(EScreen::MainMenu));
    // An accepted hide counts at once: the screen is neither live nor interactable from here on,
    // although its object exists until the "out" state ends and the queue starts the hide only in
    // the next frame.
    EXPECT_FALSE(manager->HaveScreen(EScreen::MainMenu));
    EXPECT_FALSE(screen->IsInteractable());
    EXPECT_EQ(HooksOf("MainMenu"), (Strings{"OnBeforeDeactivate"}));
    Frames(1);
    EXPECT_EQ(HooksOf("MainMenu"), (Strings{"OnBeforeDeactivate", "OnBeforeHide", "OnScreenHide"}));
    EXPECT_TRUE(ref);  // the "out" state is still playing
    Settle();
    EXPECT_EQ(HooksOf("MainMenu"), (Strings{"OnBeforeDeactivate", "OnBeforeHide", "OnScreenHide", "OnAfterHide", "OnDeactivate"}));
    EXPECT_FALSE(ref);  // destroyed at the end of the frame its "out" state was left
}

// A screen without animation gets OnShow(false) and OnHide(false) in place of the before and after
// pairs. With no state to wait for, two frames complete its show and one completes its hide.
TEST_F(ScreenManagerTest, PlainScreenBecomesVisibleAndInvisibleAtOnce) {
    ASSERT_TRUE(manager->Show(EScreen::QuitPopUp));
    Frames(2);
    EXPECT_EQ(HooksOf("QuitPopUp"), (Strings{"instantiated", "OnBeforeActivate", "OnInit", "OnShow(false)", "OnScreenShow"}));
    EXPECT_FALSE(manager->InTransition());
    eng::Ref<TestScreen> ref(Screen(EScreen::QuitPopUp));
    Hooks().clear();
    ASSERT_TRUE(manager->Hide(EScreen::QuitPopUp));
    Frames(1);
    EXPECT_EQ(HooksOf("QuitPopUp"), (Strings{"OnBeforeDeactivate", "OnHide(false)", "OnScreenHide"}));
    // There is no "out" state to keep the object alive, so it is gone by the end of the frame that
    // carried out the hide.
    EXPECT_FALSE(ref);

    // The instant forms skip the queue, and an instant hide skips OnBeforeDeactivate.
    Hooks().clear();
    // One frame is enough here, against two for the queued show: the screen still gets OnInit in
    // the frame after creation, but does not wait for a turn in the queue.
    ASSERT_TRUE(manager->ShowInstant(EScreen::QuitPopUp));
    Frames(1);
    EXPECT_EQ(HooksOf("QuitPopUp"), (Strings{"instantiated", "OnBeforeActivate", "OnInit", "OnShow(false)", "OnScreenShow"}));
    Hooks().clear();
    ASSERT_TRUE(manager->HideInstant(EScreen::QuitPopUp));
    // No frame runs between the call and this check, so both hooks must have run inside
    // HideInstant itself.
    EXPECT_EQ(HooksOf("QuitPopUp"), (Strings{"OnHide(false)", "OnScreenHide"}));
}

TEST_F(ScreenManagerTest, QueueRunsOneCommandAtATimeAndWaitsForTransitions) {
    std::vector<std::pair<std::string, std::int64_t>> shows;
    manager->OnScreenShow.AddListener([&](game::BaseScreen* s) { shows.emplace_back(s->GetName(), Now()); });
    std::int64_t activated = 0;
    // All three requests are made in one frame, so the spacing of the recorded shows comes from
    // the queue and not from when they were asked for.
    manager->Show(EScreen::MainMenu);
    manager->Show(EScreen::HUDCollectionMenu);
    manager->Show(EScreen::TitleLoading);
    Frames(2);
    // The menu has to exist before a listener can be added to it, and the listener has to be there
    // before the "in" state ends, or activated would stay 0. Two frames in, the show has started
    // and its transition is still playing.
    Screen(EScreen::MainMenu)->ActivatedStateChanged.AddListener([&](bool a) { if (a) activated = Now(); });
    Settle();
    ASSERT_EQ(shows.size(), 3u);
    EXPECT_EQ(shows[0].first, "MainMenu");
    // The second waits for the first one's "in" state to end; the third (after a
    // screen without transition) starts on the next frame.
    EXPECT_EQ(shows[1].second, activated + 1);
    // If the main menu were activated in frame 20, the second show would run in frame 21 and this
    // third one in frame 22.
    EXPECT_EQ(shows[2].second, shows[1].second + 1);
}

TEST_F(ScreenManagerTest, GroupQueuesItsHidesFirstThenItsShowsTogether) {
    manager->Show(EScreen::DefaultBackground);
    Settle();
    std::vector<std::pair<std::string, std::int64_t>> events;
    manager->OnScreenShow.AddListener([&](game::BaseScreen* s) { events.emplace_back("show " + s->GetName(), Now()); });
    manager->OnScreenHide.AddListener([&](game::BaseScreen* s) { events.emplace_back("hide " + s->GetName(), Now()); });
    // The requests are made as show, hide, show, so the expected order below can come only from
    // the group sorting hides before shows, not from the order of the calls.
    manager->BeginScreenGroup();
    manager->Show(EScreen::MainMenu);
    manager->Hide(EScreen::DefaultBackground);
    manager->Show(EScreen::HUDCollectionMenu);
    manager->EndScreenGroup();
    Settle();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].first, "hide DefaultBackground");
    EXPECT_EQ(events[1].first, "show MainMenu");
    EXPECT_EQ(events[2].first, "show HUDCollectionMenu");
    // The grouped shows share one frame, where ungrouped requests would be run one per frame.
    EXPECT_EQ(events[1].second, events[2].second);
    EXPECT_LT(events[0].second, events[1].second);
}

// A group that waited for a member which never goes through the queue would block the commands
// after it. The four requests cover an instant show, a show with nothing to do, a real one and a
// refused one; only the real one has to be waited for.
TEST_F(ScreenManagerTest, GroupsDoNotHangOnInstantShowsLiveScreensOrRefusals) {
    manager->Show(EScreen::HUDCollectionMenu);
    Settle();
    // The counter starts after the collection menu has settled, so that first show is not in it.
    // It reaches 2 with the group and 3 with the popup, which proves that the queue is free again.
    int shows = 0;
    manager->OnScreenShow.AddListener([&](game::BaseScreen*) { ++shows; });
    manager->BeginScreenGroup();
    manager->ShowInstant(EScreen::TransitionLoading);  // skips the queue and the group
    manager->Show(EScreen::HUDCollectionMenu);         // already live on a multi-screen layer: nothing
    manager->Show(EScreen::MainMenu);
    EXPECT_FALSE(manager->Show(EScreen::MainMenu));    // its copy is being created
    manager->EndScreenGroup();
    Settle();
    EXPECT_EQ(shows, 2);  // TransitionLoading at once, MainMenu through the group
    EXPECT_TRUE(manager->HaveScreen(EScreen::MainMenu));
    EXPECT_FALSE(manager->InTransition());
    // Later commands still run.
    manager->Show(EScreen::QuitPopUp);
    Settle();
    EXPECT_EQ(shows, 3);
}

// The refusal applies from the request until the copy is live, and to the queued and the instant
// form alike. Each refused call logs one warning, which makes two here.
TEST_F(ScreenManagerTest, SecondShowWhileTheFirstCopyIsCreatedIsRefused) {
    gametest::LogCapture log;
    EXPECT_TRUE(manager->Show(EScreen::HUDCollectionMenu));
    EXPECT_FALSE(manager->Show(EScreen::HUDCollectionMenu));
    EXPECT_FALSE(manager->ShowInstant(EScreen::HUDCollectionMenu));
    Settle();
    EXPECT_EQ(manager->GetAllScreenFromLayer(EScreenLayers::Hud).size(), 1u);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "already being created"), 2);
    // Once live, another show on a multi-screen layer does nothing.
    EXPECT_TRUE(manager->Show(EScreen::HUDCollectionMenu));
    Settle();
    EXPECT_EQ(manager->GetAllScreenFromLayer(EScreenLayers::Hud).size(), 1u);
}

// On a single-screen layer a show implies hiding the present screen, so when that screen refuses
// to hide, the show is refused too.
TEST_F(ScreenManagerTest, SingleScreenLayerHidesItsScreenFirstUnlessItRefuses) {
    manager->Show(EScreen::QuitPopUp);
    Settle();
    manager->Show(EScreen::InvalidQRCodePopUp);
    Settle();
    EXPECT_FALSE(manager->HaveScreen(EScreen::QuitPopUp));
    EXPECT_TRUE(manager->HaveScreen(EScreen::InvalidQRCodePopUp));
    EXPECT_EQ(manager->GetAllScreenFromLayer(EScreenLayers::Popup).size(), 1u);

    // With this flag set, the four requests below must all return false: the replacing show, the
    // queued hide, the instant hide and the hide of the whole layer.
    Screen(EScreen::InvalidQRCodePopUp)->m_RefuseHide = true;
    EXPECT_FALSE(manager->Show(EScreen::TutoPopup));
    EXPECT_FALSE(manager->Hide(EScreen::InvalidQRCodePopUp));
    EXPECT_FALSE(manager->HideInstant(EScreen::InvalidQRCodePopUp));
    EXPECT_FALSE(manager->HideInstantAllScreenFromLayer(EScreenLayers::Popup));
    // Time passes before the check, so a refused show that had merely been delayed would be
    // noticed.
    Settle();
    EXPECT_FALSE(manager->HaveScreen(EScreen::TutoPopup));
    EXPECT_TRUE(manager->Hide(EScreen::TutoPopup));  // not shown: nothing to refuse
}

// Both shows are accepted although the first screen is not yet live when the second is asked for.
// The second must therefore also clear away a copy still being created, or the layer would end up
// with two screens.
TEST_F(ScreenManagerTest, TwoShowsOntoASingleScreenLayerInOneFrameLeaveOnlyTheLater) {
    for (const bool instant : {false, true}) {
        // The scan screen and the hunt screen share the single-screen Foreground layer.
        if (instant) {
            EXPECT_TRUE(manager->ShowInstant(EScreen::DadIvuvQRCode));
            EXPECT_TRUE(manager->ShowInstant(EScreen::DadIvuvAR));
        } else {
            EXPECT_TRUE(manager->Show(EScreen::DadIvuvQRCode));
            EXPECT_TRUE(manager->Show(EScreen::DadIvuvAR));
        }
        Settle();
        EXPECT_FALSE(manager->HaveScreen(EScreen::DadIvuvQRCode)) << instant;
        EXPECT_TRUE(manager->HaveScreen(EScreen::DadIvuvAR)) << instant;
        EXPECT_EQ(manager->GetAllScreenFromLayer(EScreenLayers::Foreground).size(), 1u) << instant;
        // The layer is emptied so that the instant round starts from the same state as the queued
        // one.
        manager->HideInstant(EScreen::DadIvuvAR);
        Settle();
    }
}

// The history starts with two entries. If the second call were carried out as well, it would act
// on the main menu's entry, which has to remain.
TEST_F(ScreenManagerTest, TwoBacksInOneFramePopTheHistoryOnce) {
    manager->Show(EScreen::MainMenu, EScreenHistory::Register);
    Settle();
    manager->Show(EScreen::DadIvuvQRCode, EScreenHistory::Register);
    Settle();
    ASSERT_EQ(manager->History().HistoryList().size(), 2u);
    EXPECT_TRUE(manager->Back());
    EXPECT_FALSE(manager->Back());  // the first is still carried out
    Settle();
    ASSERT_EQ(manager->History().HistoryList().size(), 1u);
    // History().Back() reads the top entry and removes nothing, unlike the manager's own Back(),
    // which leaves a screen.
    EXPECT_EQ(manager->History().Back().mScreenId, EScreen::MainMenu);
    EXPECT_TRUE(manager->HaveScreen(EScreen::MainMenu));
    // Later backs still work.
    manager->Show(EScreen::DadIvuvQRCode, EScreenHistory::Register);
    Settle();
    EXPECT_TRUE(manager->Back());
    Settle();
    EXPECT_TRUE(manager->HaveScreen(EScreen::MainMenu));
    EXPECT_FALSE(manager->HaveScreen(EScreen::DadIvuvQRCode));
}

// A popup closed while the screen under it is made again (a show of the live
// scan screen on its single-screen layer) waits for that copy: no second ask.
TEST_F(ScreenManagerTest, BackToAScreenBeingMadeAgainWaitsForItsCopy) {
    gametest::LogCapture log;
    manager->Show(EScreen::MainMenu, EScreenHistory::Register);
    Settle();
    manager->Show(EScreen::DadIvuvQRCode, EScreenHistory::Register);
    Settle();
    manager->Show(EScreen::InvalidQRCodePopUp, EScreenHistory::Register);
    Settle();
    EXPECT_TRUE(manager->Show(EScreen::DadIvuvQRCode, EScreenHistory::Register));
    // This guards the premise. Were the copy already live, the back below would pass without
    // meeting the case under test.
    ASSERT_TRUE(manager->IsBeingCreated(EScreen::DadIvuvQRCode));
    EXPECT_TRUE(manager->Back());  // in the frame the new copy is made
    Settle();
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "already being created"), 0);
    EXPECT_FALSE(manager->HaveScreen(EScreen::InvalidQRCodePopUp));
    EXPECT_TRUE(manager->HaveScreen(EScreen::DadIvuvQRCode));
    EXPECT_EQ(manager->GetAllScreenFromLayer(EScreenLayers::Foreground).size(), 1u);
    const auto history = manager->History().HistoryList();
    // The popup's entry is gone and showing the scan screen again left no extra one, so the scan
    // screen and the main menu remain. The list runs from newest to oldest, so index 0 is the top.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].mScreenId, EScreen::DadIvuvQRCode);
}

// The back key reaches only screens on show: not one whose hide was accepted
// (it would close twice), nor one whose show is still queued.
TEST_F(ScreenManagerTest, BackKeySkipsScreensOnTheirWayInOrOut) {
    manager->Show(EScreen::MainMenu, EScreenHistory::Register);
    Settle();
    manager->Show(EScreen::SmallContestBriefPopUp, EScreenHistory::Register);
    Settle();
    PressBack();  // the popup goes back and starts hiding (an animated hide)
    // The popup stopped being live when its hide was accepted, but its layer holds the object
    // until the "out" state ends, so it is fetched from the layer.
    eng::Ref<TestScreen> leaving(manager->GetTopScreenByLayer<TestScreen>(EScreenLayers::Popup));
    ASSERT_TRUE(leaving);
    leaving->SetBackButtonAccess(game::EBackButtonAccess::NotAllowed);  // it would swallow a second press
    PressBack();  // the menu's: it goes back too
    Settle();
    EXPECT_FALSE(leaving);
    // If the second press had reached the leaving popup, it would have been swallowed and the menu
    // would still be live.
    EXPECT_FALSE(manager->HaveScreen(EScreen::MainMenu));
    // Two presses removed two entries, one each; a double close of the popup would not account for
    // the menu leaving.
    EXPECT_TRUE(manager->History().HistoryList().empty());

    // A popup whose show waits behind the main menu's transition is not on screen yet.
    manager->Show(EScreen::MainMenu, EScreenHistory::Register);
    manager->Show(EScreen::QuitPopUp, EScreenHistory::Register);
    // After two frames both copies exist, but the menu's transition holds the queue. The popup is
    // thus live without having been shown, which the two asserts below confirm.
    Frames(2);
    ASSERT_NE(Screen(EScreen::QuitPopUp), nullptr);
    ASSERT_FALSE(Screen(EScreen::QuitPopUp)->HasBeenShown());
    Screen(EScreen::QuitPopUp)->SetBackButtonAccess(game::EBackButtonAccess::NotAllowed);
    PressBack();
    Settle();
    EXPECT_TRUE(manager->HaveScreen(EScreen::QuitPopUp));
}

TEST_F(ScreenManagerTest, BlockingLayerKeepsLowerScreensFromInput) {
    manager->Show(EScreen::DefaultBackground);
    manager->Show(EScreen::HUDCollectionMenu);
    Settle();
    TestScreen* hud = Screen(EScreen::HUDCollectionMenu);
    EXPECT_TRUE(hud->IsInteractable());
    manager->Show(EScreen::QuitPopUp);
    // One frame makes the popup live, while its queued show runs later. Blocking therefore starts
    // with the screen being live, not with it being visible.
    Frames(1);
    EXPECT_FALSE(hud->IsInteractable());
    EXPECT_FALSE(Screen(EScreen::DefaultBackground)->IsInteractable());
    EXPECT_TRUE(Screen(EScreen::QuitPopUp)->IsInteractable());
    // A screen placed under the blocking popup starts non-interactable.
    manager->Show(EScreen::MainMenu);
    Settle();
    EXPECT_FALSE(Screen(EScreen::MainMenu)->IsInteractable());
    // A loading cover under the popup: when the popup leaves, the cover still blocks what lies below it.
    manager->Show(EScreen::TransitionLoading);
    Settle();
    manager->Hide(EScreen::QuitPopUp);
    Settle();
    // Input has to be worked out anew from the blockers that remain. Simply giving it back when
    // the popup leaves would make the screens under the cover interactable too early.
    EXPECT_FALSE(hud->IsInteractable());
    manager->Hide(EScreen::TransitionLoading);
    Settle();
    EXPECT_TRUE(hud->IsInteractable());
    EXPECT_TRUE(Screen(EScreen::MainMenu)->IsInteractable());
    // SetInteractable with the same value reports no change.
    const int changes = hud->interactableChanges;
    hud->SetInteractable(true);
    EXPECT_EQ(hud->interactableChanges, changes);
}

TEST_F(ScreenManagerTest, LayersPlaceScreensUnderTheCameraAndRenumberTheirCanvases) {
    manager->Show(EScreen::HUDCollectionMenu);
    Frames(1);
    // Both screens land on the same layer and stay there together. Their sorting orders follow the
    // order of these calls, 0 for the first and 1 for the second, and the later one is the layer's
    // top screen.
    manager->Show(EScreen::TitleLoading);
    manager->Show(EScreen::TransitionLoading);
    Frames(1);
    game::ScreenLayer* loading = manager->Layer(EScreenLayers::Loading);
    EXPECT_EQ(loading->GetName(), "3 - Loading");
    EXPECT_EQ(loading->GetObject().GetParent(), manager->RootLayers());
    auto* title = loading->GetObject().FindChild("TitleLoading")->GetComponent<eng::Canvas>();
    auto* cover = loading->GetObject().FindChild("TransitionLoading")->GetComponent<eng::Canvas>();
    EXPECT_EQ(title->GetSortingLayerName(), "Loading");
    EXPECT_FLOAT_EQ(title->GetPlaneDistance(), 200);
    EXPECT_EQ(title->GetSortingOrder(), 0);
    EXPECT_EQ(cover->GetSortingOrder(), 1);
    EXPECT_EQ(title->GetCamera(), manager->Camera());
    EXPECT_EQ(manager->GetTopScreenByLayer<TestScreen>(EScreenLayers::Loading)->GetName(), "TransitionLoading");
    // Loading draws above the Hud whatever the orders inside the layers.
    EXPECT_GT(world.GetUi().SortingLayerIndex("Loading"), world.GetUi().SortingLayerIndex("Hud"));
}

TEST_F(ScreenManagerTest, BackLeavesTheCurrentScreenAndReshowsThePreviousOne) {
    // With nothing to go back from, the call still returns true: as with Hide on a screen that is
    // not shown, nothing was refused.
    EXPECT_TRUE(manager->Back());  // empty history
    // The value 7 has to outlive the screen. This copy is destroyed by the hide, and the history
    // entry hands the parameter to the new copy that Back creates.
    manager->ShowWithParameter(EScreen::MainMenu, 7, EScreenHistory::Register);
    Settle();
    manager->Hide(EScreen::MainMenu);
    manager->Show(EScreen::DadIvuvQRCode, EScreenHistory::Register);
    Settle();
    ASSERT_EQ(manager->History().HistoryList().size(), 2u);
    EXPECT_FALSE(manager->HaveScreen(EScreen::MainMenu));

    EXPECT_TRUE(manager->Back());
    Settle();
    EXPECT_FALSE(manager->HaveScreen(EScreen::DadIvuvQRCode));
    ASSERT_TRUE(manager->HaveScreen(EScreen::MainMenu));
    // any_cast throws unless the stored type is exactly int, so this checks the type as well as
    // the value.
    EXPECT_EQ(std::any_cast<int>(Screen(EScreen::MainMenu)->Parameters()), 7);
    const auto history = manager->History().HistoryList();
    ASSERT_EQ(history.size(), 1u);  // not registered a second time
    EXPECT_EQ(history[0].mScreenId, EScreen::MainMenu);

    // Two separate things can stop a back: the access setting of the current screen, and its
    // refusal to hide. They are tried one at a time, so the first is reset before the second is
    // set.
    Screen(EScreen::MainMenu)->SetBackButtonAccess(game::EBackButtonAccess::NotAllowed);
    EXPECT_FALSE(manager->Back());
    EXPECT_TRUE(manager->HaveScreen(EScreen::MainMenu));
    Screen(EScreen::MainMenu)->SetBackButtonAccess(game::EBackButtonAccess::Allowed);
    Screen(EScreen::MainMenu)->m_RefuseHide = true;
    EXPECT_FALSE(manager->Back());
    // A refused back must leave the history alone. Popping the entry before the hide was accepted
    // would leave a live screen without its entry.
    EXPECT_EQ(manager->History().HistoryList().size(), 1u);
}

TEST_F(ScreenManagerTest, DeviceBackKeyGoesFromTheTopScreenDownByItsPolicy) {
    manager->Show(EScreen::MainMenu, EScreenHistory::Register);
    Settle();
    manager->Show(EScreen::QuitPopUp, EScreenHistory::Register);
    Settle();
    // The three settings are tried in turn on the popup: NotAllowed stops the key there, Ignored
    // passes it to the screen below, and Allowed makes the popup itself go back.
    Screen(EScreen::QuitPopUp)->SetBackButtonAccess(game::EBackButtonAccess::NotAllowed);
    PressBack();  // swallowed by the popup
    Settle();
    EXPECT_TRUE(manager->HaveScreen(EScreen::QuitPopUp));
    EXPECT_TRUE(manager->HaveScreen(EScreen::MainMenu));

    Screen(EScreen::QuitPopUp)->SetBackButtonAccess(game::EBackButtonAccess::Ignored);
    // The menu has to swallow the key in this step, since going back would remove it before the
    // last step needs it.
    Screen(EScreen::MainMenu)->SetBackButtonAccess(game::EBackButtonAccess::NotAllowed);
    PressBack();  // passed to the main menu, which swallows it
    Settle();
    EXPECT_TRUE(manager->HaveScreen(EScreen::QuitPopUp));

    Screen(EScreen::QuitPopUp)->SetBackButtonAccess(game::EBackButtonAccess::Allowed);
    PressBack();  // the popup goes back: it leaves the history and the screen
    Settle();
    EXPECT_FALSE(manager->HaveScreen(EScreen::QuitPopUp));
    EXPECT_TRUE(manager->HaveScreen(EScreen::MainMenu));
    // Only the popup's entry was removed, so a key taken by one screen does not travel on to the
    // one below.
    EXPECT_EQ(manager->History().HistoryList().size(), 1u);
}

TEST_F(ScreenManagerTest, BackButtonIsBoundOnlyWhileAPlainScreenIsShown) {
    manager->Show(EScreen::MainMenu, EScreenHistory::Register);
    Settle();
    manager->Show(EScreen::QuitPopUp, EScreenHistory::Register);
    Settle();
    TestScreen* popup = Screen(EScreen::QuitPopUp);
    eng::Button* back = popup->m_BtnBack.Get();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->onClick.ListenerCount(), 1u);
    // An animated screen gets no binding: only OnShow binds, and it never runs for it.
    EXPECT_EQ(Screen(EScreen::MainMenu)->m_BtnBack->onClick.ListenerCount(), 0u);
    std::string why;
    ASSERT_TRUE(world.GetUi().CanTap(back->GetObject(), why)) << why;
    // The main menu's own back button lies under the popup.
    EXPECT_FALSE(world.GetUi().CanTap(Screen(EScreen::MainMenu)->m_BtnBack->GetObject(), why));
    // The start value is one the listener cannot produce here. Starting from 0, the expected
    // result, the test would pass even if OnScreenHide never fired.
    std::size_t listenersAtHide = 99;
    // The count is taken while the screen is being hidden because the button is destroyed with its
    // screen, and by the end of Settle it can no longer be read.
    manager->OnScreenHide.AddListener([&](game::BaseScreen*) { listenersAtHide = back->onClick.ListenerCount(); });
    back->Press();
    Settle();
    EXPECT_EQ(listenersAtHide, 0u);  // unbound by OnHide, before the screen went away
    EXPECT_FALSE(manager->HaveScreen(EScreen::QuitPopUp));
    EXPECT_EQ(manager->History().HistoryList().size(), 1u);
}

TEST_F(ScreenManagerTest, ScreenLoadsItsSceneAtItsMomentsAndUnloadsIt) {
    content.AddScene("Extra", R"({"objects": [{"name": "ExtraRoot"}]})");
    manager->Show(EScreen::SmallContestBriefPopUp);  // animated
    Frames(1);
    TestScreen* screen = Screen(EScreen::SmallContestBriefPopUp);
    ASSERT_NE(screen, nullptr);
    manager->HideInstant(EScreen::SmallContestBriefPopUp);
    Settle();
    // The moments are authored; here they are set before the screen's show.
    for (int round = 0; round < 2; ++round) {
        manager->Show(EScreen::ContestReminder);
        Frames(0);
        TestScreen* copy = nullptr;
        // The copy is not live in the frame it was asked for, so it is looked up among the layer's
        // child objects.
        for (eng::SceneObject* child : manager->Layer(EScreenLayers::Popup)->GetObject().GetChildren())
            if (child->GetName() == "ContestReminder") copy = child->GetComponent<TestScreen>();
        ASSERT_NE(copy, nullptr);
        // These fields must be set before a frame runs: OnInit comes in the next one, and a scene
        // name set after it would miss the chosen load moment.
        copy->m_SceneToLoad = "Extra";
        copy->m_LoadTime = game::ESceneLoadTime::OnInit;
        copy->m_UnloadTime = game::ESceneUnloadTime::OnHide;
        Settle();
        EXPECT_TRUE(world.IsSceneLoaded("Extra")) << round;
        manager->Hide(EScreen::ContestReminder);
        Settle();
        EXPECT_FALSE(world.IsSceneLoaded("Extra")) << round;
    }
}

// The bad values lie on both sides of the valid range, including the negative one, so a check
// against the upper bound alone would not do. Each of the three shows logs one error.
TEST_F(ScreenManagerTest, BadRequestsAreRefusedWithAClearError) {
    gametest::LogCapture log;
    EXPECT_FALSE(manager->Show(EScreen::Last));
    EXPECT_FALSE(manager->Show(static_cast<EScreen>(42)));
    EXPECT_FALSE(manager->ShowInstant(static_cast<EScreen>(-1)));
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "is not a screen"), 3);
    EXPECT_TRUE(manager->Hide(static_cast<EScreen>(42)));  // nothing shown, nothing refused
    EXPECT_EQ(manager->GetScreen(static_cast<EScreen>(42)), nullptr);
    Settle();
}

TEST_F(ScreenManagerTest, ThousandsOfShowHideCyclesLeaveNothingBehind) {
    manager->Show(EScreen::DefaultBackground);
    Settle();
    // The counts are taken with the background screen settled, so they include what stays for good
    // and the comparison at the end shows only what the cycles left over.
    const std::size_t objects = world.ObjectCount();
    const std::size_t components = world.ComponentCount();
    const std::size_t animators = world.GetAnimation().Count();
    for (int i = 0; i < 10000; ++i) {
        // Even rounds use the animated menu and odd rounds the plain popup, so both ways of
        // showing and hiding are repeated 5000 times.
        const EScreen id = (i % 2) ? EScreen::QuitPopUp : EScreen::MainMenu;
        // The wait below needs both of its conditions: the screen is not live in the frame it was
        // asked for, and an animated one is still in transition after it has become live.
        ASSERT_TRUE(manager->Show(id));
        while (!manager->HaveScreen(id) || manager->InTransition()) world.Frame();
        world.Frame();
        ASSERT_TRUE(manager->Hide(id));
        // The layers are asked rather than HaveScreen(id), which turns false as soon as the hide
        // is accepted, while the object is still playing its "out" state.
        while (manager->Layer(EScreenLayers::Popup)->HaveScreen() || manager->Layer(EScreenLayers::Foreground)->HaveScreen())
            world.Frame();
    }
    // Objects are destroyed at the end of a frame, so a little more time passes before anything is
    // counted.
    Frames(2);
    EXPECT_EQ(world.ObjectCount(), objects);
    EXPECT_EQ(world.ComponentCount(), components);
    EXPECT_EQ(world.GetAnimation().Count(), animators);
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST(ScreenHistory, RegistersByModeWithoutRepeatingTheTop) {
    // The id and the mode vary between cases; the other overrides give fixed answers to complete
    // the interface. The fakes below are temporaries that die with their statement, so an entry
    // must keep its own copy of what is read later.
    struct Fake : game::IBaseScreen {
        game::EScreen id;
        game::EScreenHistory mode;
        std::any none;
        Fake(game::EScreen aId, game::EScreenHistory aMode) : id(aId), mode(aMode) {}
        game::EScreen ScreenId() const override { return id; }
        game::EScreenHistory History() const override { return mode; }
        const std::any& Parameters() const override { return none; }
        bool IsInitialized() const override { return true; }
        bool IsInteractable() const override { return true; }
        void Show() override {}
        void Hide() override {}
        void SetInteractable(bool) override {}
        bool HideRequested() override { return true; }
        bool BackRequested() override { return true; }
        bool ApplicationBackRequested() override { return false; }
    };
    game::ScreenHistory history;
    // EXPECT_THROW checks the type only, so the inner catch compares the text and throws again.
    // Without the rethrow, the macro would see no exception and fail.
    EXPECT_THROW(
        try { history.Back(); } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "The history is empty!");
            throw;
        },
        std::logic_error);
    auto ids = [&] {
        std::vector<EScreen> out;
        for (const auto& e : history.HistoryList()) out.push_back(e.mScreenId);
        return out;
    };
    history.Register(Fake(EScreen::MainMenu, EScreenHistory::Register), 1);
    history.Register(Fake(EScreen::DadIvuvQRCode, EScreenHistory::Register), {});
    history.Register(Fake(EScreen::QuitPopUp, EScreenHistory::None), {});
    history.Register(Fake(EScreen::DadIvuvQRCode, EScreenHistory::Register), 5);  // the top already
    // Of the four calls above two leave an entry: the mode None adds nothing, and the repeated
    // scan screen is already on top. The newest comes first.
    EXPECT_EQ(ids(), (std::vector<EScreen>{EScreen::DadIvuvQRCode, EScreen::MainMenu}));
    // The skipped repeat carried the value 5. The entry still has no parameter, so a repeat does
    // not update the one stored first.
    EXPECT_FALSE(history.Back().mScreenParameters.has_value());
    history.Register(Fake(EScreen::DadIvuvAR, EScreenHistory::Register), {});
    // The target itself stays; only what lies above it is removed, here the hunt screen and then
    // the scan screen.
    history.PopUntil(EScreen::MainMenu);
    EXPECT_EQ(ids(), (std::vector<EScreen>{EScreen::MainMenu}));
    history.Register(Fake(EScreen::DadIvuvAR, EScreenHistory::ClearAndRegister), {});
    EXPECT_EQ(ids(), (std::vector<EScreen>{EScreen::DadIvuvAR}));
    // Clear empties the history and does not add the screen that asked for it, unlike
    // ClearAndRegister above.
    history.Register(Fake(EScreen::TutoPopup, EScreenHistory::Clear), {});
    EXPECT_TRUE(history.IsEmpty());
    history.Register(Fake(EScreen::MainMenu, EScreenHistory::Register), {});
    history.PopUntil(EScreen::QuitPopUp);  // not there: empties it
    EXPECT_TRUE(history.IsEmpty());
}

}  // namespace

// The button carries two listeners before the press, the screen's own binding and the counter
// added here. Removing all listeners on hide would also silence those that other code had put on
// the same button.
TEST_F(ScreenManagerTest, HidingAScreenUnbindsOnlyItsOwnBackButtonListener) {
    manager->Show(EScreen::MainMenu, EScreenHistory::Register);
    Settle();
    manager->Show(EScreen::QuitPopUp, EScreenHistory::Register);
    Settle();
    eng::Button* back = Screen(EScreen::QuitPopUp)->m_BtnBack.Get();
    ASSERT_NE(back, nullptr);
    int sounds = 0;
    back->onClick.AddListener([&] { ++sounds; });  // as a smart button's click sound does
    // As the expected count is 1, the start value 99 reveals a hide event that never came.
    std::size_t listenersAtHide = 99;
    manager->OnScreenHide.AddListener([&](game::BaseScreen*) { listenersAtHide = back->onClick.ListenerCount(); });
    back->Press();
    Settle();
    ASSERT_FALSE(manager->HaveScreen(EScreen::QuitPopUp));
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(listenersAtHide, 1u);  // the sound stays, the screen's binding went
}
