// The HUD over the sky: counters, the collection menu's open and close rules,
// the find banner and its cooldown.
#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "engine/loc/Localization.h"
#include "engine/core/Clock.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/sky/StationMap.h"
#include "game/base/ComfortSettings.h"
#include "game/hunt/HUDScreen.h"
#include "tests/game/hunt/HuntFixture.h"

namespace {

using game::EGlobalEvent;
using game::EScreen;
using game::HUDScreen;

class HudTest : public hunttest::HuntTest {
protected:
    // The base part comes first because it builds the world and the log used here.
    void SetUp() override {
        HuntTest::SetUp();
        sky->log->Listen<EGlobalEvent::OnCollectionMenuOpened>();
        sky->log->Listen<EGlobalEvent::OnCollectionMenuClosed>();
        hud = Show<HUDScreen>(EScreen::HUDCollectionMenu);
        ASSERT_NE(hud, nullptr);
        // Throws away the events logged while the screen opened, so a test sees only those it
        // causes.
        sky->log->Take();
    }
    const game::SkyStationData* Station(int aNumber) {
        return skytest::ShippedContent().Data<game::SkyStationData>("data/stations/station" + std::to_string(aNumber));
    }
    // Sends the pair of events that make up one find. The flag picks the banner text only: the
    // local counter rises by one either way, while the total is taken from the save.
    void Find(bool aAlreadyFound) {
        Events().Dispatch(EGlobalEvent::OnConstellationFoundWithParam, {aAlreadyFound, false});
        Events().Dispatch(EGlobalEvent::OnConstellationFound);
    }
    std::string Counter() const { return TextOf(EScreen::HUDCollectionMenu, "Panel/TopBar/CollectionCounter"); }
    std::string Local() const { return TextOf(EScreen::HUDCollectionMenu, "Panel/TopBar/LocalCollectionCounter"); }
    std::string Banner() const { return TextOf(EScreen::HUDCollectionMenu, "Panel/Notification/NotificationText"); }
    bool BannerUp() const { return hud->notificationAnimator->GetBool("Notif_Actived"); }

