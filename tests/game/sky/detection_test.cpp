/*
 * Checks how aiming the sky camera at a constellation scans, reveals or cancels it. Each test
 * places shipped constellations around the camera, turns it to a bearing, runs frames and compares
 * the global events sent since the previous aim. The order of aims matters, because the detector
 * and the constellations carry their state from one to the next. Times are counted in frames, with
 * a reveal taking about 60.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/world/World.h"
#include "game/sky/CamConstellationDetection.h"
#include "game/sky/Constellation.h"
#include "tests/game/sky/SkyTestSupport.h"

namespace {

using game::EGlobalEvent;
using skytest::Names;

struct DetectionTest : ::testing::Test {
    skytest::SkyWorld sky{"detection"};
    // Refers into sky, so it has to be declared after it.
    eng::World& world = *sky.world;
    eng::SceneObject* camera = nullptr;
    game::CamConstellationDetection* detector = nullptr;

    void SetUp() override {
        sky.log->Listen<EGlobalEvent::OnScanningConstellation>();
        sky.log->Listen<EGlobalEvent::OnStopScanningConstellation>();
        sky.log->Listen<EGlobalEvent::OnConstellationFound>();
        camera = world.CreateObject("SkyCamera");
        detector = camera->AddComponent<game::CamConstellationDetection>();
        // The layer the shipped constellations are found on; the last test switches to layer 9 and
        // finds nothing.
        detector->constellationLayer = eng::LayerMask::Of(8);
    }
    // A shipped constellation at a direction and distance from the camera, facing it.
    game::Constellation* Place(const char* aName, float aBearing, float aDistance = 20) {
        // The camera stays at the origin, so the position is the view direction times the
        // distance: bearing 90 at 499 gives (499, 0, 0). The extra half turn makes the front look
        // back at the camera.
        eng::SceneObject* anchor = world.CreateObject(std::string(aName) + "Anchor");
        const eng::Quaternion view = eng::Quaternion::Euler(0, aBearing, 0);
        anchor->SetPosition(view * eng::Vector3{0, 0, aDistance});
        anchor->SetRotation(view * eng::Quaternion::Euler(0, 180, 0));
        eng::SceneObject* o =
            world.Instantiate(*skytest::ShippedContent().FindTemplate(std::string("templates/constellations/") + aName), anchor);
        return o->GetComponent<game::Constellation>();
    }
    // Turns the camera in one step, with no sweep through the bearings between. The returned names
    // cover this call only, since taking them empties the log.
    Names Aim(float aBearing, int aFrames = 1) {
        camera->SetRotation(eng::Quaternion::Euler(0, aBearing, 0));
        for (int i = 0; i < aFrames; ++i) world.Frame();
        return sky.log->Take();
    }
    // The animator flag that plays the reveal. It is set as soon as scanning starts and cleared by
    // a cancel, so it is not the same as IsRevealed.
    static bool Revealing(game::Constellation* c) { return c->Animator()->GetBool("revealed"); }
};

TEST_F(DetectionTest, HoldingTheAimRevealsAfterTheAnimation) {
    game::Constellation* bear = Place("Bear", 0);
    Aim(90);
    EXPECT_EQ(Aim(0), Names{"OnScanningConstellation"});
    EXPECT_TRUE(bear->IsActived());
    EXPECT_TRUE(Revealing(bear));
    // With the frame of the aim before, this makes 59 frames, just short of the two seconds.
    EXPECT_EQ(Aim(0, 58), Names{});  // nothing more while it reveals
    EXPECT_FALSE(bear->IsRevealed());
    EXPECT_EQ(Aim(0, 2), (Names{"OnStopScanningConstellation", "OnConstellationFound"}));  // two seconds in all
    EXPECT_TRUE(bear->IsRevealed());
    EXPECT_EQ(Aim(0, 10), Names{});  // a revealed one is left alone
    // Leaving a revealed constellation still sends a stop, the second for this one, but takes
    // nothing back.
    EXPECT_EQ(Aim(90), Names{"OnStopScanningConstellation"});
    EXPECT_TRUE(bear->IsRevealed());
    EXPECT_EQ(bear->Animator()->GetCurrentStateName(0), "Revealed");
}

TEST_F(DetectionTest, LookingAwayCancels) {
    game::Constellation* bear = Place("Bear", 0);
    EXPECT_EQ(Aim(0, 30), Names{"OnScanningConstellation"});
    EXPECT_EQ(Aim(60), Names{"OnStopScanningConstellation"});
    EXPECT_FALSE(bear->IsActived());
    EXPECT_FALSE(Revealing(bear));
    // Two more seconds while looking away: a cancelled reveal must not run on and finish by
    // itself.
    EXPECT_EQ(Aim(60, 60), Names{});
    EXPECT_FALSE(bear->IsRevealed());
    EXPECT_TRUE(bear->CanBeActivate());
    EXPECT_EQ(bear->Animator()->GetCurrentStateName(0), "Hidden");
}

TEST_F(DetectionTest, JumpingFromOneToAnotherCancelsTheFirstWithoutAStop) {
    game::Constellation* bear = Place("Bear", 0);
    game::Constellation* wolf = Place("Wolf", 20);  // close enough that the aim can jump straight across
    EXPECT_EQ(Aim(0, 20), Names{"OnScanningConstellation"});
    // One event only: the new scan replaces the old one within the same frame, so listeners get a
    // second start with no stop between.
    EXPECT_EQ(Aim(13), Names{"OnScanningConstellation"});  // Wolf's box reaches past bearing 13
    EXPECT_TRUE(wolf->IsActived());
    EXPECT_FALSE(bear->IsActived());
    EXPECT_FALSE(Revealing(bear));
    EXPECT_EQ(Aim(13, 60), (Names{"OnStopScanningConstellation", "OnConstellationFound"}));
    EXPECT_TRUE(wolf->IsRevealed());
    EXPECT_FALSE(bear->IsRevealed());
}

// The distances 501 and 499 lie on either side of the detection range.
TEST_F(DetectionTest, RangeAndLayerMask) {
    game::Constellation* far = Place("Fox", 0, 501);
    EXPECT_EQ(Aim(0, 5), Names{});
    game::Constellation* near = Place("Owl", 90, 499);
    EXPECT_EQ(Aim(90), Names{"OnScanningConstellation"});
    EXPECT_FALSE(far->IsActived());
    EXPECT_TRUE(near->IsActived());
    Aim(180);
    sky.log->Take();
    // Owl's scan was cancelled by the turn to 180 and it is still in range, so the silence that
    // follows comes from the mask alone.
    detector->constellationLayer = eng::LayerMask::Of(9);
    EXPECT_EQ(Aim(90, 3), Names{});
}

}  // namespace
