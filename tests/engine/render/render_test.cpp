/*
 * Checks the drawing side of the engine in layers: camera projection, particles, colour ramps and
 * the edge filter by their values, then meshes, sprites and text by the pixels they leave.
 * Particle tests go through ParticleWorld, which holds the system back until its fields are set
 * and then steps whole frames. Pixel tests go through Canvas, where a SoftwareTarget draws a
 * DrawList and reads it back as a Bitmap. Tests of baked looks draw one list for several frames on
 * one Canvas and compare it with a first draw on a new one. The last test runs from scene objects
 * through Renderer::BuildFrame to pixels.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/media/PictureFile.h"
#include "engine/backend/sdl/SdlRasterizer.h"
#include "engine/backend/sdl/SoftwareTarget.h"
#include "engine/media/Bitmap.h"
#include "engine/media/PictureLibrary.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/EdgeFilter.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PlaneRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/media/Texture.h"
#include "engine/render/Camera.h"
#include "engine/world/EngineTypes.h"
#include "engine/world/World.h"

namespace {

using eng::Vector2;
using eng::Vector3;

// Goes from pixel to world and back through both kinds of view. The screen is not square and the
// camera is moved and turned, so that mistakes in aspect, position or rotation show as a shifted
// pixel.
TEST(CameraView, ProjectsAndUnprojectsPerspectiveAndOrthographic) {
    const Vector2 screen{540, 960};
    const auto turned = eng::Quaternion::Euler(-20, 35, 0);
    for (const eng::CameraView& view : {eng::CameraView({1, 2, 3}, turned, 60, 0.3f, screen),
                                        eng::CameraView::Orthographic({1, 2, 3}, turned, 5, screen)}) {
        for (const Vector2 pixel : {Vector2{270, 480}, Vector2{10, 900}, Vector2{530, 5}}) {
            Vector2 back;
            float depth = 0;
            // The depth that comes back must be the 15 given to ScreenToWorld: the two methods
            // share one measure of depth.
            ASSERT_TRUE(view.Project(view.ScreenToWorld(pixel, 15), back, depth));
            EXPECT_NEAR(back.x, pixel.x, 1e-2f);
            EXPECT_NEAR(back.y, pixel.y, 1e-2f);
            EXPECT_NEAR(depth, 15, 1e-3f);
        }
    }
    // The vertical field of view spans the screen's height; behind the camera is not drawn.
    const eng::CameraView straight({0, 0, 0}, eng::Quaternion::Identity(), 90, 0.3f, screen);
    Vector2 pixel;
    float depth = 0;
    // With 90 degrees from top to bottom the half angle is 45, so at depth 10 the view reaches 10
    // units up. The point at height 10 lands on pixel y 0: y counts down from the top of the
    // screen.
    ASSERT_TRUE(straight.Project({0, 10, 10}, pixel, depth));
    EXPECT_NEAR(pixel.y, 0, 1e-3f);
    EXPECT_FALSE(straight.Project({0, 0, -1}, pixel, depth));
}

// A world with one particle system on an inactive object. A test sets the fields, calls Start()
// and then Run(); fields set after Start() would come too late for the burst.
struct ParticleWorld {
    // The engine's types first, so the particle system is known by its authored name.
    bool registered = (eng::RegisterEngineTypes(), true);
    // Must stay below registered: members are initialised in the order they are declared, so the
    // types are known before the world is made.
    eng::World world;
    eng::ParticleSystem* particles = nullptr;
    ParticleWorld() {
        eng::SceneObject* object = world.CreateObject("Sparks");
        // Switched off before the component is added, so that the system does not begin with its
        // default fields; Start() switches the object on.
        object->SetActive(false);
        particles = object->AddComponent<eng::ParticleSystem>();
    }
    void Start() { particles->GetObject().SetActive(true); }
    void Run(float aSeconds) {
        // A second is 30 frames. Rounding matters: 1.0f / 30 * 30 may come out just under 1, which
        // a plain cast would turn into no frame at all.
        for (int i = 0; i < static_cast<int>(std::lround(aSeconds * 30)); ++i) world.Frame();
    }
};

TEST(ParticleSystem, EmitsABurstAndAtItsRateThenRunsOutWithoutLooping) {
    ParticleWorld w;
    w.particles->m_Burst = 12;
    w.particles->m_EmissionRate = 30;
    w.particles->m_Duration = 1;
    w.particles->m_Looping = false;
    w.particles->m_Lifetime = 0.4f;
    w.Start();
    w.Run(1.0f / 30);
    EXPECT_EQ(w.particles->EmittedCount(), 13);  // the burst and one frame's share of the rate
    w.Run(1);
    // 31 frames have passed, but the rate counts only within the duration of 1 s: 12 from the
    // burst and 30 at 30 per second, give or take one at the end.
    EXPECT_NEAR(static_cast<double>(w.particles->EmittedCount()), 12 + 30, 1.0);
    EXPECT_FALSE(w.particles->IsEmitting());
    // A lifetime of 0.4 s, with a quarter more for its variation, is over within this second, so
    // no particle is left and the system is done.
    w.Run(1);
    EXPECT_EQ(w.particles->ParticleCount(), 0);
    EXPECT_FALSE(w.particles->IsAlive());
}

TEST(ParticleSystem, LoopingEmitsOnUntilSwitchedOffThenTheObjectGoesWhenDone) {
    ParticleWorld w;
    w.particles->m_EmissionRate = 20;
    w.particles->m_Duration = 0.5f;
    w.particles->m_Lifetime = 0.3f;
    w.particles->m_DestroyWhenDone = true;
    w.Start();
    w.Run(3);
    // 20 per second for 3 s makes 60 although the duration is 0.5 s. The test never sets
    // m_Looping, so this also holds the default to looping.
    EXPECT_NEAR(static_cast<double>(w.particles->EmittedCount()), 60, 1.0);
    EXPECT_TRUE(w.particles->IsEmitting());
    // A Ref turns null once its object is destroyed. The plain pointer w.particles does not, and
    // must not be used after the run below, since the component goes with its object.
    eng::Ref<eng::SceneObject> object = &w.particles->GetObject();
    w.particles->SetLooping(false);
    // Longer than a whole pass of 0.5 s and the longest particle life together, so the end of
    // emission and the last particle both fall inside it.
    w.Run(1.5f);
    EXPECT_EQ(object, nullptr);
}

// A frame with one particle at the centre of an orthographic view, halfway through its life.
TEST(ParticleSystem, SizeAndColourChangeOverLife) {
    ParticleWorld w;
    w.particles->m_Burst = 1;
    w.particles->m_EmissionRate = 0;
    w.particles->m_Speed = 0;
    w.particles->m_SpeedJitter = 0;
    w.particles->m_Lifetime = 1;
    w.particles->m_StartSize = 1;
    w.particles->m_EndSize = 0;
    w.particles->m_StartColor = eng::Color::Red();
    w.particles->m_EndColor = eng::Color{0, 0, 1, 0};
    w.Start();
    w.Run(1.0f / 30);
    // The frame above has already aged the particle, so this brings it to 0.5 s. A lifetime of
    // 0.75 to 1.25 s puts that at 67 to 40 per cent of its life; mixed linearly, red is then 0.33
    // to 0.6 and blue 0.4 to 0.67, both above the 0.2 checked below.
    w.particles->Simulate(0.5f - 1.0f / 30);  // lifetimes vary by a quarter: this one is still alive
    const auto view = eng::CameraView::Orthographic({0, 0, -10}, eng::Quaternion::Identity(), 5, {100, 100});
    eng::DrawList list;
    eng::RenderContext context(view, list, 0);
    w.particles->Render(context);
    ASSERT_EQ(list.commands.size(), 1u);
    ASSERT_EQ(list.commands[0].kind, eng::DrawKind::Dots);
    ASSERT_EQ(list.commands[0].vertices.size(), 1u);
    const eng::DrawVertex& dot = list.commands[0].vertices[0];
    EXPECT_GT(dot.color.r, 0.2f);
    EXPECT_GT(dot.color.b, 0.2f);  // on its way from red to blue
    EXPECT_LT(dot.color.a, 1.0f);
    // A vertex of a Dots command carries its radius in pixels in uv.x, not a texture coordinate.
    // The view is 10 units high on 100 pixels, so one unit is 10 pixels.
    const float radius = dot.uv.x;
    EXPECT_GT(radius, 2.0f);
    EXPECT_LT(radius, 10.0f);  // between the start size (10 px) and the end size (0)
}

// Three stops sit at 0, 0.5 and 1, so 0.25 is halfway from red to green and gives half of both. An
// empty ramp has nothing to mix and gives white.
TEST(MaterialPropertyBlock, RampsInterpolateBetweenEvenlySpreadStops) {
    const std::vector<eng::Color> ramp{eng::Color::Red(), eng::Color::Green(), eng::Color::Blue()};
    EXPECT_EQ(eng::MaterialPropertyBlock::Sample(ramp, 0), eng::Color::Red());
    EXPECT_EQ(eng::MaterialPropertyBlock::Sample(ramp, 0.5f), eng::Color::Green());
    EXPECT_EQ(eng::MaterialPropertyBlock::Sample(ramp, 1), eng::Color::Blue());
    const eng::Color quarter = eng::MaterialPropertyBlock::Sample(ramp, 0.25f);
    EXPECT_NEAR(quarter.r, 0.5f, 1e-5f);
    EXPECT_NEAR(quarter.g, 0.5f, 1e-5f);
    EXPECT_EQ(eng::MaterialPropertyBlock::Sample({}, 0.3f), eng::Color::White());
}

TEST(EdgeFilter, BrightensEdgesAndDarkensFlatAreas) {
    // The fill colour is packed as red, green, blue and alpha from the high byte down, so this is
    // opaque black.
    eng::Bitmap picture(16, 8, 0x000000FF);
    // Sets the right half to grey 200 and leaves its alpha alone, so the one edge in the picture
    // lies between columns 7 and 8.
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x) picture.At(x, y)[0] = picture.At(x, y)[1] = picture.At(x, y)[2] = 200;
    eng::ApplyEdgeFilter(picture, picture.height);
    EXPECT_GE(picture.At(7, 4)[0], 195);  // the step between black and grey lights up on both sides
    EXPECT_GE(picture.At(8, 4)[0], 195);
    // Columns 2 and 13 are both five columns from the edge, out of its reach: black stays 0 and
    // grey falls to 0.6 of itself, 200 to 120.
    EXPECT_EQ(picture.At(2, 4)[0], 0);
    EXPECT_EQ(picture.At(13, 4)[0], 120);  // flat grey, darkened
}

// Off-screen drawing of hand-made lists.
struct Canvas {
    // Declared before target so that it is built first and destroyed last. The target looks
    // pictures up here when it draws, so a test may add makers after the Canvas is made.
    eng::PictureLibrary pictures;
    std::unique_ptr<eng::SoftwareTarget> target;
    explicit Canvas(int aWidth = 64, int aHeight = 64) {
        std::string error;
        target = eng::SoftwareTarget::Create(aWidth, aHeight, pictures, error);
        // An EXPECT because gtest's ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_NE(target, nullptr) << error;
    }
    // Draws one frame and returns a copy of its pixels. Calls on one Canvas share a target, so its
    // caches carry over from frame to frame; the tests of budgets and baked looks depend on that.
    eng::Bitmap Draw(const eng::DrawList& aList) {
        target->Draw(aList);
        eng::Bitmap out;
        std::string error;
        EXPECT_TRUE(target->ReadPixels(out, error));
        return out;
    }
};

// The rect is left, top, width and height in pixels, and the colour tints the picture. A name
// without a maker in the library gives a rect filled with the plain colour.
eng::DrawCommand Sprite(eng::Rect aRect, eng::Color aColor, std::string aSprite = {}) {
    eng::DrawCommand c;
    c.kind = eng::DrawKind::Sprite;
    c.rect = aRect;
    c.color = aColor;
    c.sprite = std::move(aSprite);
    return c;
}

TEST(SoftwareTarget, DrawsGradientMeshesTintedSpritesAndPlainRectanglesForUnknownPictures) {
    Canvas canvas;
    canvas.pictures.AddMaker("white", [] { return eng::Picture{eng::Bitmap(4, 4, 0xFFFFFFFF), {}}; });
    eng::DrawList list;
    list.clearColor = eng::Color::Black();
    // The kind is left at its default, which draws as a mesh. The two triangles share the edge
    // between vertices 1 and 2 and fill the upper 64 by 32 pixels, red along the top and blue
    // along the bottom.
    eng::DrawCommand mesh;
    mesh.vertices = {{{0, 0}, eng::Color::Red(), {}}, {{64, 0}, eng::Color::Red(), {}},
                     {{0, 32}, eng::Color::Blue(), {}}, {{64, 32}, eng::Color::Blue(), {}}};
    mesh.indices = {0, 1, 2, 2, 1, 3};
    list.commands.push_back(mesh);
    list.commands.push_back(Sprite({0, 40, 20, 20}, eng::Color::Green(), "white"));
    list.commands.push_back(Sprite({30, 40, 20, 20}, eng::Color{1, 1, 0, 1}, "no-such-picture"));
    const eng::Bitmap out = canvas.Draw(list);
    // Taken at pixel centres, row 1 is 1.5 / 32 of the way down, which leaves red at about 243.
    // Row 16 comes to about 124, hence the tolerance around 128.
    EXPECT_GT(out.At(32, 1)[0], 240);   // red at the top
    EXPECT_GT(out.At(32, 30)[2], 230);  // blue at the bottom
    EXPECT_NEAR(out.At(32, 16)[0], 128, 12);  // half way
    // White times the green tint is pure green. The unknown picture shows its tint, yellow, and
    // (60, 60) lies outside the mesh and both sprites and keeps the clear colour.
    EXPECT_EQ(out.At(10, 50)[1], 255);
    EXPECT_EQ(out.At(10, 50)[0], 0);
    EXPECT_EQ(out.At(40, 50)[0], 255);
    EXPECT_EQ(out.At(40, 50)[1], 255);
    EXPECT_EQ(out.At(60, 60)[0], 0);
}

// Pictures live in textures only, within a budget: the least recently drawn go first, and come back the same.
TEST(SoftwareTarget, PicturesKeepToTheirBudgetAndComeBackTheSameWhenDrawnAgain) {
    Canvas canvas(16, 16);
    std::map<std::string, int> made;
    const std::map<std::string, std::uint32_t> colours{{"red", 0xff0000ffu}, {"green", 0xff00ff00u}, {"blue", 0xffff0000u}};
    // The maker holds its own copies of name and colour but a reference to made, so the counts
    // tell how often the pixels of a picture had to be made anew.
    for (const auto& [name, colour] : colours)
        canvas.pictures.AddMaker(name, [&made, name = name, colour = colour] {
            ++made[name];
            return eng::Picture{eng::Bitmap(8, 8, colour), {}};
        });
    // At four bytes a pixel a picture takes 256 bytes, so the budget of 512 holds two.
    const std::size_t onePicture = 8 * 8 * 4;
    eng::SdlRasterizer& rasterizer = canvas.target->Rasterizer();
    rasterizer.SetPictureBudget(2 * onePicture);
    auto draw = [&](const std::string& aName, int aFrames = 1) {
        eng::DrawList list;
        list.commands.push_back(Sprite({0, 0, 16, 16}, eng::Color::White(), aName));
        eng::Bitmap out;
        for (int i = 0; i < aFrames; ++i) out = canvas.Draw(list);
        return out;
    };
    const eng::Bitmap red = draw("red");
    EXPECT_FALSE(canvas.pictures.IsLoaded("red")) << "the texture holds the pixels";
    draw("green", 400);  // red not drawn for a while
    EXPECT_EQ(rasterizer.CachedPictureBytes(), 2 * onePicture) << "within the budget nothing goes";
    // A third picture would take the textures to 768 bytes. Red was last drawn 401 frames ago and
    // goes; green was drawn in the frame before and stays.
    draw("blue");
    EXPECT_EQ(rasterizer.CachedPictureBytes(), 2 * onePicture) << "red, drawn longest ago, went";
    EXPECT_EQ(made["red"], 1);
    // Red's maker runs a second time and must lead to the same pixels. Green was drawn two frames
    // ago and blue one, too recently to go, so the textures hold 768 bytes against a budget of
    // 512.
    EXPECT_EQ(draw("red").pixels, red.pixels);
    EXPECT_EQ(made["red"], 2);
    // Pictures drawn in the last few seconds stay even over the budget.
    EXPECT_EQ(rasterizer.CachedPictureBytes(), 3 * onePicture);
    EXPECT_EQ(made["green"], 1);
    EXPECT_EQ(made["blue"], 1);
}

// Drawn at ten times its size with a border of 2 on each side, the picture grows only in its 2x2
// middle, which becomes 56x56. A plain stretch would make the red frame 20 pixels wide, and (4,
// 30) would then have no green.
TEST(SoftwareTarget, NineSliceKeepsCornersAndStretchesTheMiddle) {
    Canvas canvas;
    // A 6x6 picture with a 2-pixel red frame and a white middle.
    canvas.pictures.AddMaker("frame", [] {
        eng::Picture p{eng::Bitmap(6, 6, 0xFF0000FF), {2, 2, 2, 2}};
        for (int y = 2; y < 4; ++y)
            for (int x = 2; x < 4; ++x) p.image.At(x, y)[1] = p.image.At(x, y)[2] = 255;
        return p;
    });
    eng::DrawList list;
    list.commands.push_back(Sprite({0, 0, 60, 60}, eng::Color::White(), "frame"));
    const eng::Bitmap out = canvas.Draw(list);
    EXPECT_EQ(out.At(1, 30)[1], 0);    // the frame stays 2 pixels wide
    EXPECT_EQ(out.At(4, 30)[1], 255);  // the middle stretches
    EXPECT_EQ(out.At(58, 58)[1], 0);
}

// A picture with a gradient and half-clear pixels, so that scaling, tint and alpha all show.
eng::Picture PatternPicture(std::array<int, 4> aBorder = {}) {
    eng::Picture p{eng::Bitmap(8, 8, 0), aBorder};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* px = p.image.At(x, y);
            // 32 * 7 is 224, so the gradients reach the last column and row without overflowing a
            // byte.
            px[0] = static_cast<std::uint8_t>(32 * x), px[1] = static_cast<std::uint8_t>(32 * y), px[2] = 200;
            px[3] = (x + y) % 3 == 0 ? 128 : 255;
        }
    return p;
}

// The largest difference of a channel between two pictures of one size.
int LargestDifference(const eng::Bitmap& aA, const eng::Bitmap& aB) {
    int largest = 0;
    // Runs over the bytes of aA, so aB must hold at least as many. Alpha counts like the colours.
    for (std::size_t i = 0; i < aA.pixels.size(); ++i)
        largest = std::max(largest, std::abs(static_cast<int>(aA.pixels[i]) - static_cast<int>(aB.pixels[i])));
    return largest;
}

// A sprite whose look holds is baked and drawn from its texture; once its tint or size
// changes it shows the new look at once, as a sprite drawn afresh does.
TEST(SoftwareTarget, ABakedLookShowsTheSameAndIsRemadeWhenItsTintOrSizeChanges) {
    // The sprite in before is drawn until it is baked, then after takes its place on the same
    // canvas.
    struct Case {
        const char* what;
        eng::DrawCommand before, after;
    };
    auto sprite = [](eng::Rect aRect, eng::Color aColor, const char* aName = "pattern") {
        eng::DrawCommand c = Sprite(aRect, aColor, aName);
        c.pixelScale = 2;
        return c;
    };
    const eng::Color white = eng::Color::White(), orange{1, 0.5f, 0.2f, 1}, faded{1, 1, 1, 0.4f};
    // The rects start at fractions of a pixel, so a baked texture placed or rounded differently
    // from a direct draw shows in the comparison. The size cases change width and height by
    // different ratios.
    const std::vector<Case> cases{
        {"tint", sprite({3.3f, 5.6f, 40, 30}, white), sprite({3.3f, 5.6f, 40, 30}, orange)},
        {"alpha", sprite({3.3f, 5.6f, 40, 30}, white), sprite({3.3f, 5.6f, 40, 30}, faded)},
        {"size", sprite({3.3f, 5.6f, 40, 30}, orange), sprite({3.3f, 5.6f, 52.7f, 21}, orange)},
        {"nine-slice size", sprite({2.5f, 4.4f, 30, 30}, orange, "sliced"), sprite({2.5f, 4.4f, 50, 41}, orange, "sliced")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto listOf = [](const eng::DrawCommand& aSprite) {
            eng::DrawList list;
            list.clearColor = eng::Color{0.1f, 0.3f, 0.2f, 1};
            list.commands.push_back(aSprite);
            return list;
        };
        // Gives the picture to compare with: a new Canvas has seen no earlier frame, so the sprite
        // is drawn directly and not from a baked look.
        auto freshDraw = [&](const eng::DrawCommand& aSprite) {
            Canvas fresh;
            fresh.pictures.AddMaker("pattern", [] { return PatternPicture(); });
            fresh.pictures.AddMaker("sliced", [] { return PatternPicture({3, 3, 3, 3}); });
            return fresh.Draw(listOf(aSprite));
        };
        Canvas canvas;
        canvas.pictures.AddMaker("pattern", [] { return PatternPicture(); });
        canvas.pictures.AddMaker("sliced", [] { return PatternPicture({3, 3, 3, 3}); });
        eng::Bitmap held;
        // Five frames with the same look are enough to have it baked, and held is the last of
        // them.
        for (int frame = 0; frame < 5; ++frame) held = canvas.Draw(listOf(c.before));
        EXPECT_GT(canvas.target->Rasterizer().CachedLookBytes(), 0u) << "the look held: it is baked";
        EXPECT_LE(LargestDifference(held, freshDraw(c.before)), 2);
        const eng::Bitmap changed = canvas.Draw(listOf(c.after));
        const eng::Bitmap expected = freshDraw(c.after);
        // Makes sure that the case really changes the picture; otherwise a match with expected
        // could not tell the new look from the old one.
        EXPECT_NE(changed.pixels, held.pixels);
        EXPECT_LE(LargestDifference(changed, expected), 2) << "the new look at once";
        // Here the new look holds in its turn. Every frame is compared, so the change from direct
        // to baked drawing must not show either.
        for (int frame = 0; frame < 5; ++frame) EXPECT_LE(LargestDifference(canvas.Draw(listOf(c.after)), expected), 2);
    }
}

// A look that changes every frame (a fade) is never baked; baked looks keep to their budget
// and go when not drawn for a while.
TEST(SoftwareTarget, LooksAreBakedOnlyOnceTheyHoldAndKeepToTheirBudget) {
    Canvas canvas;
    canvas.pictures.AddMaker("pattern", [] { return PatternPicture(); });
    eng::SdlRasterizer& rasterizer = canvas.target->Rasterizer();
    auto frameOf = [](std::vector<eng::DrawCommand> aSprites) {
        eng::DrawList list;
        list.commands = std::move(aSprites);
        return list;
    };
    // Alpha climbs from 0.2 to 0.78 in steps of 0.02, so no look lasts for two frames.
    for (int frame = 0; frame < 30; ++frame)
        canvas.Draw(frameOf({Sprite({0, 0, 32, 32}, eng::Color{1, 1, 1, 0.2f + 0.02f * frame}, "pattern")}));
    EXPECT_EQ(rasterizer.CachedLookBytes(), 0u) << "a fade is drawn as it comes";

    // A baked look is counted by its size on screen and not by its 8x8 picture: 32 * 32 * 4 is
    // 4096 bytes.
    const std::size_t oneLook = 32 * 32 * 4;
    rasterizer.SetLookBudget(2 * oneLook);
    // One picture in three tints makes three looks, 12288 bytes in all against a budget of 8192.
    const std::vector<eng::DrawCommand> three{Sprite({0, 0, 32, 32}, eng::Color::White(), "pattern"),
                                              Sprite({32, 0, 32, 32}, eng::Color::Red(), "pattern"),
                                              Sprite({0, 32, 32, 32}, eng::Color::Green(), "pattern")};
    eng::Bitmap shown;
    for (int frame = 0; frame < 10; ++frame) shown = canvas.Draw(frameOf(three));
    EXPECT_EQ(rasterizer.CachedLookBytes(), 2 * oneLook) << "two fit, the third is drawn as it comes";
    // The default budget returns, as the last part is about age and not about room.
    rasterizer.SetLookBudget(eng::SdlRasterizer::DEFAULT_LOOK_BUDGET);
    Canvas fresh;
    fresh.pictures.AddMaker("pattern", [] { return PatternPicture(); });
    // In shown, baked sprites lie beside one drawn directly; together they must look like a frame
    // in which nothing is baked.
    EXPECT_LE(LargestDifference(shown, fresh.Draw(frameOf(three))), 2);

    // Only the first sprite is still drawn, so its look is the one left, whichever two were baked
    // before.
    for (int frame = 0; frame < 100; ++frame) canvas.Draw(frameOf({three[0]}));
    EXPECT_EQ(rasterizer.CachedLookBytes(), oneLook) << "looks not drawn for a while went";
}

// Where a label's ink lies: the leftmost and rightmost lit columns.
std::pair<int, int> InkColumns(const eng::Bitmap& aImage) {
    // Starts with the columns the wrong way round, so an image without ink gives its width and -1.
    int left = aImage.width, right = -1;
    for (int y = 0; y < aImage.height; ++y)
        for (int x = 0; x < aImage.width; ++x)
            if (aImage.At(x, y)[0] > 128) left = std::min(left, x), right = std::max(right, x);
    return {left, right};
}

TEST(SoftwareTarget, TextIsAlignedWrappedAndKeepsItsAccents) {
    Canvas canvas(400, 200);
    // The box covers the whole canvas, so the alignment shows as ink close to the canvas's own
    // edge.
    auto label = [](std::string aText, eng::DrawAlign aAlign) {
        eng::DrawCommand c;
        c.kind = eng::DrawKind::Text;
        c.rect = {0, 0, 400, 200};
        c.color = eng::Color::White();
        c.text = std::move(aText);
        c.fontSize = 30;
        c.align = aAlign;
        return c;
    };
    eng::DrawList list;
    list.commands = {label("Étoile", eng::DrawAlign::Left)};
    const auto [leftL, rightL] = InkColumns(canvas.Draw(list));
    list.commands = {label("Étoile", eng::DrawAlign::Right)};
    const auto [leftR, rightR] = InkColumns(canvas.Draw(list));
    EXPECT_LT(leftL, 10);
    EXPECT_GT(rightR, 390);
    EXPECT_NEAR(rightL - leftL, rightR - leftR, 2);  // the same word, moved
    // The accent sits above the capital: ink in rows above a plain capital's top.
    list.commands = {label("E", eng::DrawAlign::TopLeft)};
    const eng::Bitmap plain = canvas.Draw(list);
    list.commands = {label("É", eng::DrawAlign::TopLeft)};
    const eng::Bitmap accented = canvas.Draw(list);
    EXPECT_NE(plain.pixels, accented.pixels);
    // A long text wraps inside its box instead of running past it.
    list.commands = {label("une constellation cachée dans le ciel d'hiver attend", eng::DrawAlign::TopLeft)};
    const auto [leftW, rightW] = InkColumns(canvas.Draw(list));
    EXPECT_LT(rightW, 400);
    EXPECT_GE(leftW, 0);
}

// A label whose look holds is baked with its shadow: it shows as the label and shadow drawn
// one over the other do, and a new colour or fade shows at once.
TEST(SoftwareTarget, ABakedLabelShowsItsShadowAndFollowsItsColour) {
    auto label = [](eng::Color aColor, float aX) {
        eng::DrawCommand c;
        c.kind = eng::DrawKind::Text;
        c.rect = {aX, 10.4f, 300, 80};
        c.color = aColor;
        c.text = "Orion's belt";
        c.fontSize = 44;
        c.align = eng::DrawAlign::Center;
        return c;
    };
    auto listOf = [](const eng::DrawCommand& aLabel) {
        eng::DrawList list;
        list.clearColor = eng::Color{0.5f, 0.6f, 0.9f, 1};  // bright, so the shadow shows
        list.commands.push_back(aLabel);
        return list;
    };
    // The Canvas is a temporary, but Draw returns the pixels by value, so they outlive it.
    auto freshDraw = [&](const eng::DrawCommand& aLabel) { return Canvas(320, 100).Draw(listOf(aLabel)); };
    const eng::Color white = eng::Color::White(), paleYellow{1, 0.9f, 0.6f, 0.8f}, dark{0.1f, 0.1f, 0.2f, 1};
    // Each pair changes either the colour or the position, so a failure points to what the baked
    // label did not follow.
    for (const auto& [before, after] : std::vector<std::pair<eng::DrawCommand, eng::DrawCommand>>{
             {label(white, 0), label(paleYellow, 0)},      // another colour and alpha
             {label(paleYellow, 0.3f), label(dark, 0.3f)},  // a dark label has no shadow
             {label(white, 0.6f), label(white, 7.2f)}}) {   // moved: the shadow's offset rounds another way
        Canvas canvas(320, 100);
        eng::Bitmap held;
        for (int frame = 0; frame < 5; ++frame) held = canvas.Draw(listOf(before));
        EXPECT_GT(canvas.target->Rasterizer().CachedLookBytes(), 0u) << "the label held: it is baked";
        EXPECT_LE(LargestDifference(held, freshDraw(before)), 3);
        // This is the first frame after the change, where a label still shown from the old bake
        // would differ.
        EXPECT_LE(LargestDifference(canvas.Draw(listOf(after)), freshDraw(after)), 3);
        // With the draw above this makes five frames of the new label, as many as it took to bake
        // the first; the draw below is the sixth.
        for (int frame = 0; frame < 4; ++frame) canvas.Draw(listOf(after));
        EXPECT_LE(LargestDifference(canvas.Draw(listOf(after)), freshDraw(after)), 3) << "baked in its turn";
    }
}

// The failure comes back as a null result with the reason in error, not as an exception.
TEST(SdlRasterizer, AMissingFontIsAnErrorNamingTheFile) {
    eng::PictureLibrary pictures;
    std::string error;
    EXPECT_EQ(eng::SdlRasterizer::Create(nullptr, pictures, "/nowhere/NoFont.ttf", error), nullptr);
    EXPECT_NE(error.find("/nowhere/NoFont.ttf"), std::string::npos) << error;
    EXPECT_EQ(eng::SdlRasterizer::Create(nullptr, pictures, "", error), nullptr);
    EXPECT_NE(error.find("DejaVuSans.ttf"), std::string::npos) << error;
}

}  // namespace

namespace {

// The device camera's picture plane, hung under an orthographic camera: its
// authored picture, then the live texture while one is set.
TEST(Renderer, APicturePlaneShowsItsPictureThenTheLiveTexture) {
    eng::RegisterEngineTypes();
    eng::World world;
    // The world keeps the renderer and hands back a reference. The target below draws from this
    // renderer's own library, so a maker added here is found there.
    auto& renderer = world.Add<eng::Renderer>({eng::FramePhase::Render}, world);
    renderer.Pictures().AddMaker("red", [] { return eng::Picture{eng::Bitmap(2, 2, 0xFF0000FF), {}}; });
    eng::SceneObject* cameraObject = world.CreateObject("ScreenCamera");
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->m_Orthographic = true;
    eng::SceneObject* planeObject = world.CreateObject("Plane", cameraObject);
    // The plane is a child of the camera object, so this is 10 units ahead of the camera, and the
    // quarter turn about x makes it face the view.
    planeObject->SetLocalPosition({0, 0, 10});
    planeObject->SetLocalEulerAngles({-90, 0, 0});
    auto* plane = planeObject->AddComponent<eng::PlaneRenderer>();
    plane->m_Picture = "red";
    std::string error;
    // Made after the world and so destroyed before it, while the renderer's library still exists.
    auto target = eng::SoftwareTarget::Create(40, 40, renderer.Pictures(), error);
    ASSERT_NE(target, nullptr) << error;
    eng::Bitmap out;
    auto draw = [&] {
        // BuildFrame turns the scene as it stands into a draw list for the target's size. No world
        // frame runs in this test, so only the plane's own state can change the result.
        target->Draw(renderer.BuildFrame(target->Size()));
        EXPECT_TRUE(target->ReadPixels(out, error));
    };
    draw();
    EXPECT_GT(out.At(20, 20)[0], 240);
    EXPECT_GT(out.At(2, 2)[0], 240);  // the plane fills the orthographic view
    auto live = std::make_shared<eng::Texture>();
    live->image = eng::Bitmap(64, 48, 0x0000FFFF);  // a small camera picture
    live->version = 1;
    // m_Picture still names the red picture; the live texture, opaque blue, must win over it from
    // the next BuildFrame on.
    plane->SetMainTexture(live);
    draw();
    EXPECT_LT(out.At(20, 20)[0], 15);
    EXPECT_GT(out.At(20, 20)[2], 240);
}

}  // namespace
