// The collection in the HUD's menu: the order of its boxes, the Santa Claus
// date lock, the snowflake cooldown's countdown and its end, the collection
// button's events, opening the snowflake code screen from a box, and that
// screen's code, cooldown record, melt and timeout popup.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/media/QrReader.h"
#include "engine/ui/Slider.h"
#include "game/hunt/HUDScreen.h"
#include "game/menus/Collectable.h"
#include "game/menus/CollectionButton.h"
#include "game/menus/GenerateQRCodeScreen.h"
#include "game/menus/PopulateMenu.h"
#include "tests/game/hunt/HuntFixture.h"

namespace {

using game::Collectable;
using game::EConstellation;
using game::EGlobalEvent;
using game::EScreen;
using Picture = game::IGameService::EConstellationPicture;

// Drives the collection through a shown HUD: tests write the save and the clock, send global
// events or press buttons, then read back the boxes and the save records. CollectionTest's SetUp
// shows the HUD and keeps its list of boxes. Boxes are replaced when the menu-opened event is
// sent, so a test changes the save first, rebuilds, and only then fetches a box. The later tests
// open the snowflake code screen, whose press starts the cooldown that the boxes count down.
constexpr eng::Ticks SECOND = eng::TICKS_PER_SECOND;

// The game's sprite maps, as names that say which picture was asked for.
class CollectionGameService : public hunttest::TestGameService {
public:
    // The suffix lets a test tell from the sprite's name which picture was requested: Fox with
    // Picture::Found gives "data/figures/Fox#found". Anything other than Found or Hidden becomes
    // "#snowflake".
    std::string ConstellationSprite(EConstellation aType, Picture aPicture) const override {
        const char* kind = aPicture == Picture::Found ? "#found" : aPicture == Picture::Hidden ? "#hidden" : "#snowflake";
        return "data/figures/" + std::string(game::ToString(aType)) + kind;
    }
};

class CollectionTest : public hunttest::HuntTest {
protected:
    // The sprite service and the clock are put in place before the HUD is shown, so boxes made
    // with it already use both; one test reads a box without rebuilding first. A failed ASSERT
    // here keeps the test body from running with null pointers.
    void SetUp() override {
        HuntTest::SetUp();
        World().CreateObject("Game")->AddComponent<CollectionGameService>();
        World().GetClock().Set(NOW);
        hud = Show<game::HUDScreen>(EScreen::HUDCollectionMenu);
        ASSERT_NE(hud, nullptr);
        list = hud->GetObject().Find("Panel/CollectionMenu/Viewport/Content")->GetComponent<game::PopulateMenu>();
        ASSERT_NE(list, nullptr);
    }

    game::UserSave& Save() { return sky->saves->GetUserSave(); }
    // Changes only the save record, so boxes already made need a rebuild to show it. The record
    // must exist, as at() throws for an unknown id.
    void Found(EConstellation aType, eng::Ticks aRevealTime, bool aNew) {
        auto& record = *Save().GetDictConstellationData().at(static_cast<int>(aType));
        record.isFound = true;
        record.isNew = aNew;
        record.revealTime = aRevealTime;
    }
    // The boxes are made at once; the old ones go at the end of the frame.
    void RebuildNow() { Events().Dispatch(EGlobalEvent::OnCollectionMenuOpened); }
    // The extra frame clears the old boxes, which matters when the list's children are counted or
    // walked. Countdown tests call RebuildNow instead, to read the first text before any time
    // passes.
    void Rebuild() {
        RebuildNow();
        Frames(1);
    }
    std::vector<EConstellation> Order() const {
        std::vector<EConstellation> order;
        for (const auto& box : list->collectableList) order.push_back(box->ConstellationType());
        return order;
    }
    // The reference is good only until the next rebuild replaces the boxes, so fetch it again
    // afterwards. A missing box throws, which fails the test without a null dereference.
    Collectable& Box(EConstellation aType) {
        for (const auto& box : list->collectableList)
            if (box->ConstellationType() == aType) return *box.Get();
        throw std::logic_error("no box");
    }
    // An unset reference counts as inactive, so a part that a box lacks passes the same check as a
    // hidden one. Only the object's own flag is read, not its parents'.
    bool Active(const eng::Ref<eng::SceneObject>& aObject) const { return aObject && aObject->IsActiveSelf(); }
    template <class T>
    bool Active(const eng::Ref<T>& aPart) const { return aPart && aPart->GetObject().IsActiveSelf(); }

