/*
 * Builds a small sky from template text in a simulated world and checks how finding constellations
 * changes the sky, the dispatched events and the save. In the fixture tests, Create sets the date,
 * instantiates the sky and runs a frame so that the slots fill the station's list; the test then
 * marks constellations found or sends the look-down event. Results are read from three places: the
 * constellation's own state, the save's record and the event log. Taking the log empties it, so a
 * comparison covers what was dispatched since the previous Take. The remaining tests make their
 * own world or content, for locked slots, creation by name and validation errors.
 */
#include <gtest/gtest.h>

#include "engine/world/World.h"
#include "engine/core/Log.h"
#include "engine/core/ContentError.h"
#include "game/sky/Constellation.h"
#include "game/sky/ConstellationSpawner.h"
#include "game/sky/SkyStation.h"
#include "game/sky/SkyStationData.h"
#include "tests/game/sky/SkyTestSupport.h"

namespace {

using game::EConstellation;
using game::EGlobalEvent;
using skytest::Names;

// A sky of three slots (Bear, Wolf, and a date-locked Fox), added to the content once.
const eng::Template& TestSky(bool aResetWhenLookDown = true) {
    // The flag chooses between two paths, so both variants can be in the shared content together,
    // and a later call finds its variant by path instead of adding it again.
    eng::Content& content = skytest::ShippedContent();
    const std::string path = aResetWhenLookDown ? "templates/test/ThreeSky" : "templates/test/ThreeSkyNoReset";
    if (const eng::Template* known = content.FindTemplate(path)) return *known;
    // Writes one slot as JSON text. The anchor path starts with the slot's own name, so the two
    // must agree: slot("S2", "Wolf", 90, false) gives the anchor "S2/Anchor", angleY 90 and
    // lockedUntilDate false.
    const auto slot = [](const char* aName, const char* aConstellation, int aBearing, bool aLocked) {
        return std::string(R"({"name": ")") + aName + R"(", "components": [{"type": "ConstellationSpawner",
            "constellationTemplate": "templates/constellations/)" + aConstellation + R"(", "anchor": ")" + aName +
               R"(/Anchor", "angleX": 30, "angleY": )" + std::to_string(aBearing) + R"(, "lockedUntilDate": )" +
               (aLocked ? "true" : "false") + R"(}], "children": [{"name": "Anchor"}]})";
    };
    return content.AddTemplate(path, std::string(R"({"name": "ThreeSky", "components": [{"type": "SkyStation", "resetWhenLookDown": )") +
                                         (aResetWhenLookDown ? "true" : "false") + R"(}], "children": [)" +
                                         slot("S1", "Bear", 0, false) + "," + slot("S2", "Wolf", 90, false) + "," +
                                         slot("S3", "Fox", 180, true) + "]}");
}

struct SkyStationTest : ::testing::Test {
    // Must stay declared before world, which is initialised from it; members are initialised in
    // declaration order.
    skytest::SkyWorld sky{"station"};
    eng::World& world = *sky.world;
    // Null until Create has run, so Get can't be used before it.
    game::SkyStation* station = nullptr;

    // Tests compare whole lists of names in order, so listening to a further event here can change
    // what they have to expect.
    void SetUp() override {
        skytest::EventLog* log = sky.log;
        log->Listen<EGlobalEvent::OnConstellationFoundWithParam, bool, bool>();
        log->Listen<EGlobalEvent::OnConstellationFound>();
        log->Listen<EGlobalEvent::OnAllConstellationFound, std::string>();
        log->Listen<EGlobalEvent::OnAllConstellationReset, std::string>();
        log->Listen<EGlobalEvent::OnSaveGameSave, game::UserSave*>();
    }
    // The clock is set before the sky is instantiated because the date decides whether the Fox
    // slot opens. Clearing the log at the end lets a test start from an empty list.
    void Create(int aYear, int aMonth, int aDay, bool aReset = true) {
        world.GetClock().Set(eng::calendar::FromCivil(aYear, aMonth, aDay, 18, 0, 0));
        station = world.Instantiate(TestSky(aReset))->GetComponent<game::SkyStation>();
        world.Frame();  // the slots run
        sky.log->Take();
    }
    // Indexes count spawned constellations, not slots. In June the list holds two, so Get(2)
    // throws from at() instead of reading past the end.
    game::Constellation* Get(std::size_t aIndex) { return station->GetConstellationList().at(aIndex).Get(); }
    void LookDown() {
        game::EventManager::Instance()->Dispatch(EGlobalEvent::OnDeviceLookDown);
    }
};

TEST_F(SkyStationTest, SlotsPlaceTheirConstellationsFacingTheViewer) {
    Create(2026, 6, 1);
    ASSERT_EQ(station->GetConstellationList().size(), 2u);  // the Fox slot is locked in June
    game::Constellation* bear = Get(0);
    EXPECT_EQ(bear->GetConstellation(), EConstellation::Bear);
    const eng::Vector3 at = bear->GetObject().GetPosition();
    EXPECT_NEAR(at.Magnitude(), 20.0f, 1e-3f);
    // Undoes the placement: at elevation 30 and distance 20 the height is 20 * sin(30) = 10, and
    // asin(10 / 20) gives 30 degrees back.
    EXPECT_NEAR(std::asin(at.y / 20.0f) * eng::Mathf::RAD2DEG, 30.0f, 1e-3f);
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);  // bearing 0
    // The figure faces the viewer: its forward points away from the origin, like a screen.
    EXPECT_GT(eng::Vector3::Dot(bear->GetObject().Forward(), at.Normalized()), 0.999f);
    EXPECT_TRUE(bear->CanBeActivate());
    EXPECT_FALSE(bear->IsActived());
    EXPECT_FALSE(bear->IsRevealed());
    // The constellation holds the save's record itself.
    EXPECT_EQ(bear->GetConstellationData(), sky.saves->GetUserSave().GetDictConstellationData().at(1));
}

