// The main menu on the shipped content: its counter and reward steps, the
// contest window and the order of its popups, the contest page and its
// close, the extra chance, and the back key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/backend/headless/HeadlessWebView.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/web/WebSystems.h"
#include "engine/web/WebView.h"
#include "game/menus/ContestPopups.h"
#include "game/menus/MainMenuScreen.h"
#include "game/menus/TutorialPopupScreen.h"
#include "game/save/SaveStore.h"
#include "tests/game/hunt/HuntFixture.h"

namespace {

using game::EGlobalEvent;
using game::EScreen;
using game::MainMenuScreen;

// Hexadecimal digits only, so percent-encoding leaves it unchanged in the expected page addresses.
constexpr const char* DEVICE_ID = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
// The expected addresses append "?UID=" directly, which holds only while the menu's own contest
// address equals this one and carries no query.
constexpr const char* CONTEST_PAGE = "https://nightsky.example/contest";

// The game's run flags with a Christmas switch.
class MenuTestGameService : public hunttest::TestGameService {
public:
    bool IsChristmasTime() const override { return christmas; }
    bool IsNoContest() const override { return noContest; }
    bool christmas = false;
    bool noContest = false;
};

// A browser that starts, then can be made to die under the page, or fail to start.
class MenuTestBrowser final : public eng::WebViewBackend {
public:
    // A failed start fills the error and returns false; open mirrors the returned value, so a
    // browser that never started has nothing to report in Poll.
    bool Open(std::string& aError) override {
        if (failToStart) aError = "no display";
        open = !failToStart;
        return open;
    }
    void Load(const std::string& aUrl) override { url = aUrl; }
    void Show(float) override {}
    void ClearCache() override { ++cacheClears; }
    void Close() override { open = false; }
    std::vector<eng::WebViewReport> Poll() override {
        std::vector<eng::WebViewReport> reports;
        // Clearing open before reporting makes the closure a single report: the next Poll finds
        // open false and returns an empty list.
        if (die && open) {
            open = false;
            eng::WebViewReport report;
            report.kind = eng::WebViewReport::Kind::Closed;
            report.message = "the helper ended";
            reports.push_back(report);
        }
        return reports;
    }
    // Read only in Open, so it must be set before the page is opened; die is read at each Poll and
    // can be set at any time.
    bool failToStart = false;
    bool die = false;
    bool open = false;
    int cacheClears = 0;
    std::string url;
};

// Runs a check when an event it listens to is dispatched.
class MenuTestEventProbe : public eng::Component {
public:
    // Must be assigned before the event is dispatched, since calling an empty std::function
    // throws.
    std::function<void()> onEvent;
    void On() { onEvent(); }
};

class MainMenuTest : public hunttest::HuntTest {
protected:
    void SetUp() override {
        HuntTest::SetUp();
        game = World().CreateObject("GameService")->AddComponent<MenuTestGameService>();
        World().Add<eng::Device>({}).SetUniqueIdentifier(DEVICE_ID);
        SetClock(2026, 12, 20);
        sky->log->Listen<EGlobalEvent::ContestPopupBtnPressed>();
        sky->log->Listen<EGlobalEvent::ResetAllConstellations>();
        sky->log->Listen<EGlobalEvent::OnCollectionMenuOpened>();
        // A copy names itself by its template's root, the screen's name.
        // (The menu's background, shown with it, is left out.)
        manager->ScreenInstantiated.AddListener([this](game::BaseScreen* aScreen) {
            if (aScreen->GetObject().GetName() != "DefaultBackground") createdScreens.push_back(aScreen->GetObject().GetName());
        });
        mLogToken = eng::Log::Subscribe([this](const eng::LogMessage& aMessage) { logs.emplace_back(aMessage.text); });
    }
    void TearDown() override {
        eng::Log::Unsubscribe(mLogToken);
        HuntTest::TearDown();
    }
    void UseHeadlessPage() {
        auto backend = std::make_unique<eng::HeadlessWebView>(nullptr);
        page = backend.get();
        eng::AddWebView(World(), std::move(backend));
    }
    MenuTestBrowser* UseBrowser() {
        auto backend = std::make_unique<MenuTestBrowser>();
        MenuTestBrowser* browser = backend.get();
        eng::AddWebView(World(), std::move(backend));
        return browser;
    }
    void SetClock(int aYear, int aMonth, int aDay, int aHour = 18) {
        World().GetClock().Set(eng::calendar::FromCivil(aYear, aMonth, aDay, aHour));
    }
    game::UserSave& Save() { return sky->saves->GetUserSave(); }
    // The first aCount animals found (Santa Claus last, only when all 21 are).
    void Find(int aCount) {
        int found = 0;
        for (auto& [id, data] : Save().GetDictConstellationData()) {
            const bool santa = id == game::UserSave::SANTA_CLAUS;
            data->isFound = santa ? aCount > 20 : found < aCount;
            if (!santa && data->isFound) ++found;
        }
    }
    void FindSanta(bool aFound) { Save().GetDictConstellationData().at(game::UserSave::SANTA_CLAUS)->isFound = aFound; }
    MainMenuScreen* ShowMenu() {
        createdScreens.clear();
        menu = Show<MainMenuScreen>(EScreen::MainMenu);
        return menu;
    }
    // The reward steps as shown: L locked, U unlocked, O opened, ? otherwise.
    std::string Steps() const {
        std::string out;
        for (const game::RewardStruct& step : menu->rewardList) {
            const game::Reward& r = *step.m_Reward;
            const int shown = r.IsLockedShown() + r.IsUnlockedShown() + r.IsOpenedShown();
            out += shown != 1 ? '?' : r.IsLockedShown() ? 'L' : r.IsUnlockedShown() ? 'U' : 'O';
        }
        return out;
    }
    std::string Text(const std::string& aPath) const { return TextOf(EScreen::MainMenu, aPath); }
    bool Active(const std::string& aPath) const {
        const eng::SceneObject* object = menu->GetObject().Find(aPath);
        return object && object->IsActiveInHierarchy();
    }
    // A press and release at the centre of an object, as a finger would.
    void Tap(const eng::SceneObject& aObject) {
        const eng::Vector2 at = World().GetUi().ScreenCentreOf(aObject);
        World().GetInput().QueuePointerPress(at);
        World().GetInput().QueuePointerRelease(at);
        Frames(1);
    }
    bool Logged(const std::string& aText) const {
        return std::find(logs.begin(), logs.end(), aText) != logs.end();
    }
    void BrowserGoesAway(bool aStartFails);
    void CloseTopPopup() {
        manager->Back();
        Frames(15);
    }