    // This date falls inside Santa Claus's days, so his box has no date lock unless a test moves
    // the clock.
    static constexpr eng::Ticks NOW = 639'333'864'000'000'000;  // 2026-12-20 18:00
    game::HUDScreen* hud = nullptr;
    game::PopulateMenu* list = nullptr;
};

// Santa Claus first, then the rest of the enumeration.
std::vector<EConstellation> SantaThen(std::vector<EConstellation> aFirst) {
    // Santa Claus is put in here, so aFirst must not name him or he would appear twice. The third
    // case below finds him but passes only Wolf.
    std::vector<EConstellation> order{EConstellation::SantaClaus};
    order.insert(order.end(), aFirst.begin(), aFirst.end());
    for (int id = 0; id < game::CONSTELLATION_COUNT; ++id) {
        const auto type = static_cast<EConstellation>(id);
        // Skips the types placed above, so each remaining one is added once, in order of its id.
        if (std::find(order.begin(), order.end(), type) == order.end()) order.push_back(type);
    }
    return order;
}

TEST_F(CollectionTest, BoxesOrderSantaThenNewThenFoundLatestFirstThenTheRest) {
    struct Find {
        EConstellation type;
        eng::Ticks revealTime;
        bool isNew;
    };
    struct Case {
        const char* name;
        std::vector<Find> finds;
        std::vector<EConstellation> order;
    };
    using C = EConstellation;
    // Reveal times are deliberately out of order in the input. The new ones sort as Hare (-100),
    // Fox (-200), and the older ones as Moose (-300), Owl (-400), Bear (-500). In the last case
    // Wolf was revealed after Santa Claus and must still come second.
    const std::vector<Case> cases{
        {"nothing found", {}, SantaThen({})},
        {"two new and three older",
         {{C::Bear, NOW - 500, false}, {C::Moose, NOW - 300, false}, {C::Owl, NOW - 400, false},
          {C::Fox, NOW - 200, true}, {C::Hare, NOW - 100, true}},
         SantaThen({C::Hare, C::Fox, C::Moose, C::Owl, C::Bear})},
        {"a found Santa Claus still first", {{C::SantaClaus, NOW - 50, true}, {C::Wolf, NOW - 10, true}},
         SantaThen({C::Wolf})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the finds of the case before, which would otherwise stay in the shared save and
        // change the order.
        Save().ResetAllContellations();
        for (const Find& f : c.finds) Found(f.type, f.revealTime, f.isNew);
        Rebuild();
        EXPECT_EQ(Order(), c.order);
        // The layout shows them in that order: row by row, left to right.
        std::vector<EConstellation> shown;
        // Walks the scene's children as well as collectableList, because the two could differ: a
        // list sorted correctly is no use if the children stay in another order.
        for (eng::SceneObject* child : list->GetObject().GetChildren())
            if (child->IsActiveSelf()) shown.push_back(child->GetComponent<Collectable>()->ConstellationType());
        EXPECT_EQ(shown, c.order);
        for (const Find& f : c.finds) {
            Collectable& box = Box(f.type);
            EXPECT_TRUE(box.createQRCodeBtn->IsInteractable());
            // The badge follows isNew alone; an older find is just as pressable but shows none.
            EXPECT_EQ(Active(box.newNotification), f.isNew);
            EXPECT_EQ(box.collectableIMG->GetSprite(), "data/figures/" + std::string(game::ToString(f.type)) + "#found");
        }
    }
    // Nothing found: every box hidden, locked and not pressable.
    Save().ResetAllContellations();
    Rebuild();
    for (const auto& box : list->collectableList) {
        EXPECT_FALSE(box->createQRCodeBtn->IsInteractable());
        EXPECT_TRUE(Active(box->lockedImage));
        EXPECT_FALSE(Active(box->unlockedImage));
        EXPECT_NE(box->collectableIMG->GetSprite().find("#hidden"), std::string::npos);
    }
    // The rebuild made 21 boxes in place of the old ones.
    Frames(1);
    EXPECT_EQ(list->GetObject().GetChildren().size(), 21u);
}

TEST_F(CollectionTest, SantaClausIsLockedOutsideTheChristmasDaysUntilFound) {
    struct Case {
        int day;
        bool found;
        bool locked;
    };
    // The window includes both the 17th and the 25th, so the 16th and the 26th are the nearest
    // locked days. Once found, he stays open on those days too.
    const std::vector<Case> cases{{16, false, true}, {17, false, false}, {25, false, false},
                                  {26, false, true}, {16, true, false},  {26, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("December " + std::to_string(c.day) + (c.found ? ", found" : ""));
        World().GetClock().Set(eng::calendar::FromCivil(2026, 12, c.day, 12));
        Save().ResetAllContellations();
        if (c.found) Found(EConstellation::SantaClaus, NOW, false);
        Rebuild();
        Collectable& santa = Box(EConstellation::SantaClaus);
        EXPECT_EQ(Active(santa.santaClausLockPNL), c.locked);
        if (c.locked) {
            EXPECT_EQ(santa.lockedDateText->GetText(), "Santa Claus, from 17 December");
        }
        // No other box has a lock panel.
        EXPECT_FALSE(Active(Box(EConstellation::Wolf).santaClausLockPNL));
    }
}

TEST_F(CollectionTest, CountdownReadsMinutesAndTwoDigitSeconds) {
    struct Case {
        int minutes, seconds;
        const char* text;
    };
    // Minutes are neither padded nor carried into hours, so 90 minutes reads "90:00", while 5
    // seconds needs its zero to read "1:05".
    for (const Case& c : std::vector<Case>{{1, 5, "1:05"}, {4, 5, "4:05"}, {90, 0, "90:00"}, {0, 0, "0:00"}, {12, 34, "12:34"}})
        EXPECT_EQ(Collectable::CountdownText(c.minutes, c.seconds), c.text);
}

TEST_F(CollectionTest, ACooldownCountsDownAndEndsWithoutReopeningTheMenu) {
    const eng::Ticks now = World().GetClock().Now();
    Found(EConstellation::Hare, now - 3600 * SECOND, false);
    const float cooldown = Box(EConstellation::Hare).cooldownTime;
    EXPECT_FLOAT_EQ(cooldown, 3600);  // the venue's snowflakeCooldownSeconds
    // Starts the cooldown 3600 - 65 = 3535 s ago, which leaves 65 s. The cast comes before the
    // multiplication so that the ticks are computed as whole numbers; a float could not hold a
    // value this large exactly.
    Save().SetDictCollectableData(static_cast<int>(EConstellation::Hare), true,
                                  now - static_cast<eng::Ticks>(cooldown - 65) * SECOND);
    RebuildNow();
    Collectable& hare = Box(EConstellation::Hare);
    EXPECT_EQ(hare.cooldownText->GetText(), "1:05");
    // 65 of 3600 s is about 0.018: the slider shows the share that is left, not the share that has
    // passed.
    EXPECT_NEAR(hare.cooldownSlider->GetValue(), 65.0f / cooldown, 1e-3);
    EXPECT_TRUE(Active(hare.cooldownPNL));
    EXPECT_TRUE(Active(hare.lockedImage));
    EXPECT_FALSE(hare.createQRCodeBtn->IsInteractable());

    // 65 - 19.5 leaves 45.5 s, and the frame that follows takes a little more.
    World().GetClock().Set(now + 19 * SECOND + SECOND / 2);  // a frame later: 45.47 s left
    Frames(1);
    EXPECT_EQ(hare.cooldownText->GetText(), "0:45");
    // One second past the end. No rebuild happens in this test after the first, so the same box
    // has to unlock itself in its own update.
    World().GetClock().Set(now + 66 * SECOND);
    Frames(1);
    EXPECT_FALSE(hare.isInCooldown);
    EXPECT_FALSE(Active(hare.cooldownPNL));
    EXPECT_TRUE(Active(hare.unlockedImage));
    EXPECT_TRUE(hare.createQRCodeBtn->IsInteractable());
    // The end must reach the save as well, or the next rebuild would start from a record still
    // marked as cooling down.
    const auto& record = *Save().GetDictCollectableData().at(static_cast<int>(EConstellation::Hare));
    EXPECT_FALSE(record.isInCooldown);
    EXPECT_EQ(record.generateTime, Collectable::NO_GENERATE_TIME);
}

TEST_F(CollectionTest, CooldownsLongOverEndAtOnceAndOnesFromTheFutureStartAgainNow) {
    const int fox = static_cast<int>(EConstellation::Fox), owl = static_cast<int>(EConstellation::Owl);
    const int wolf = static_cast<int>(EConstellation::Wolf);
    Found(EConstellation::Fox, NOW - 10 * SECOND, false);
    Found(EConstellation::Owl, NOW - 10 * SECOND, false);
    Found(EConstellation::Wolf, NOW - 10 * SECOND, false);
    // Twice the 3600 s cooldown has passed, so this one is over before its box is made.
    Save().SetDictCollectableData(fox, true, NOW - 7200 * SECOND);
    // Counted from the stored time, this box would stay locked for three days and an hour;
    // restarting from now limits the wait to one cooldown.
    Save().SetDictCollectableData(owl, true, NOW + 3 * 86400 * SECOND);  // the clock was set back
    Save().SetDictCollectableData(wolf, true, Collectable::NO_GENERATE_TIME);  // a damaged record
    RebuildNow();
    // Read before a frame passes, while the full 3600 s are left.
    EXPECT_EQ(Box(EConstellation::Owl).cooldownText->GetText(), "60:00");
    Frames(1);
    EXPECT_TRUE(Box(EConstellation::Fox).createQRCodeBtn->IsInteractable());
    EXPECT_FALSE(Save().GetDictCollectableData().at(fox)->isInCooldown);
    EXPECT_TRUE(Box(EConstellation::Wolf).createQRCodeBtn->IsInteractable());
    EXPECT_TRUE(Box(EConstellation::Owl).isInCooldown);
    // The corrected start has to be saved too, not just shown. It may be slightly earlier than now
    // because a frame has passed since the rebuild.
    EXPECT_LE(Save().GetDictCollectableData().at(owl)->generateTime, World().GetClock().Now());
}

TEST_F(CollectionTest, TheCollectionButtonIsPressableExceptWhileScanningOrLookingDown) {
    auto* button = hud->openBtn->GetObject().GetComponent<game::CollectionButton>();
    ASSERT_NE(button, nullptr);
    struct Case {
        EGlobalEvent event;
        bool pressable;
    };
    const std::vector<Case> cases{{EGlobalEvent::OnScanningConstellation, false},
                                  {EGlobalEvent::OnDeviceLookDown, false},
                                  {EGlobalEvent::OnConstellationFound, true},
                                  {EGlobalEvent::OnStopScanningConstellation, true},
                                  {EGlobalEvent::OnDeviceLookForward, true},
                                  {EGlobalEvent::OnCollectionMenuClosed, true}};
    EXPECT_TRUE(hud->openBtn->IsInteractableSelf());
    for (const Case& c : cases) {
        SCOPED_TRACE(game::EGlobalEventName(c.event));
        // Puts the button in the opposite state first, so the event itself has to change it;
        // without this, a case whose state already matched would pass with no handler at all.
        if (c.pressable) button->DisableBtn(); else button->EnableBtn();
        Events().Dispatch(c.event);
        EXPECT_EQ(hud->openBtn->IsInteractableSelf(), c.pressable);
    }
}

TEST_F(CollectionTest, AFoundBoxOpensItsSnowflakeScreenOverTheMainMenuAlone) {
    sky->saves->GetUserSave().SetTutoAlreadyShown(true);  // no first-launch tutorial on the menu
    // The two screens are registered in turn, each given frames to settle, so the history holds
    // more than the main menu when the box is pressed.
    ASSERT_TRUE(manager->Show(EScreen::MainMenu, game::EScreenHistory::Register));
    Frames(15);
    ASSERT_TRUE(manager->Show(EScreen::DefaultBackground, game::EScreenHistory::Register));
    Frames(15);
    Found(EConstellation::Hare, NOW - 100, true);
    Rebuild();
    Collectable& hare = Box(EConstellation::Hare);
    EXPECT_FALSE(Box(EConstellation::Bear).createQRCodeBtn->IsInteractable());
    ASSERT_TRUE(hare.createQRCodeBtn->IsInteractable());
    hare.createQRCodeBtn->Press();
    Frames(20);
    // Lists the screens still present, so that a failure below shows what was left open.
    std::string live;
    for (int id = 0; id < game::SCREEN_COUNT; ++id)
        if (manager->HaveScreen(static_cast<EScreen>(id))) live += std::string(game::ScreenName(static_cast<EScreen>(id))) + " ";
    SCOPED_TRACE(live);
    auto* screen = manager->GetScreen<game::GenerateQRCodeScreen>(EScreen::GenerateQRCode);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->type, EConstellation::Hare);
    for (EScreen other : {EScreen::HUDCollectionMenu, EScreen::MainMenu, EScreen::DefaultBackground})
        EXPECT_FALSE(manager->HaveScreen(other)) << game::ScreenName(other);
    // The code screen has to sit directly above the main menu, with the background shown in
    // between gone from that place, so that going back leads to the menu.
    const auto history = manager->History().HistoryList();
    ASSERT_GE(history.size(), 2u);  // top first
    EXPECT_EQ(history[0].mScreenId, EScreen::GenerateQRCode);
    EXPECT_EQ(history[1].mScreenId, EScreen::MainMenu);
    // Found was called with isNew set, so opening the screen is what cleared it.
    EXPECT_FALSE(sky->Saved(EConstellation::Hare).isNew);  // the next rebuild shows no badge
    screen->OnBtnClickBack();
    Frames(20);
    EXPECT_TRUE(manager->HaveScreen(EScreen::MainMenu));
    EXPECT_FALSE(manager->HaveScreen(EScreen::GenerateQRCode));
}

// Adds nothing to the fixture; it gives the code screen's tests a suite name of their own.
class SnowflakeTest : public CollectionTest {};

TEST_F(SnowflakeTest, TheCodeNamesTheConstellationAndTheTicksTheCooldownStartsWith) {
    EXPECT_EQ(game::GenerateQRCodeScreen::CodeText(EConstellation::BaldEagle, NOW), "BaldEagle:639333864000000000");
    auto* screen = Show<game::GenerateQRCodeScreen>(EScreen::GenerateQRCode, EConstellation::Fox);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->currentFlake, nullptr);
    EXPECT_EQ(screen->qrCode_AnimalIMG->GetSprite(), "data/figures/Fox#found");
    for (const auto& branch : screen->currentFlake->snowFlakeBranchesIMG)
        EXPECT_EQ(branch->GetSprite(), "data/figures/Fox#snowflake");
    EXPECT_EQ(screen->titleText->GetText(), Translate(game::GenerateQRCodeScreen::TITLE_TERM));

    // Removes what was saved earlier, so files found after the press can only come from it. No
    // frame runs in between, and is_empty throws if the folder was not made again.
    std::filesystem::remove_all(sky->saves->Path());
    screen->currentBtn->Press();
    EXPECT_FALSE(std::filesystem::is_empty(sky->saves->Path()));  // saved in the same step
    // The code and the cooldown record must carry the same instant, so both are compared with this
    // one value.
    const eng::Ticks ticks = screen->CodeTicks();
    const auto& record = *Save().GetDictCollectableData().at(static_cast<int>(EConstellation::Fox));
    EXPECT_TRUE(record.isInCooldown);
    EXPECT_EQ(record.generateTime, ticks);
    const std::string text = game::GenerateQRCodeScreen::CodeText(EConstellation::Fox, ticks);
    // "Fox:" and 18 digits make 22 characters.
    EXPECT_EQ(text.size(), std::string("Fox:").size() + 18);
    eng::Image* code = screen->GetObject().Find("Panel/Content/QRCode")->GetComponent<eng::Image>();
    ASSERT_NE(code->MainTexture(), nullptr);
    EXPECT_TRUE(code->GetObject().IsActiveSelf());
    // Reads the drawn picture back with the QR reader, which proves the image can be scanned and
    // not merely that a texture was set.
    const auto found = eng::ReadQrCodes(code->MainTexture()->image);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, text);
    Frames(1);
    EXPECT_FALSE(screen->qrCode_AnimalIMG->GetObject().IsActiveSelf());
    EXPECT_FALSE(screen->tapText->GetObject().IsActiveSelf());
    EXPECT_EQ(screen->titleText->GetText(), Translate(game::GenerateQRCodeScreen::CODE_SHOWN_TERM));
    // One code a visit.
    World().GetClock().Set(NOW + 5 * SECOND);
    // Called directly because the button is already disabled. The clock has moved 5 s, so a second
    // code would show up as different ticks.
    screen->ShowQRCode();
    EXPECT_EQ(screen->CodeTicks(), ticks);
    EXPECT_FALSE(screen->currentBtn->IsInteractable());
}