TEST_F(SkyStationTest, FirstFindIsSavedAtOnceLaterFindsAreNot) {
    Create(2026, 6, 1);
    // Taken before the find so that the stored time can be checked between two readings, without
    // relying on an exact tick.
    const eng::Ticks before = world.GetClock().Now();
    Get(0)->SetConstellationFound();
    EXPECT_EQ(sky.log->Take(), (Names{"OnConstellationFoundWithParam", "OnConstellationFound", "OnSaveGameSave"}));
    const game::ConstellationData& bear = sky.Saved(EConstellation::Bear);
    EXPECT_TRUE(bear.isFound);
    EXPECT_TRUE(bear.isNew);
    EXPECT_GE(bear.revealTime, before);
    EXPECT_LE(bear.revealTime, world.GetClock().Now());
    EXPECT_FALSE(Get(0)->CanBeActivate());
    EXPECT_TRUE(Get(0)->IsRevealed());

    // Seen in the collection, then found again on a later visit.
    sky.saves->GetUserSave().SetDictConstellationNewState(1, false);
    // A copy of the time, so that the check after the second find compares with the first find's
    // value even if the record is written again.
    const eng::Ticks firstTime = bear.revealTime;
    // Lets time pass; a second find that stamped the record anew would then store a different
    // time.
    for (int i = 0; i < 30; ++i) world.Frame();
    Get(0)->ResetState();
    Get(0)->SetConstellationFound();
    EXPECT_EQ(sky.log->Take(), (Names{"OnConstellationFoundWithParam", "OnConstellationFound"}));  // no save
    EXPECT_EQ(sky.Saved(EConstellation::Bear).revealTime, firstTime);
    // The flag was cleared above as seen, and finding the constellation again must not mark it
    // new.
    EXPECT_FALSE(sky.Saved(EConstellation::Bear).isNew);
}

TEST_F(SkyStationTest, AllFoundOnceThenLookDownResets) {
    Create(2026, 6, 1);
    LookDown();  // nothing is all found yet
    EXPECT_EQ(sky.log->Take(), Names{});
    Get(0)->SetConstellationFound();
    // Drops the first find's events, so the next list holds those of the second find alone.
    sky.log->Take();
    EXPECT_FALSE(station->IsAllConstellationFound());
    Get(1)->SetConstellationFound();
    // The station's status check runs within the found event, before the save.
    EXPECT_EQ(sky.log->Take(), (Names{"OnConstellationFoundWithParam", "OnConstellationFound", "OnAllConstellationFound",
                                      "OnSaveGameSave"}));
    EXPECT_TRUE(station->IsAllConstellationFound());
    LookDown();
    EXPECT_EQ(sky.log->Take(), Names{"OnAllConstellationReset"});
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(Get(i)->CanBeActivate());
        EXPECT_FALSE(Get(i)->IsRevealed());
    }
    EXPECT_TRUE(sky.Saved(EConstellation::Wolf).isFound);  // the save keeps the finds
    // The reset has cleared the all-found state, so a second look down has nothing to reset and
    // sends no event.
    LookDown();
    EXPECT_EQ(sky.log->Take(), Names{});
}

// Same steps as the reset test, but with resetWhenLookDown false: looking down sends no reset
// event and the found figures stay revealed.
TEST_F(SkyStationTest, WithoutResetTheSkyStaysRevealed) {
    Create(2026, 6, 1, false);
    Get(0)->SetConstellationFound();
    Get(1)->SetConstellationFound();
    sky.log->Take();
    LookDown();
    EXPECT_EQ(sky.log->Take(), Names{});
    EXPECT_TRUE(Get(0)->IsRevealed());
}

TEST(SkyStationLockedSlots, OpenFromTheSeventeenthToTheTwentyFifthOfDecember) {
    // The days on either side of both edges: 16 is the last locked day, 17 the first open one, 25
    // the last open one and 26 locked again. A new world is made for every day, so no slot carries
    // over from another date.
    for (const auto& [day, open] : std::vector<std::pair<int, bool>>{{16, false}, {17, true}, {25, true}, {26, false}}) {
        skytest::SkyWorld sky("locked");
        sky.world->GetClock().Set(eng::calendar::FromCivil(2026, 12, day, 10, 0, 0));
        auto* station = sky.world->Instantiate(TestSky())->GetComponent<game::SkyStation>();
        sky.world->Frame();
        EXPECT_EQ(station->GetConstellationList().size(), open ? 3u : 2u) << day;
        // The slot object and its spawner exist even while locked; what is missing then is the
        // constellation, both here and in the station's list.
        auto* fox = station->GetObject().Find("S3")->GetComponent<game::ConstellationSpawner>();
        EXPECT_EQ(fox->IsLock(), !open);
        EXPECT_EQ(fox->GetConstellation() != nullptr, open);
    }
}