    // None of these pointers own anything. After the menu is hidden and frames have run, menu
    // refers to the old copy, so tests call ShowMenu again before using it.
    MenuTestGameService* game = nullptr;
    MainMenuScreen* menu = nullptr;
    eng::HeadlessWebView* page = nullptr;
    std::vector<std::string> createdScreens;
    std::vector<std::string> logs;
    std::uint64_t mLogToken = 0;
};

// The counter text is refreshed by SetCounter, so the change of season and the extra find both
// appear after that call: 7 finds plus Santa Claus make 8, and the total goes from 20 to 21.
TEST_F(MainMenuTest, TheCounterCountsEveryFindAndTheTotalGrowsAtChristmas) {
    Save().SetTutoAlreadyShown(true);
    Find(7);
    ASSERT_NE(ShowMenu(), nullptr);
    EXPECT_EQ(Text("Panel/CollectionPanel/CollectionCount"), "7/20");
    EXPECT_EQ(menu->ConstellationCount(), 7);
    game->christmas = true;
    FindSanta(true);
    menu->SetCounter();
    EXPECT_EQ(Text("Panel/CollectionPanel/CollectionCount"), "8/21");  // Santa Claus counts like the others
}

TEST_F(MainMenuTest, TheProgressionAnimatesOnlyWhenTheCountGrewSinceTheLastShow) {
    Save().SetTutoAlreadyShown(true);
    Find(3);
    ASSERT_NE(ShowMenu(), nullptr);
    eng::Animator* progression = menu->animatorProgression.Get();
    ASSERT_NE(progression, nullptr);
    EXPECT_EQ(progression->GetInteger("Step"), 3);
    // With InstantStep set, the progression jumps to its step instead of playing the way there.
    EXPECT_TRUE(progression->GetBool("InstantStep"));  // the first show of a run never animates
    struct Case {
        int count;
        bool instant;
    };
    // Each case is compared with the count shown just before it, not with the highest ever: 3
    // after 3 is instant, 5 after 3 animates, 5 after 5 and 2 after 5 are instant, and 4 after 2
    // animates although 5 was reached earlier.
    for (const Case c : {Case{3, true}, Case{5, false}, Case{5, true}, Case{2, true}, Case{4, false}}) {
        Find(c.count);
        menu->SetCounter();
        EXPECT_EQ(progression->GetInteger("Step"), c.count);
        EXPECT_EQ(progression->GetBool("InstantStep"), c.instant) << c.count;
    }
    // A new copy of the menu starts at the step the last one showed.
    manager->HideInstant(EScreen::MainMenu);
    Frames(2);
    Find(6);
    ASSERT_NE(ShowMenu(), nullptr);
    // The last count shown was 4, so 6 animates even though this copy has never shown anything.
    // The remembered count must outlive the menu copy, or this would look like a first show.
    EXPECT_FALSE(menu->animatorProgression->GetBool("InstantStep"));
}

TEST_F(MainMenuTest, RewardStepsFollowTheVenueThresholdsTheOpenedStatesAndSantaClaus) {
    Save().SetTutoAlreadyShown(true);
    ASSERT_NE(ShowMenu(), nullptr);
    std::vector<int> thresholds;
    // The thresholds are read from the live menu, so a change in the content is caught here before
    // the table below, which is built on these five numbers, starts to fail.
    for (const game::RewardStruct& step : menu->rewardList) thresholds.push_back(step.m_UnlockCount);
    EXPECT_EQ(thresholds, (std::vector<int>{4, 8, 12, 16, 20}));  // content/venue.json
    struct Case {
        int count;
        bool santa;
        std::vector<int> opened;
        const char* steps;
    };
    // One letter per step, in threshold order. With 12 finds the thresholds 4, 8 and 12 are
    // reached; steps 0 and 2 are stored as opened and step 1 is not, which gives "OUOLL". Being
    // opened does not help a step whose threshold is missed.
    const Case cases[] = {
        {0, false, {}, "LLLLL"},
        {3, false, {}, "LLLLL"},
        {4, false, {}, "ULLLL"},
        {7, false, {0}, "OLLLL"},
        {12, false, {0, 2}, "OUOLL"},
        {20, false, {}, "UUUUU"},
        {2, false, {0, 1}, "LLLLL"},   // opened steps below their threshold (after a reset) show locked
        {2, true, {}, "LLLLU"},        // Santa Claus opens the fifth step whatever its threshold
        {2, true, {4}, "LLLLO"},
        {0, false, {4}, "LLLLL"},
    };
    for (const Case& c : cases) {
        // The cases share one save, so the opened states of the previous case are wiped first.
        // State 2 is the one that reads as opened.
        for (int i = 0; i < 5; ++i) Save().RewardState(i, 0);
        for (int id : c.opened) Save().RewardState(id, 2);
        Find(c.count);
        // Has to follow Find, which sets Santa Claus according to its own count and would undo
        // this.
        FindSanta(c.santa);
        menu->SetCounter();
        EXPECT_EQ(Steps(), c.steps) << c.count << (c.santa ? " with Santa Claus" : "");
    }
}

TEST_F(MainMenuTest, OpeningAStepStoresItOnceAndPlaysItsTextAndAnimation) {
    Save().SetTutoAlreadyShown(true);
    Find(8);
    ASSERT_NE(ShowMenu(), nullptr);
    eng::Animator* progression = menu->animatorProgression.Get();
    EXPECT_EQ(Steps(), "UULLL");
    menu->rewardList[1].m_Reward->m_Unlocked->GetComponent<eng::Button>()->Press();  // the step's own button
    EXPECT_TRUE(Logged("MAIN MENU::ShowReward::Reward = 2"));
    EXPECT_EQ(Text("Panel/RewardText"), Translate("Localization/rewardsText_step2"));
    EXPECT_EQ(progression->GetInteger("Winning"), 2);
    EXPECT_TRUE(Save().RewardIsOpen(1));
    EXPECT_EQ(Steps(), "UOLLL");
    Frames(2);
    EXPECT_EQ(progression->GetInteger("Winning"), 0);
    ASSERT_TRUE(manager->HaveScreen(EScreen::DefaultBackground));
    EXPECT_TRUE(manager->GetScreen(EScreen::DefaultBackground)->GetObject().IsActiveSelf());  // only step 5 hides it

    // Opened again: the text and animation replay, nothing stored changes.
    menu->ShowReward(2);
    EXPECT_EQ(progression->GetInteger("Winning"), 2);
    EXPECT_TRUE(Save().RewardIsOpen(1));
    EXPECT_EQ(Steps(), "UOLLL");

    FindSanta(true);
    menu->ShowReward(5);
    EXPECT_TRUE(Save().RewardIsOpen(4));

    // No step 0 or 6: an error, and nothing changes.
    for (int outside : {0, 6}) {
        menu->ShowReward(outside);
        EXPECT_TRUE(Logged("MainMenuScreen: there is no reward step " + std::to_string(outside)));
    }
    EXPECT_EQ(Steps(), "UOLLO");
}

// Step 5's moment: the whole sky drawn in place of the background (the
// "CANVAS" object on the "Default" sorting layer), then the background back.
TEST_F(MainMenuTest, TheLastStepPlaysItsMomentInPlaceOfTheBackgroundThenGivesItBack) {
    Save().SetTutoAlreadyShown(true);
    struct Case {
        int finds;  // animals found besides Santa Claus
        const char* term;
        bool figure;  // Santa Claus's figure in the moment
    };
    const Case cases[] = {
        {0, "Localization/rewardsText_step5_santa", true},  // Santa Claus alone opened it, at 1/21
        {20, "Localization/rewardsText_step5", false},      // every animal: the whole sky
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        Find(c.finds);
        FindSanta(true);
        ASSERT_NE(ShowMenu(), nullptr);
        eng::SceneObject* background = &manager->GetScreen(EScreen::DefaultBackground)->GetObject();
        eng::SceneObject* moment = menu->GetObject().Find("CANVAS");
        ASSERT_NE(moment, nullptr);
        auto* canvas = moment->GetComponent<eng::Canvas>();
        const std::string restingLayer = canvas->GetSortingLayerName();
        EXPECT_NE(restingLayer, "Default");
        EXPECT_FALSE(Active("CANVAS/Content"));

        Tap(*menu->rewardList[4].m_Reward->m_Unlocked);  // a finger on the step
        EXPECT_EQ(Text("Panel/RewardText"), Translate(c.term));
        EXPECT_TRUE(menu->IsRewardMomentPlaying());
        EXPECT_FALSE(background->IsActiveSelf());
        EXPECT_EQ(canvas->GetSortingLayerName(), "Default");
        EXPECT_TRUE(Active("CANVAS/Content/Sky"));
        EXPECT_EQ(Active("CANVAS/Content/Figure"), c.figure);
        Seconds(2);
        EXPECT_FALSE(background->IsActiveSelf());
        EXPECT_GT(moment->GetComponent<eng::CanvasGroup>()->GetAlpha(), 0.9f);  // in full view meanwhile

        Seconds(3);  // the moment has ended: the menu has its background again
        EXPECT_FALSE(menu->IsRewardMomentPlaying());
        EXPECT_TRUE(background->IsActiveSelf());
        EXPECT_EQ(canvas->GetSortingLayerName(), restingLayer);
        EXPECT_FALSE(Active("CANVAS/Content"));
    }

    // Leaving the menu while the moment plays gives the background back too: it outlives the menu.
    ASSERT_NE(ShowMenu(), nullptr);
    Tap(*menu->rewardList[4].m_Reward->m_Opened);
    ASSERT_TRUE(menu->IsRewardMomentPlaying());
    manager->Hide(EScreen::MainMenu);
    Frames(30);
    EXPECT_FALSE(manager->HaveScreen(EScreen::MainMenu));
    EXPECT_TRUE(manager->GetScreen(EScreen::DefaultBackground)->GetObject().IsActiveSelf());
}

// The reward text stands on a panel of its own: the background's stars never
// show among its words, in either language, whatever the text.
TEST_F(MainMenuTest, TheRewardTextStandsOnAPanelThatHidesTheStarsBehindIt) {
    ASSERT_NE(ShowMenu(), nullptr);
    const eng::SceneObject& text = menu->RewardText->GetObject();
    const eng::Rect box = eng::RectTransform::RectOf(text);
    const eng::Graphic* backing = nullptr;
    // Drawn before the text, in the menu's own canvas (above the background's).
    for (const eng::SceneObject* sibling : text.GetParent()->GetChildren()) {
        if (sibling == &text) break;
        const eng::Rect under = eng::RectTransform::RectOf(*sibling);
        const auto* graphic = sibling->GetComponent<eng::Image>();
        if (graphic && sibling->IsActiveInHierarchy() && under.x <= box.x && under.y <= box.y &&
            under.x + under.width >= box.x + box.width && under.y + under.height >= box.y + box.height)
            backing = graphic;
    }
    ASSERT_NE(backing, nullptr) << "nothing lies between the reward text and the background";
    EXPECT_GE(backing->GetColor().a, 0.85f);
    EXPECT_FALSE(backing->IsRaycastTarget());  // the steps above it still take their taps
}

TEST_F(MainMenuTest, TheBigContestWindowIsOpenStrictlyBetweenItsMidnightsOfThisYear) {
    Save().SetTutoAlreadyShown(true);
    ASSERT_NE(ShowMenu(), nullptr);
    struct Case {
        game::Month_Day unlock, lock;
        int year, month, day, hour, minute;
        bool open;
    };
    // Both limits are excluded and both take the clock's year. On 20 December 2026 a window from 1
    // December to 15 January becomes 1 December 2026 to 15 January 2026, which contains no moment.
    // For 29 February 2027 the limit falls back to midnight of the 28th, so noon that day is
    // already open.
    const Case cases[] = {
        {{11, 30}, {12, 31}, 2026, 11, 30, 0, 0, false},   // midnight of the unlock day itself
        {{11, 30}, {12, 31}, 2026, 11, 30, 0, 1, true},    // just after it
        {{11, 30}, {12, 31}, 2026, 12, 30, 23, 59, true},
        {{11, 30}, {12, 31}, 2026, 12, 31, 0, 0, false},   // the lock day is already closed
        {{11, 30}, {12, 31}, 2026, 11, 29, 12, 0, false},
        {{12, 1}, {1, 15}, 2026, 12, 20, 12, 0, false},    // lock before unlock in the year: never open
        {{12, 1}, {1, 15}, 2027, 1, 10, 12, 0, false},
        {{2, 29}, {3, 10}, 2027, 2, 28, 12, 0, true},      // 29 February of a common year: its 28th
        {{2, 29}, {3, 10}, 2028, 2, 28, 12, 0, false},
        {{2, 29}, {3, 10}, 2028, 2, 29, 12, 0, true},
    };
    for (const Case& c : cases) {
        // The dates are set on the live menu, so the cases do not depend on those in the content.
        menu->dateToUnlockBig = c.unlock;
        menu->dateToLockBig = c.lock;
        World().GetClock().Set(eng::calendar::FromCivil(c.year, c.month, c.day, c.hour, c.minute));
        EXPECT_EQ(menu->InDateForBigContest(), c.open)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
    }
    // A day no year has (authored by hand in a template): closed, with an error.
    menu->dateToUnlockBig = {13, 1};
    // Month 13 cannot be turned into a date. The answer must be a plain false, and the explanation
    // must be the last message logged.
    EXPECT_FALSE(menu->InDateForBigContest());
    EXPECT_FALSE(logs.empty());
    EXPECT_NE(logs.back().find("the window stays closed"), std::string::npos) << logs.back();
}

// The popups are chained through the save: the brief needs a second scan, and the completed popup
// needs the brief to have been shown. The test calls SetBigContest by hand to take one link at a
// time.
TEST_F(MainMenuTest, TheBriefWaitsForTheSecondScanThenTheCompletedPopupComesOnce) {
    Save().SetTutoAlreadyShown(true);
    // Enough finds for the completed popup from the start, so only the missing second scan and
    // brief hold it back.
    Find(20);
    ASSERT_NE(ShowMenu(), nullptr);  // inside the window, but no second scan in this run
    EXPECT_EQ(createdScreens, std::vector<std::string>{"MainMenu"});
    EXPECT_FALSE(Save().BigContestDescriptionShown());

    game->second = true;  // the second successful scan
    menu->SetBigContest();
    EXPECT_EQ(createdScreens, (std::vector<std::string>{"MainMenu", "BigContestBriefPopUp"}));
    EXPECT_TRUE(Save().BigContestDescriptionShown());
    // One call moves a single link forward. Although twenty are found, the call that shows the
    // brief neither completes the contest nor reveals the button.
    EXPECT_FALSE(Save().BigContestCompleted());
    EXPECT_FALSE(Active("Panel/Contest/BtnContest"));
    Frames(15);
    CloseTopPopup();

    // A later run: the brief shown once is the second step.
    game->second = false;
    // Drops the flag as a new run would; the saved brief is what must bring it back to true in the
    // next call.
    createdScreens.clear();
    menu->SetBigContest();
    EXPECT_TRUE(game->second);
    EXPECT_EQ(createdScreens, std::vector<std::string>{"BigContestCompletedPopUp"});
    EXPECT_TRUE(Save().BigContestCompleted());
    EXPECT_TRUE(Active("Panel/Contest/BtnContest"));
    Frames(15);
    CloseTopPopup();
    createdScreens.clear();
    menu->SetBigContest();  // never again by itself
    EXPECT_TRUE(createdScreens.empty());

    // Outside the window the button keeps its template state.
    manager->HideInstant(EScreen::MainMenu);
    Frames(2);
    // The contest is still saved as completed and twenty finds remain, so the date alone keeps the
    // button hidden on this new copy.
    SetClock(2027, 1, 5);
    ASSERT_NE(ShowMenu(), nullptr);
    EXPECT_FALSE(Active("Panel/Contest/BtnContest"));
}

TEST_F(MainMenuTest, NineteenFindsGetTheReminderAndNoCompletedPopup) {
    Save().SetTutoAlreadyShown(true);
    Save().SetContestFirstAccessShown(true);
    // With the brief marked as shown, the completed popup is next in line, and only the count of
    // 19 keeps it away.
    Save().SetBigContestDescriptionShown(true);
    for (const bool christmas : {false, true}) {
        SCOPED_TRACE(christmas ? "at Christmas" : "before Christmas");
        game->christmas = christmas;
        // Clears the once-a-run mark so that the second pass starts like a new run.
        sky->saves->SetLocalDataReminderShowed(false);
        Find(19);
        ASSERT_NE(ShowMenu(), nullptr);
        EXPECT_EQ(createdScreens, (std::vector<std::string>{"MainMenu", "ContestReminder"}));
        EXPECT_EQ(TextOf(EScreen::ContestReminder, "Panel/CollectionCountText"), christmas ? "19/21" : "19/20");
        EXPECT_FALSE(Save().BigContestCompleted());
        // At most once a run.
        manager->HideInstant(EScreen::ContestReminder);
        // The menu is destroyed and shown again without clearing the reminder's mark, so a second
        // reminder would show that the mark is not respected.
        manager->HideInstant(EScreen::MainMenu);
        Frames(2);
        ASSERT_NE(ShowMenu(), nullptr);
        EXPECT_EQ(createdScreens, std::vector<std::string>{"MainMenu"});
        manager->HideInstant(EScreen::MainMenu);
        Frames(2);
    }
}

// The contest step and the reminder are decided separately during one show, so neither cancels the
// other. The list gives creation order, with the brief first.
TEST_F(MainMenuTest, OneShowCanAskForTheBriefThenTheReminder) {
    Save().SetTutoAlreadyShown(true);
    Save().SetContestFirstAccessShown(true);
    game->second = true;
    Find(5);
    ASSERT_NE(ShowMenu(), nullptr);
    EXPECT_EQ(createdScreens, (std::vector<std::string>{"MainMenu", "BigContestBriefPopUp", "ContestReminder"}));
    EXPECT_TRUE(Save().BigContestDescriptionShown());
    EXPECT_TRUE(sky->saves->LocalDataReminderShowed());
}

TEST_F(MainMenuTest, WithoutTheContestOnlyTheRemindersOwnTriggersRemain) {
    Save().SetTutoAlreadyShown(true);
    Save().SetContestFirstAccessShown(true);
    Save().SetBigContestCompleted(true);
    game->second = true;
    Find(20);
    UseHeadlessPage();
    // Either switch turns the contest off: the venue's (content/venue.json's
    // "noContest") or the game's own (Game.NoContest).
    for (const bool venueSwitch : {true, false}) {
        SCOPED_TRACE(venueSwitch ? "the venue's switch" : "Game.NoContest");
        game->noContest = !venueSwitch;
        const eng::ListenerId off = manager->ScreenInstantiated.AddListener([venueSwitch](game::BaseScreen* aScreen) {
            if (auto* copy = dynamic_cast<MainMenuScreen*>(aScreen)) copy->noContest = venueSwitch;
        });
        ASSERT_NE(ShowMenu(), nullptr);
        manager->ScreenInstantiated.RemoveListener(off);
        EXPECT_EQ(createdScreens, std::vector<std::string>{"MainMenu"});
        EXPECT_FALSE(Active("Panel/Contest/BtnContest"));
        Events().Dispatch(EGlobalEvent::ContestPopupBtnPressed);
        ASSERT_NE(menu->GetWebView(), nullptr);  // the page still opens from its popups
        manager->HideInstant(EScreen::MainMenu);
        Frames(2);
    }
}

TEST_F(MainMenuTest, TheFirstAccessFollowsTheTutorialOnceAndIsSavedBeforeItShows) {
    // The tutorial is not marked as shown here, unlike in the other tests, so the menu brings it
    // up by itself.
    ASSERT_NE(ShowMenu(), nullptr);
    EXPECT_EQ(createdScreens, (std::vector<std::string>{"MainMenu", "TutoPopup"}));
    auto* tuto = manager->GetScreen<game::TutorialPopupScreen>(EScreen::TutoPopup);
    ASSERT_NE(tuto, nullptr);
    EXPECT_TRUE(tuto->FirstTimeInTuto());
    // Two presses go from the first page to the third and last, where the first-launch tutorial
    // enables its back button.
    tuto->nextBTN->Press();
    tuto->nextBTN->Press();
    createdScreens.clear();
    tuto->m_BtnBack->Press();
    // Checked before any frame runs, so the mark is already in the save when the popup has only
    // just been created.
    EXPECT_TRUE(Save().ContestFirstAccessShown());
    EXPECT_EQ(createdScreens, std::vector<std::string>{"ContestFirstAccess"});
    Frames(15);
    EXPECT_TRUE(manager->HaveScreen(EScreen::ContestFirstAccess));
    CloseTopPopup();
    createdScreens.clear();
    Events().Dispatch(EGlobalEvent::OnTutoPopupClosed);  // a help tutorial later closes: nothing more
    EXPECT_TRUE(createdScreens.empty());
}

TEST_F(MainMenuTest, ThePageGetsTheIdentifierAndRawChanceAndClosingOffersAnotherChance) {
    UseHeadlessPage();
    Save().SetTutoAlreadyShown(true);
    // The stored number counts extra chances. The label adds the first one and shows "X2", while
    // the address carries the raw 1.
    Save().SetContestChance(1);
    ASSERT_NE(ShowMenu(), nullptr);
    EXPECT_EQ(Text("Panel/Contest/Chances/TxtChances"), "X2");
    Events().Dispatch(EGlobalEvent::ContestPopupBtnPressed);
    game::ContestWebView* view = menu->GetWebView();
    ASSERT_NE(view, nullptr);
    const std::string address = std::string(CONTEST_PAGE) + "?UID=" + DEVICE_ID + "&CHANCE=1";
    EXPECT_EQ(page->LoadedUrl(), address);
    EXPECT_TRUE(Logged("URL PASSER au webview = " + address));
    Frames(1);
    EXPECT_TRUE(view->m_Spinner->IsActiveSelf());
    // A second press must neither open another view nor replace this one, so the pointer is
    // compared.
    Events().Dispatch(EGlobalEvent::ContestPopupBtnPressed);  // pressed again: the same page
    EXPECT_EQ(menu->GetWebView(), view);
    // The load result is only picked up during a frame, so the spinner and the log are checked
    // after Frames(1).
    ASSERT_TRUE(page->Finish(200));
    Frames(1);
    EXPECT_FALSE(view->m_Spinner->IsActiveSelf());
    EXPECT_TRUE(Logged("CONTEST URL loader dans le webview = " + address));

    // A close asked for by the page is likewise handled in the next frame, whereas the game's own
    // button further down closes the view within Press.
    ASSERT_TRUE(page->RequestClose());  // the page's own close
    Frames(1);
    EXPECT_EQ(menu->GetWebView(), nullptr);
    EXPECT_FALSE(page->IsOpen());
    Frames(15);
    EXPECT_TRUE(manager->HaveScreen(EScreen::IncreaseYourChances));
    EXPECT_EQ(menu->GetObject().Find("ContestWebView"), nullptr);

    // The game's own close control does the same.
    CloseTopPopup();
    Events().Dispatch(EGlobalEvent::ContestPopupBtnPressed);
    ASSERT_NE(menu->GetWebView(), nullptr);
    menu->GetWebView()->m_BtnClose->Press();
    EXPECT_EQ(menu->GetWebView(), nullptr);
    EXPECT_FALSE(page->IsOpen());
    Frames(15);
    EXPECT_TRUE(manager->HaveScreen(EScreen::IncreaseYourChances));
}

// A browser that cannot start, or that ends under the open page: the page
// closes as the player would close it, and the next popup follows.
void MainMenuTest::BrowserGoesAway(bool aStartFails) {
    MenuTestBrowser* browser = UseBrowser();
    // Has to be set before the contest event, because opening the page is what starts the browser.
    browser->failToStart = aStartFails;
    Save().SetTutoAlreadyShown(true);
    ASSERT_NE(ShowMenu(), nullptr);
    Events().Dispatch(EGlobalEvent::ContestPopupBtnPressed);
    // The view exists right after the event even when the start fails; the failure is acted on in
    // the frames that follow.
    ASSERT_NE(menu->GetWebView(), nullptr);
    Frames(2);
    if (!aStartFails) {
        EXPECT_TRUE(browser->open);
        browser->die = true;
        Frames(2);
    }
    EXPECT_EQ(menu->GetWebView(), nullptr);
    Frames(15);
    EXPECT_TRUE(manager->HaveScreen(EScreen::IncreaseYourChances));
    EXPECT_TRUE(manager->HaveScreen(EScreen::MainMenu));
}

TEST_F(MainMenuTest, ABrowserThatCannotStartClosesThePageAsThePlayerWould) { BrowserGoesAway(true); }
TEST_F(MainMenuTest, ABrowserThatDiesClosesThePageAsThePlayerWould) { BrowserGoesAway(false); }

TEST_F(MainMenuTest, EachResetClearsTheFindsAddsAChanceAndReachesThePage) {
    UseHeadlessPage();
    Save().SetTutoAlreadyShown(true);
    Save().SetBigContestDescriptionShown(true);
    Save().SetBigContestCompleted(true);
    Find(20);
    // Stored as opened to check that a reset hides the step without forgetting it.
    Save().RewardState(0, 2);
    ASSERT_NE(ShowMenu(), nullptr);
    // With no extra chance stored, the chances label is hidden altogether instead of showing "X1".
    EXPECT_FALSE(Active("Panel/Contest/Chances/TxtChances"));
    EXPECT_TRUE(Active("Panel/Contest/BtnContest"));
    // Twice, to see the chance add up: the first round stores 1 and shows "X2", the second stores
    // 2 and shows "X3".
    for (const int resets : {1, 2}) {
        Events().Dispatch(EGlobalEvent::ResetAllConstellations);
        EXPECT_EQ(Save().ContestChance(), resets);
        EXPECT_EQ(sky->saves->GetConstellationNumberFounded(), 0);
        EXPECT_EQ(Text("Panel/CollectionPanel/CollectionCount"), "0/20");
        EXPECT_EQ(Steps(), "LLLLL");
        EXPECT_TRUE(Save().RewardIsOpen(0));  // the opened state itself stays
        EXPECT_EQ(Text("Panel/Contest/Chances/TxtChances"), "X" + std::to_string(resets + 1));
        EXPECT_TRUE(Active("Panel/Contest/Chances/TxtChances"));
        EXPECT_FALSE(Active("Panel/PanelSearchHighlighted"));
        EXPECT_EQ(menu->QRCodeImage->GetMaterial(), "");
        // Take also empties the log. The order matters: the reset comes first, and the menu
        // answers it with OnCollectionMenuOpened.
        EXPECT_EQ(sky->log->Take(), (skytest::Names{"ResetAllConstellations", "OnCollectionMenuOpened"}));
        Events().Dispatch(EGlobalEvent::ContestPopupBtnPressed);
        EXPECT_EQ(page->LoadedUrl(), std::string(CONTEST_PAGE) + "?UID=" + DEVICE_ID + "&CHANCE=" + std::to_string(resets));
        // Discards the contest button event just sent, so the next round compares only its own
        // events.
        sky->log->Take();
        ASSERT_TRUE(page->RequestClose());
        Frames(20);
    }
    // Written at once: a fresh read of the file has it all.
    game::SaveStore reread(game::SaveSettings{sky->dataDir.string(), "Save", "GameData", false, "", ""});
    (void)reread.Load();
    // Read through a separate store on the same folder, so values that exist only in memory cannot
    // satisfy these checks.
    EXPECT_EQ(reread.GetUserSave().ContestChance(), 2);
    EXPECT_EQ(reread.GetConstellationNumberFounded(), 0);

    // The button stays inside the window; with 0 finds it opens the reminder.
    CloseTopPopup();  // backing out of the offer changes nothing
    EXPECT_EQ(Save().ContestChance(), 2);
    createdScreens.clear();
    menu->btnContest->Press();
    EXPECT_EQ(createdScreens, std::vector<std::string>{"ContestReminder"});
    EXPECT_TRUE(Active("Panel/Contest/BtnContest"));
    // The button decides when it is pressed: the reminder with 0 finds, and the completed popup
    // once twenty are found again, even though that popup was already shown.
    Find(20);
    Frames(15);
    CloseTopPopup();
    createdScreens.clear();
    menu->btnContest->Press();
    EXPECT_EQ(createdScreens, std::vector<std::string>{"BigContestCompletedPopUp"});
}

TEST_F(MainMenuTest, TheScanButtonGlowsOnlyWithNothingNewAndOpensTheScanUnderTheCover) {
    Save().SetTutoAlreadyShown(true);
    Find(2);
    // One find still marked as new is enough to keep the scan button from glowing; an empty
    // material means no highlight on its image.
    Save().SetDictConstellationNewState(0, true);
    ASSERT_NE(ShowMenu(), nullptr);
    EXPECT_FALSE(Active("Panel/PanelSearchHighlighted"));
    EXPECT_EQ(menu->QRCodeImage->GetMaterial(), "");
    // Hidden and shown again because the glow is checked on a freshly shown menu, this time with
    // the new mark removed.
    manager->HideInstant(EScreen::MainMenu);
    Frames(2);
    Save().SetDictConstellationNewState(0, false);
    ASSERT_NE(ShowMenu(), nullptr);
    EXPECT_TRUE(Active("Panel/PanelSearchHighlighted"));
    EXPECT_EQ(menu->QRCodeImage->GetMaterial(), menu->QRCodeMaterial);

    createdScreens.clear();
    menu->btnDadIvuvQRCode->Press();
    // The scan screen is created first and the loading cover second, so the cover lies over it.
    EXPECT_EQ(createdScreens, (std::vector<std::string>{"DadIvuvQRCode", "TransitionLoading"}));
}

TEST_F(MainMenuTest, TheBackKeyAsksTheQuitPopupAndTheMenuStays) {
    Save().SetTutoAlreadyShown(true);
    ASSERT_NE(ShowMenu(), nullptr);
    createdScreens.clear();
    // The tap is only queued here; the frames that follow deliver it.
    World().GetInput().QueueKeyTap(eng::Input::BACK_KEY);
    Frames(15);
    EXPECT_EQ(createdScreens, std::vector<std::string>{"QuitPopUp"});  // no loading cover over it
    EXPECT_TRUE(manager->HaveScreen(EScreen::QuitPopUp));
    EXPECT_TRUE(manager->HaveScreen(EScreen::MainMenu));
}

// The popups' buttons: info buttons send, then close; the completed popup's
// contest button closes, then sends; yes trades the finds for a chance.
TEST_F(MainMenuTest, PopupButtonsSendAndCloseInTheirOrder) {
    // openWhenSent tells whether the popup was still on screen when its event went out: true for
    // send then close, false for close then send.
    struct Case {
        EScreen popup;
        const char* button;
        const char* event;
        bool openWhenSent;
    };
    const Case cases[] = {
        {EScreen::ContestFirstAccess, "Panel/BtnInfo", "ContestPopupBtnPressed", true},
        {EScreen::ContestReminder, "Panel/BtnInfo", "ContestPopupBtnPressed", true},
        {EScreen::IncreaseYourChances, "Panel/BtnInfo", "ContestPopupBtnPressed", true},
        {EScreen::IncreaseYourChances, "Panel/BtnYes", "ResetAllConstellations", true},
        {EScreen::BigContestCompletedPopUp, "Panel/BtnContest", "ContestPopupBtnPressed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(game::ScreenName(c.popup)) + " " + c.button);
        ASSERT_NE(Show<game::BaseScreen>(c.popup), nullptr);
        bool openWhenSent = false;
        auto* probe = World().CreateObject("Probe")->AddComponent<MenuTestEventProbe>();
        game::ScreenManager* screens = manager;
        const EScreen popup = c.popup;
        // The check runs inside the dispatch, because afterwards both orders look the same: the
        // popup is gone either way. It writes to a local variable of this loop round.
        probe->onEvent = [&openWhenSent, screens, popup]() { openWhenSent = screens->HaveScreen(popup); };
        const EGlobalEvent event = std::string(c.event) == "ResetAllConstellations" ? EGlobalEvent::ResetAllConstellations
                                                                                      : EGlobalEvent::ContestPopupBtnPressed;
        Events().AddListener<&MenuTestEventProbe::On>(event, probe);
        manager->GetScreen(c.popup)->GetObject().Find(c.button)->GetComponent<eng::Button>()->Press();
        // Must happen before the round ends, since the callback refers to openWhenSent, which goes
        // out of scope there.
        Events().RemoveListener<&MenuTestEventProbe::On>(event, probe);
        EXPECT_EQ(sky->log->Take(), skytest::Names{c.event});
        EXPECT_EQ(openWhenSent, c.openWhenSent);
        Frames(15);
        EXPECT_FALSE(manager->HaveScreen(c.popup));
    }
}

TEST_F(MainMenuTest, TheBriefHidesItsRulesTheCompletedOneOpensThemAndTheRulesAreLocalized) {
    ASSERT_NE(Show<game::BaseScreen>(EScreen::BigContestBriefPopUp), nullptr);
    // Both popups have a rules button at the same path; in the brief it exists but is switched
    // off.
    EXPECT_FALSE(manager->GetScreen(EScreen::BigContestBriefPopUp)->GetObject().Find("Panel/BtnRules")->IsActiveSelf());
    manager->HideInstant(EScreen::BigContestBriefPopUp);
    ASSERT_NE(Show<game::BaseScreen>(EScreen::BigContestCompletedPopUp), nullptr);
    eng::SceneObject* rules = manager->GetScreen(EScreen::BigContestCompletedPopUp)->GetObject().Find("Panel/BtnRules");
    ASSERT_TRUE(rules->IsActiveSelf());
    rules->GetComponent<eng::Button>()->Press();
    Frames(15);
    ASSERT_TRUE(manager->HaveScreen(EScreen::BigContestRulesPopUp));
    EXPECT_EQ(TextOf(EScreen::BigContestRulesPopUp, "Panel/RulesText"),
              Translate("Localization/contest_big_01_rulesInfo_Android"));
    CloseTopPopup();  // back to the completed popup
    EXPECT_TRUE(manager->HaveScreen(EScreen::BigContestCompletedPopUp));
}

}  // namespace
