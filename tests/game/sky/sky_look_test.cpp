/*
 * Checks what the sky shows, partly by reading pixels from an off-screen picture and partly by
 * reading the state that components leave behind. The pixel tests set up a scene, turn the phone,
 * let a few frames run so the camera follows, and only then draw and sample. The outline and touch
 * tests also need frames between a change and its check, since their components act during a
 * frame. The parallax tests need neither content nor drawing: they use a bare world and call the
 * layer directly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "game/base/ComfortSettings.h"
#include "game/sky/ClickParticlesManager.h"
#include "game/sky/ConstellationFigure.h"
#include "game/sky/ConstellationFigureView.h"
#include "game/sky/EdgeHelpers.h"
#include "game/sky/GyroCamera.h"
#include "game/sky/SkyDomeColor.h"
#include "game/sky/SkyDomeParallaxeEffect.h"
#include "game/sky/SkyStationData.h"
#include "game/sky/contourline.h"
#include "tests/game/sky/SkyRenderSupport.h"

namespace {

using eng::Color;
using eng::Vector3;

// The median of a square of pixels: stars and glows in it do not move it.
skytest::Rgb MedianAround(const eng::Bitmap& aImage, int aX, int aY, int aRadius = 6) {
    // Each channel is sorted by itself, so the result can be a colour that no single pixel has.
    std::vector<float> r, g, b;
    for (int y = aY - aRadius; y <= aY + aRadius; ++y)
        for (int x = aX - aRadius; x <= aX + aRadius; ++x) {
            // Positions outside the picture repeat its edge pixels, so the sample count never
            // changes: 13 x 13 = 169 for the default radius, an odd number with a true middle at
            // index 84.
            const std::uint8_t* p = aImage.At(std::clamp(x, 0, aImage.width - 1), std::clamp(y, 0, aImage.height - 1));
            r.push_back(p[0]), g.push_back(p[1]), b.push_back(p[2]);
        }
    // nth_element puts only the middle value in its place, which is all that the return reads, and
    // avoids a full sort.
    for (auto* v : {&r, &g, &b}) std::nth_element(v->begin(), v->begin() + v->size() / 2, v->end());
    return {r[r.size() / 2], g[g.size() / 2], b[b.size() / 2]};
}

TEST(SkyLook, ARedAndBlueStationIsRedAtTheZenithAndBlueAtTheHorizon) {
    skytest::SkyRender sky("redblue", "");
    game::SkyStationData data;
    data.primaryHexaColor = Color::Red();
    data.secondaryHexaColor = Color::Blue();
    data.auroreTexture = {Color::Green(), Color::Magenta()};
    // The event carries a pointer to const, and the cast gives the argument exactly that type. The
    // data lives on the test's stack and is compared with the ramps further down.
    game::EventManager::Instance()->Dispatch(game::EGlobalEvent::OnSkyStationCreated, {static_cast<const game::SkyStationData*>(&data)});

    // The properties: colours on the dome only, the ramp on every aurora mesh.
    eng::SceneObject* dome = sky.world->FindObject("Dome");
    ASSERT_NE(dome, nullptr);
    const auto& block = dome->GetComponent<eng::MeshRenderer>()->PropertyBlock();
    EXPECT_EQ(block.GetColor(game::SkyDomeColor::MAX_COLOR), Color::Red());
    EXPECT_EQ(block.GetColor(game::SkyDomeColor::MIN_COLOR), Color::Blue());
    // The two kinds of property must not mix: the dome gets no ramp, and the aurora meshes below
    // get no dome colour.
    EXPECT_EQ(block.GetRamp(game::SkyDomeColor::AURORA_RAMP), nullptr);
    const auto auroras = dome->GetComponent<game::SkyDomeColor>()->auroreArray;
    ASSERT_EQ(auroras.size(), 2u);
    for (const auto& aurora : auroras) {
        const auto& ramp = aurora->GetComponent<eng::MeshRenderer>()->PropertyBlock();
        ASSERT_NE(ramp.GetRamp(game::SkyDomeColor::AURORA_RAMP), nullptr);
        EXPECT_EQ(*ramp.GetRamp(game::SkyDomeColor::AURORA_RAMP), data.auroreTexture);
        EXPECT_FALSE(ramp.HasColor(game::SkyDomeColor::MAX_COLOR));
    }

    // The pixels, on a bearing without aurora.
    sky.Look(90, 100);
    const skytest::Rgb zenith = MedianAround(sky.Draw(), 135, 240);
    EXPECT_GT(zenith.r, 230);
    EXPECT_LT(zenith.b, 30);
    sky.Look(0, 100);
    const skytest::Rgb horizon = MedianAround(sky.Draw(), 135, 236);
    EXPECT_GT(horizon.b, 220);
    EXPECT_LT(horizon.r, 30);
}

// A figure of two stars and one line, revealed, straight ahead of a bare camera.
TEST(SkyLook, AFiguresLineLandsWhereTheCameraProjectsIt) {
    skytest::SkyRender sky("figure", "");
    for (eng::SceneObject* root : sky.world->RootObjects())
        if (root->GetName() == "Dome") root->SetActive(false);  // a black sky around the line
    game::ConstellationFigure figure;
    figure.m_Stars = {{-1, -0.5f}, {1, 0.5f}};
    figure.m_Lines = {{0, 1}};
    // The figure is filled in by code and not loaded, so the step that follows loading is called
    // by hand once stars and lines are in place.
    figure.OnAfterLoad();
    eng::SceneObject* object = sky.world->CreateObject("Figure");
    object->SetPosition({3, 4, 20});
    auto* view = object->AddComponent<game::ConstellationFigureView>();
    view->m_Figure = &figure;
    // Doubles the figure's coordinates: the stars at (-1, -0.5) and (1, 0.5) land at (-2, -1) and
    // (2, 1) in the object's space, the points projected below.
    view->m_Size = 2;
    view->SetReveal(1);
    // Seen from the origin, (3, 4, 20) lies about 8.5 degrees to the side and 11 degrees up, so
    // this look brings the figure near the middle of the picture.
    sky.Look(10, 8);
    eng::Camera* camera = sky.renderer->SkyCamera();
    ASSERT_NE(camera, nullptr);
    // Built with the target's size, so projected points are pixel positions in the picture drawn
    // next.
    const eng::CameraView projection(*camera, sky.target->Size());
    const eng::Bitmap picture = sky.Draw();
    // Three quarters along the line it is lit; away from it, at the same distance, dark.
    eng::Vector2 a, b;
    float depth = 0;
    ASSERT_TRUE(projection.Project(object->TransformPoint({-2, -1, 0}), a, depth));
    ASSERT_TRUE(projection.Project(object->TransformPoint({2, 1, 0}), b, depth));
    // A point between the two ends, away from the stars there, so that the line itself is
    // measured.
    const eng::Vector2 on = eng::Vector2::Lerp(a, b, 0.75f);
    // Swapping the components and negating one turns the line's direction by a right angle;
    // normalised and multiplied, it is a step of 12 pixels off the line.
    const eng::Vector2 across = eng::Vector2{-(b - a).y, (b - a).x}.Normalized() * 12;
    const skytest::Rgb lit = skytest::MeanAround(picture, static_cast<int>(on.x), static_cast<int>(on.y), 1);
    const skytest::Rgb off = skytest::MeanAround(picture, static_cast<int>((on + across).x), static_cast<int>((on + across).y), 1);
    // The sums run to 765, so lit means above 100 a channel on average and dark means below 30.
    // The dome was switched off because its colour would count in the dark sample.
    EXPECT_GT(lit.r + lit.g + lit.b, 300) << "at " << on.x << ", " << on.y;
    EXPECT_LT(off.r + off.g + off.b, 90);
}

TEST(EdgeHelpers, AQuadsBorderIsFourChainedEdgesAndItsOutlineFivePointsClosing) {
    const eng::Mesh quad = eng::Mesh::Quad(2);  // triangles (0, 1, 2) and (0, 2, 3)
    const auto edges = game::EdgeHelpers::GetEdges(quad.triangles);
    ASSERT_EQ(edges.size(), 6u);
    // The edges come in triangle order, three for each, so index 3 opens the second triangle and
    // runs from vertex 0 to vertex 2.
    EXPECT_EQ(edges[3], (game::Edge{0, 2, 3}));
    const auto boundary = game::EdgeHelpers::FindBoundary(edges, quad.vertices);
    ASSERT_EQ(boundary.size(), 4u);  // the shared diagonal (0, 2) / (2, 0) is gone
    const auto chain = game::EdgeHelpers::SortEdges(boundary);
    // Stops one short of the end, so the link from the last edge back to the first is not checked
    // here; the outline's fifth point shows that it closes.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) EXPECT_EQ(chain[i].v2, chain[i + 1].v1);

    skytest::SkyRender sky("outline", "");
    eng::SceneObject* object = sky.world->CreateObject("Outlined");
    object->SetPosition({0, 0, 10});
    auto* mesh = object->AddComponent<eng::MeshRenderer>();
    mesh->SetMesh(quad);
    auto* line = object->AddComponent<eng::LineRenderer>();
    // Added without any wiring: the component works with the mesh and the line renderer on its own
    // object.
    object->AddComponent<game::contourline>();
    sky.world->Frame();
    sky.world->Frame();
    ASSERT_EQ(line->GetPositionCount(), 5);
    EXPECT_EQ(line->GetPosition(4), line->GetPosition(0));
    // The line's points are in world space, so the mesh vertex goes through the object's transform
    // before it is compared.
    EXPECT_TRUE(eng::Vector3::Approximately(line->GetPosition(0), object->TransformPoint(quad.vertices[0]), 1e-4f));
    // The outline follows the mesh's object.
    object->SetPosition({5, 0, 10});
    sky.world->Frame();
    EXPECT_TRUE(eng::Vector3::Approximately(line->GetPosition(0), object->TransformPoint(quad.vertices[0]), 1e-4f));
}

TEST(SkyDomeParallaxeEffect, AnOffsetOf350TurnsTheLayerByMinusTwoDegrees) {
    eng::World world;
    auto* layer = world.CreateObject("Layer")->AddComponent<game::SkyDomeParallaxeEffect>();
    struct Case {
        float offsetY, expectedHeading;
    };
    // The offset is first brought to the short way round and then scaled by 0.2. 350 becomes -10
    // and then -2, read back as 358; -350 becomes 10 and then 2; 180 stays 180 and gives 36.
    for (const Case c : {Case{350, 358}, Case{-350, 2}, Case{10, 2}, Case{180, 36}}) {
        // Back to zero for each case, so that no earlier turn is carried into the next heading.
        layer->GetObject().SetEulerAngles({0, 0, 0});
        layer->ApplyOffset({0, c.offsetY, 0});
        EXPECT_NEAR(layer->GetObject().GetEulerAngles().y, c.expectedHeading, 1e-3f) << c.offsetY;
    }
    layer->GetObject().SetEulerAngles({0, 0, 0});
    layer->ApplyOffset({5, 350, 7});  // only the heading is followed
    // The layer keeps the turn after wrapping and scaling, with its sign, and not the 350 passed
    // in.
    EXPECT_NEAR(layer->offset.y, -2, 1e-4f);
    EXPECT_NEAR(layer->GetObject().GetEulerAngles().x, 0, 1e-3f);
    EXPECT_NEAR(layer->GetObject().GetEulerAngles().z, 0, 1e-3f);
}

// The layer follows the camera's turning, except with reduced motion.
TEST(SkyDomeParallaxeEffect, ReducedMotionKeepsTheLayerStill) {
    for (const bool reduced : {false, true}) {
        eng::World world;
        game::ComfortSettings& settings = world.Local<game::ComfortSettings>();
        // Marked by hand, as this world has no save manager from which settings could come.
        settings.loaded = true;
        settings.reducedMotion = reduced;
        auto* camera = world.CreateObject("Camera")->AddComponent<game::GyroCamera>();
        auto* layer = world.CreateObject("Layer")->AddComponent<game::SkyDomeParallaxeEffect>();
        layer->gyroController = camera;
        camera->offsetRotation = {0, 10, 0};  // the camera turned 10 degrees in its last frame
        // Called directly, because a whole frame would also run the camera, which could replace
        // the offset set above. Ten degrees times 0.2 gives the expected 2.
        layer->OnUpdate();
        const float heading = layer->GetObject().GetEulerAngles().y;
        EXPECT_NEAR(heading, reduced ? 0.0f : 2.0f, 1e-3f) << reduced;
    }
}

TEST(ClickParticlesManager, ATouchAndDragMakeOneBurstAndOneTrailThatStopsOnRelease) {
    skytest::SkyWorld w("touch");
    eng::World& world = *w.world;
    eng::SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    eng::SceneObject* managerObject = world.CreateObject("ClickParticlesManager");
    // Inactive while the templates are filled in, so the manager does not start without them.
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<game::ClickParticlesManager>();
    manager->touchEffectTemplate = skytest::ShippedContent().FindTemplate("templates/effects/TouchBurst");
    manager->dragStarEffectTemplate = skytest::ShippedContent().FindTemplate("templates/effects/DragTrail");
    ASSERT_NE(manager->touchEffectTemplate, nullptr);
    ASSERT_NE(manager->dragStarEffectTemplate, nullptr);
    managerObject->SetActive(true);
    manager->parent = canvas;  // no screens in this world: the canvas is given
    world.Frame();

    auto count = [&](const char* aName) {
        int n = 0;
        // The comparison adds 1 for each child with that name. Only direct children of the canvas
        // count, which is where the manager puts its effects.
        for (eng::SceneObject* child : canvas->GetChildren()) n += child->GetName() == aName;
        return n;
    };
    eng::Input& input = world.GetInput();
    input.QueuePointerPress({100, 100});
    world.Frame();
    float firstX = 0;
    for (int i = 1; i <= 10; ++i) {
        input.QueuePointerMove({100.0f + 20 * i, 100});
        world.Frame();
        // Sampled after the first move, the earliest reference for the trail. The later moves go
        // on to x 300, so the trail has to end up further right.
        if (i == 1 && manager->dragEffect) firstX = manager->dragEffect->GetPosition().x;
    }
    // Ten moves followed the press, so a count of one shows that dragging adds no further bursts
    // or trails.
    EXPECT_EQ(count("TouchBurst"), 1);
    EXPECT_EQ(count("DragTrail"), 1);
    ASSERT_NE(manager->dragEffect, nullptr);
    eng::SceneObject* trail = manager->dragEffect.Get();
    EXPECT_GT(trail->GetPosition().x, firstX + 0.01f);  // it followed the finger to the right
    auto* particles = trail->GetComponent<eng::ParticleSystem>();
    EXPECT_TRUE(particles->IsEmitting());
    input.QueuePointerRelease({300, 100});
    world.Frame();
    // The manager lets go of the trail in the release frame, but the object lives on: looping is
    // off, and the particles already out may finish. The next touch is therefore free to start a
    // trail of its own.
    EXPECT_EQ(manager->dragEffect, nullptr);
    EXPECT_FALSE(particles->IsLooping());
    // A Ref becomes null when its object is destroyed, which the plain pointer above cannot show.
    eng::Ref<eng::SceneObject> trailRef = trail;
    for (int i = 0; i < 60; ++i) world.Frame();
    EXPECT_EQ(trailRef, nullptr);  // its particles ran out and it went
    EXPECT_EQ(count("TouchBurst"), 0);
}

}  // namespace