// The locked Fox never enters the list, so two finds out of two complete the sky although the
// template has three slots.
TEST_F(SkyStationTest, ALockedSlotDoesNotKeepTheSkyFromBeingAllFound) {
    Create(2026, 11, 30);
    Get(0)->SetConstellationFound();
    Get(1)->SetConstellationFound();
    EXPECT_TRUE(station->IsAllConstellationFound());
}

TEST_F(SkyStationTest, TwoCopiesOfOneConstellationShareItsRecord) {
    Create(2026, 6, 1);
    eng::SceneObject* second = world.Instantiate(*skytest::ShippedContent().FindTemplate("templates/constellations/Bear"));
    world.Frame();
    auto* copy = second->GetComponent<game::Constellation>();
    // Compares pointers: both copies refer to one record, not to two records with equal values.
    EXPECT_EQ(copy->GetConstellationData(), Get(0)->GetConstellationData());
    Get(0)->SetConstellationFound();
    sky.log->Take();
    bool alreadyFound = false;
    // Keeps the event's first argument. The out pointer has to be set before the event is
    // dispatched, because On writes through it without a check.
    struct SkyFoundProbe : eng::Component {
        bool* out = nullptr;
        void On(bool aAlready, bool) { *out = aAlready; }
    };
    auto* probe = world.CreateObject("Probe")->AddComponent<SkyFoundProbe>();
    probe->out = &alreadyFound;
    game::EventManager::Instance()->AddListener(EGlobalEvent::OnConstellationFoundWithParam, probe, &SkyFoundProbe::On);
    // The copy itself was never found, yet the event reports an earlier find, since that is read
    // from the shared record.
    copy->SetConstellationFound();
    EXPECT_TRUE(alreadyFound);
}

TEST(SkyStationCreation, ByStationNameOnlyExactNames) {
    skytest::SkyWorld sky("create");
    sky.log->Listen<EGlobalEvent::OnSkyStationCreated, const game::SkyStationData*>();
    const eng::Content& content = skytest::ShippedContent();
    // Maps a station to its data path, for example station3 to "data/stations/station3".
    const auto lookup = [&](game::EStation aStation) {
        return content.Data<game::SkyStationData>("data/stations/" + std::string(game::ToString(aStation)));
    };
    // An empty name, numbers below and above the range, a capital letter and a trailing space:
    // none may be trimmed, folded or cut to a valid name. The check below also shows that a
    // refused name sends no event.
    for (const char* bad : {"", "station0", "Station3", "station3 ", "station10"})
        EXPECT_EQ(game::SkyStation::CreateStationSky(bad, lookup), nullptr) << bad;
    EXPECT_EQ(sky.log->Take(), Names{});
    game::SkyStation* station = game::SkyStation::CreateStationSky("station3", lookup);
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->GetObject().GetName(), "SkyStation3");
    EXPECT_EQ(station->GetObject().GetPosition(), eng::Vector3::Zero());
    EXPECT_EQ(sky.log->Take(), Names{"OnSkyStationCreated"});
}

TEST(ConstellationContent, AnIdOutsideTheSaveIsAContentError) {
    skytest::ShippedContent();
    eng::Content content;
    // The nearest ids outside the valid range 0 to 20. Adding the template succeeds; it is
    // Validate that throws.
    for (const char* id : {"-1", "21"}) {
        content.AddTemplate("templates/bad", std::string(R"({"components": [{"type": "Constellation", "constellationID": )") + id + "}]}");
        EXPECT_THROW(content.Validate(), eng::ContentError) << id;
    }
    // Replaces the template stored under the same path. If the one with id 21 remained, Validate
    // would still throw.
    content.AddTemplate("templates/bad", R"({"components": [{"type": "Constellation", "constellationID": 20}]})");
    EXPECT_NO_THROW(content.Validate());
}

}  // namespace

namespace {

// Spawning this station would spawn it again without end, so validation has to catch the cycle
// beforehand.
TEST(SkyStationContent, ASlotThatSpawnsItsOwnStationIsAContentError) {
    skytest::ShippedContent();
    eng::Content content;
    content.AddTemplate("templates/stations/Loop", R"({"components": [{"type": "SkyStation"}],
      "children": [{"name": "Spawner1", "components": [{"type": "ConstellationSpawner",
                    "constellationTemplate": "templates/stations/Loop"}]}]})");
    // Uses try and catch rather than EXPECT_THROW because the message is checked too: it must show
    // the chain that leads back to the template.
    try {
        content.Validate();
        FAIL() << "no error";
    } catch (const eng::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("templates/stations/Loop -> templates/stations/Loop"), std::string::npos)
            << e.what();
    }
}

}  // namespace