TEST_F(SnowflakeTest, TheSnowflakeMeltsIntoTheTimeoutPopupWhichClosesTheScreen) {
    // Passes the constellation as a plain int, where the test above passes the enum; the screen
    // has to accept both.
    auto* screen = Show<game::GenerateQRCodeScreen>(EScreen::GenerateQRCode, static_cast<int>(EConstellation::Owl));
    ASSERT_NE(screen, nullptr);
    screen->currentBtn->Press();
    // The steps add up to 11, 13 and 15.5 s after the press: no popup at the first, popup over the
    // code screen at the second, both gone at the third.
    Seconds(11);
    EXPECT_FALSE(manager->HaveScreen(EScreen::QRCodeTimeoutPopUp));  // the code is still shown
    Seconds(2);
    EXPECT_TRUE(manager->HaveScreen(EScreen::QRCodeTimeoutPopUp));
    EXPECT_TRUE(manager->HaveScreen(EScreen::GenerateQRCode));
    Seconds(2.5f);  // it closes by itself, and the screen with it
    EXPECT_FALSE(manager->HaveScreen(EScreen::QRCodeTimeoutPopUp));
    EXPECT_FALSE(manager->HaveScreen(EScreen::GenerateQRCode));
}

TEST_F(SnowflakeTest, WithoutAConstellationNoCodeCanBeMade) {
    // A string is not accepted as a constellation, even one that spells a valid name.
    auto* screen = Show<game::GenerateQRCodeScreen>(EScreen::GenerateQRCode, std::string("Fox"));
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->currentBtn->IsInteractable());
    // Bypasses the disabled button to check that the method itself refuses, making no code and
    // starting no cooldown on any record.
    screen->ShowQRCode();
    EXPECT_FALSE(screen->CodeMade());
    for (const auto& record : Save().GetDictCollectableData()) EXPECT_FALSE(record.second->isInCooldown);
}

}  // namespace
