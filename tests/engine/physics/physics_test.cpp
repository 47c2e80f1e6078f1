/*
 * Casts rays into a small world of spheres and boxes and checks which object is hit, where and how
 * far away. The fixture's helpers place an object with one collider and reduce a raycast to the
 * name of the object hit. The tests then change masks, transforms and active states between casts,
 * so a raycast has to reflect the current state of the world. The last test reads colliders and
 * layer masks from template text instead.
 */
#include <gtest/gtest.h>

#include "engine/world/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Content.h"
#include "engine/core/ContentError.h"
#include "engine/world/EngineTypes.h"

namespace {

using eng::Vector3;

struct PhysicsTest : ::testing::Test {
    eng::World world;
    // The radius is set after the collider was added, so a raycast must use the current value and
    // not one taken when the component was created.
    eng::SphereCollider* Sphere(const char* aName, Vector3 aPosition, float aRadius, int aLayer = 0) {
        eng::SceneObject* o = world.CreateObject(aName);
        o->SetPosition(aPosition);
        o->SetLayer(aLayer);
        auto* s = o->AddComponent<eng::SphereCollider>();
        s->m_Radius = aRadius;
        return s;
    }
    eng::BoxCollider* Box(const char* aName, Vector3 aPosition, Vector3 aSize, eng::Quaternion aRotation = {}) {
        eng::SceneObject* o = world.CreateObject(aName);
        o->SetPosition(aPosition);
        o->SetRotation(aRotation);
        auto* b = o->AddComponent<eng::BoxCollider>();
        b->m_Size = aSize;
        return b;
    }
    // Turns a miss into "none", so hits and misses compare the same way. An object must therefore
    // not be given that name.
    std::string HitName(Vector3 aOrigin, Vector3 aDirection, float aMax = 1000, eng::LayerMask aMask = {}) {
        auto hit = eng::Physics::Raycast(world, aOrigin, aDirection, aMax, aMask);
        return hit ? hit->object->GetName() : "none";
    }
};

TEST_F(PhysicsTest, NearestHitWithPointAndDistance) {
    // The farther sphere is created first, so taking the first collider found would fail. The one
    // aside is 5 units off the ray with a radius of 1 and is missed.
    Sphere("far", {0, 0, 20}, 1);
    Sphere("near", {0, 0, 10}, 1);
    Sphere("aside", {5, 0, 5}, 1);
    auto hit = eng::Physics::Raycast(world, Vector3{0, 0, 0}, Vector3{0, 0, 2}, 100);  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->GetName(), "near");
    // The surface is at 10 - 1 = 9. The distance is in world units, although the direction given
    // has length 2.
    EXPECT_NEAR(hit->distance, 9.0f, 1e-5f);
    EXPECT_TRUE(Vector3::Approximately(hit->point, {0, 0, 9}, 1e-5f));
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, -1}), "none");  // behind
    EXPECT_EQ(HitName({0, 0, 0}, {0, 1, 0}), "none");
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 0}), "none");   // no direction
}

TEST_F(PhysicsTest, MaxDistanceAndLayerMask) {
    Sphere("on8", {0, 0, 10}, 1, 8);
    Sphere("on3", {0, 0, 30}, 1, 3);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 9.0f), "on8");    // enters at exactly 9
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 8.99f), "none");
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 100, eng::LayerMask::Of(3)), "on3");  // the nearer one is masked out
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 100, eng::LayerMask::None()), "none");
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 100, eng::LayerMask{(1u << 3) | (1u << 8)}), "on8");
}

// The ray starts within the dome's radius of 50 and inside the room, which reaches 5 units each
// way. Neither may count as a hit, even on the way out, or the star at 20 could not be seen.
TEST_F(PhysicsTest, RayFromInsideAShapeSeesPastIt) {
    Sphere("dome", {0, 0, 0}, 50);
    Box("room", {0, 0, 0}, {10, 10, 10});
    Sphere("star", {0, 0, 20}, 1);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "star");
}