    HUDScreen* hud = nullptr;
};

TEST_F(HudTest, FindsShowTheirBannerAndCountOnBothCounters) {
    EXPECT_EQ(Counter(), "0/21");
    Events().Dispatch(EGlobalEvent::OnSkyStationCreated, {Station(3)});
    EXPECT_EQ(Local(), "0/4");

    // The total counts the constellations marked in the save, so the mark is set before the find
    // is sent. The second find changes no mark, which is why the total stays at 1/21 while the
    // local count reaches 2/4.
    sky->saves->GetUserSave().GetDictConstellationData().at(10)->isFound = true;
    Find(false);
    EXPECT_EQ(Banner(), Translate(HUDScreen::NEW_FOUND_TERM));
    EXPECT_EQ(Counter(), "1/21");
    EXPECT_EQ(Local(), "1/4");
    Find(true);
    EXPECT_EQ(Banner(), Translate(HUDScreen::ALREADY_FOUND_TERM));
    EXPECT_EQ(Counter(), "1/21");
    EXPECT_EQ(Local(), "2/4");
}

// Station 9's Santa Claus slot counts only while it can be found: a find there
// in December must not read 7/6.
TEST_F(HudTest, StationNineCountsItsSantaSlotOnlyInsideItsWindow) {
    const game::SkyStationData* nine = Station(9);
    ASSERT_NE(nine, nullptr);
    // Read from the template, so adding a slot to the station does not break the test. With seven
    // slots the cases expect 6, 6, 7, 7 and 6.
    const int slots = static_cast<int>(nine->SkyStationTemplate()->Root().children.size());
    const struct {
        int month, day;
        int max;
    } cases[] = {{11, 20, slots - 1}, {12, 16, slots - 1}, {12, 17, slots}, {12, 25, slots}, {12, 27, slots - 1}};
    for (const auto& c : cases) {
        // The clock is set before the station is announced, because the maximum is worked out when
        // that event arrives.
        World().GetClock().Set(eng::calendar::FromCivil(2026, c.month, c.day, 18, 0, 0));
        Events().Dispatch(EGlobalEvent::OnSkyStationCreated, {nine});
        EXPECT_EQ(Local(), "0/" + std::to_string(c.max)) << c.month << "-" << c.day;
    }
    // Station 4's locked slot is not station 9's "Spawner7": it counts.
    const game::SkyStationData* four = Station(4);
    // The clock still stands at December 27, outside the window, so a slot wrongly left out for
    // station 4 would show here.
    Events().Dispatch(EGlobalEvent::OnSkyStationCreated, {four});
    EXPECT_EQ(Local(), "0/" + std::to_string(four->SkyStationTemplate()->Root().children.size()));
}

TEST_F(HudTest, TheMenuOpensOnceAndClosesOnlyWhenOpen) {
    Events().Dispatch(EGlobalEvent::OnSkyStationCreated, {Station(3)});
    Find(false);
    EXPECT_EQ(Local(), "1/4");
    // Looking down opens the menu, which also starts the local count again: 1/4 becomes 0/4.
    Events().Dispatch(EGlobalEvent::OnDeviceLookDown);
    Frames(2);
    EXPECT_EQ(Local(), "0/4");
    EXPECT_FALSE(BannerUp());  // looking down hides the banner
    // Raises the count to 1 while the menu is open, so the 0/4 below proves that the button press
    // reset it.
    Find(false);
    hud->openBtn->Press();  // already open: only the count starts again
    Events().Dispatch(EGlobalEvent::OnDeviceLookDown);
    Frames(15);
    EXPECT_EQ(Local(), "0/4");
    EXPECT_EQ(hud->menuAnimator->GetCurrentStateName(), "Menu_Idle");
    // Three requests to open, one event: the button and the second look down found the menu open
    // already.
    EXPECT_EQ(sky->log->Take(), skytest::Names{"OnCollectionMenuOpened"});

    Events().Dispatch(EGlobalEvent::OnScanningConstellation);  // a reveal starts: the menu goes
    Frames(15);
    Events().Dispatch(EGlobalEvent::OnDeviceLookForward);  // already closed: nothing
    // Neither this press nor the look forward may close the menu a second time, so the log holds a
    // single closing event.
    hud->closeBtn->Press();
    Frames(2);
    EXPECT_EQ(hud->menuAnimator->GetCurrentStateName(), "Menu_Out");
    EXPECT_EQ(sky->log->Take(), skytest::Names{"OnCollectionMenuClosed"});
    hud->openBtn->Press();
    Frames(15);
    EXPECT_EQ(hud->menuAnimator->GetCurrentStateName(), "Menu_Idle");
}

// The banner comes and goes below the counters: while any of it shows, it
// never lies over the top bar that counts the find.
TEST_F(HudTest, TheFindBannerNeverCoversTheCountersAsItComesAndGoes) {
    const eng::SceneObject* topBar = hud->GetObject().Find("Panel/TopBar");
    const eng::SceneObject* banner = hud->GetObject().Find("Panel/Notification");
    ASSERT_TRUE(topBar && banner);
    Find(false);
    int shownFrames = 0;
    for (int frame = 0; frame < 5 * 30; ++frame) {
        Frames(1);
        if (eng::CanvasGroup::CombinedAlpha(*banner) <= 0) continue;
        ++shownFrames;
        EXPECT_FALSE(eng::RectTransform::RectOf(*banner).Overlaps(eng::RectTransform::RectOf(*topBar)))
            << "frame " << frame << " of the banner's coming and going";
    }
    EXPECT_GT(shownFrames, 3 * 30 - 5);
}

TEST_F(HudTest, ASecondFindKeepsTheBannerUpForTheFullTimeAfterIt) {
    // The times below are worked out for three seconds, so a changed duration stops the test here
    // with a clear reason.
    ASSERT_FLOAT_EQ(hud->notificationDuration, 3);
    Find(false);
    Seconds(1);
    Find(true);
    // The first find alone would end at 3 s. The second, at 1 s, moves the end to 4 s: the banner
    // is still up at 3.9 s and gone at 4.1 s.
    Seconds(2.9f);
    EXPECT_TRUE(BannerUp());
    Seconds(0.2f);
    EXPECT_FALSE(BannerUp());
}

}  // namespace

// The phone's side of a hunt: the screen is kept on while the HUD is up, and
// a find asks for one short buzz (taken once by the backend).
class HudDeviceTest : public hunttest::HuntTest {};

TEST_F(HudDeviceTest, TheScreenStaysOnWhileTheHudIsUpAndAFindBuzzesOnce) {
    auto& device = World().Add<eng::Device>({eng::FramePhase::Input});
    EXPECT_FALSE(device.KeepsScreenOn());
    ASSERT_NE(Show<HUDScreen>(EScreen::HUDCollectionMenu), nullptr);
    EXPECT_TRUE(device.KeepsScreenOn());
    EXPECT_EQ(device.TakeVibration(), 0);

    Events().Dispatch(EGlobalEvent::OnConstellationFound);
    EXPECT_EQ(device.TakeVibration(), HUDScreen::FIND_VIBRATION_MS);
    EXPECT_EQ(device.TakeVibration(), 0) << "a buzz is taken once";

    ASSERT_TRUE(manager->Hide(EScreen::HUDCollectionMenu));
    Frames(30);
    EXPECT_FALSE(device.KeepsScreenOn());
}

TEST_F(HudDeviceTest, AFindDoesNotBuzzWithTheSettingOff) {
    auto& device = World().Add<eng::Device>({eng::FramePhase::Input});
    game::ComfortSettings& settings = World().Local<game::ComfortSettings>();
    settings.loaded = true;
    settings.vibrateOnFind = false;
    ASSERT_NE(Show<HUDScreen>(EScreen::HUDCollectionMenu), nullptr);
    Events().Dispatch(EGlobalEvent::OnConstellationFound);
    EXPECT_EQ(device.TakeVibration(), 0);
}