TEST_F(PhysicsTest, BoxFollowsItsObjectsRotationAndScale) {
    // A thin plate turned 90 degrees about Y: from the origin along +X it shows its 4-wide face.
    auto* plate = Box("plate", {10, 0, 0}, {4, 2, 0.2f}, eng::Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(HitName({0, 0, 0}, {1, 0, 0}), "plate");
    // The turned plate spans z from -2 to 2 around x = 10, so aiming at 1.9 hits and at 2.1 passes
    // the edge.
    EXPECT_EQ(HitName({0, 0, 0}, Vector3{10, 0, 1.9f}), "plate");
    EXPECT_EQ(HitName({0, 0, 0}, Vector3{10, 0, 2.1f}), "none");
    auto hit = eng::Physics::Raycast(world, Vector3{0, 0, 0}, Vector3{1, 0, 0}, 100);
    ASSERT_TRUE(hit);
    // Half of the 0.2 thickness lies in front of the centre: 10 - 0.1 = 9.9. Doubling the scale
    // below makes it 10 - 0.2 = 9.8.
    EXPECT_NEAR(hit->distance, 9.9f, 1e-4f);
    plate->GetObject().SetLocalScale({2, 2, 2});  // now 8 wide and 0.4 thick
    EXPECT_EQ(HitName({0, 0, 0}, Vector3{10, 0, 3.9f}), "plate");
    hit = eng::Physics::Raycast(world, Vector3{0, 0, 0}, Vector3{1, 0, 0}, 100);
    EXPECT_NEAR(hit->distance, 9.8f, 1e-4f);
    // A child collider moves with its parent.
    eng::SceneObject* pivot = world.CreateObject("pivot");
    auto* child = Sphere("child", {0, 0, 15}, 1);
    child->GetObject().SetParent(pivot);
    // The pivot is at the origin, so the child swings to a height of 15 * sin 30 = 7.5. That is
    // well clear of the forward ray, which hit its old place.
    pivot->SetRotation(eng::Quaternion::Euler(-30, 0, 0));  // lifts the child 30 degrees
    EXPECT_EQ(HitName({0, 0, 0}, eng::Quaternion::Euler(-30, 0, 0) * Vector3::Forward()), "child");
    EXPECT_NE(HitName({0, 0, 0}, {0, 0, 1}), "child");
}

TEST_F(PhysicsTest, OnlyEnabledCollidersOfActiveObjectsTakePart) {
    auto* sphere = Sphere("s", {0, 0, 10}, 1);
    EXPECT_EQ(world.GetPhysics().ColliderCount(), 1u);
    sphere->SetEnabled(false);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "none");
    // Enabled again before the object is made inactive, so each switch is tested alone.
    sphere->SetEnabled(true);
    sphere->GetObject().SetActive(false);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "none");
    sphere->GetObject().SetActive(true);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "s");
    world.Destroy(&sphere->GetObject());
    // The count is checked after a full frame has run, so this does not require Destroy to remove
    // the collider at once.
    world.Frame();
    EXPECT_EQ(world.GetPhysics().ColliderCount(), 0u);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "none");
}

TEST(PhysicsContent, CollidersAndLayerMasksAreAuthored) {
    // The component types must be registered before the template naming them is instantiated.
    eng::RegisterEngineTypes();
    eng::Content content;
    content.AddTemplate("templates/target", R"({"name": "Target", "layer": 8, "position": [0, 0, 10],
        "components": [{"type": "BoxCollider", "m_Center": [0, 1, 0], "m_Size": [2, 2, 2]},
                       {"type": "SphereCollider", "m_Radius": 3}]})");
    // The world is given a pointer to the content, which is declared first and so outlives it.
    eng::World world(eng::WorldOptions{&content});
    world.Instantiate(*content.FindTemplate("templates/target"));
    // Casting on layer 8 alone also shows that the template's layer was read. The sphere's surface
    // is at 10 - 3 = 7, the box's front face at 10 - 1 = 9.
    auto hit = eng::Physics::Raycast(world, Vector3{0, 0, 0}, Vector3{0, 0, 1}, 100, eng::LayerMask::Of(8));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 7.0f, 1e-4f);  // the sphere's surface, nearer than the box's

    struct Masked : eng::Component {
        eng::LayerMask m_Mask;
        static void Describe(eng::Fields<Masked>& f) { f.Field("m_Mask", &Masked::m_Mask); }
    };
    eng::ComponentRegistry::Get().Register<Masked>("TestMasked");
    // Puts the value into a fresh template under the same name and reads the field straight from
    // it, without creating an object. Bad values therefore throw from within this call.
    const auto mask = [&](const char* aValue) {
        content.AddTemplate("templates/m", std::string(R"({"components": [{"type": "TestMasked", "m_Mask": )") + aValue + "}]}");
        return eng::ReadTemplateField<eng::LayerMask>(content.FindTemplate("templates/m")->Root().components[0], "m_Mask",
                                                      content)->value;
    };
    // A plain number is the mask itself, while a list names layers: [8, 9] gives 256 + 512 = 768.
    // -1 sets all 32 bits. Layer 32 has no bit in the mask, so it is refused.
    EXPECT_EQ(mask("256"), 256u);
    EXPECT_EQ(mask("[8, 9]"), 768u);
    EXPECT_EQ(mask("-1"), 0xFFFFFFFFu);
    EXPECT_THROW(mask("[32]"), eng::ContentError);
    EXPECT_THROW(mask("\"Constellation\""), eng::ContentError);
}

}  // namespace
