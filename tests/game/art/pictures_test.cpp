// The game's generated pictures: made the same every time, drawn where the
// figures put their stars, and present for every sprite the content names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/media/PictureLibrary.h"
#include "engine/scene/Content.h"
#include "engine/core/ContentError.h"
#include "engine/scene/Template.h"
#include "game/GameModule.h"
#include "game/art/Pictures.h"
#include "game/art/Raster.h"
#include "game/sky/ConstellationFigure.h"

namespace {

using game::art::Raster;

// Loads the game's content once for the whole suite, and the tests only read it. The game's types
// are registered before the loading. The static pointer owns the content from release() until the
// suite is torn down.
class GamePictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game::RegisterGameTypes();
        content = eng::Content::Load(SKYHUNT_SOURCE_CONTENT).release();
    }
    static void TearDownTestSuite() {
        delete content;
        content = nullptr;
    }
    static eng::Content* content;
};
eng::Content* GamePictures::content = nullptr;

// Brightness from 0 to 255: the weights add up to 1, so white gives 255. Alpha is not looked at,
// so a transparent pixel counts by its stored colour.
float Luma(const std::uint8_t* aPixel) { return 0.3f * aPixel[0] + 0.59f * aPixel[1] + 0.11f * aPixel[2]; }

TEST_F(GamePictures, PicturesAreMadeTheSameTwice) {
    eng::PictureLibrary first, second;
    game::art::RegisterPictures(first, *content);
    game::art::RegisterPictures(second, *content);
    // The loop below looks up each name in both libraries, so the lists have to match first.
    ASSERT_EQ(first.Names(), second.Names());
    // 21 figures with four pictures each, and the interface's own.
    EXPECT_GT(first.Names().size(), 21u * 4u + 20u);
    // Every interface picture, and every kind of figure picture for two figures
    // (all figures share that code): the same bytes from two separate makings.
    for (const std::string& name : first.Names()) {
        // rfind with position 0 can only match at the start, so it works as a prefix test. Figure
        // pictures other than those of Bear and SantaClaus are passed over.
        if (name.rfind("data/figures/", 0) == 0 && name.find("/Bear#") == std::string::npos &&
            name.find("/SantaClaus#") == std::string::npos)
            continue;
        const eng::Picture* a = first.Find(name);
        const eng::Picture* b = second.Find(name);
        ASSERT_TRUE(a && b) << name;
        EXPECT_FALSE(a->image.Empty()) << name;
        // Four bytes a pixel. The cast comes first so that the whole product is computed as size_t
        // and not as int.
        EXPECT_EQ(a->image.pixels.size(), static_cast<std::size_t>(a->image.width) * a->image.height * 4) << name;
        EXPECT_EQ(a->image.pixels, b->image.pixels) << name;
        EXPECT_EQ(a->border, b->border) << name;
    }
    // Frames that stretch keep their rounded corners.
    EXPECT_GT(first.Find("ui/panel")->border[0], 0);
    EXPECT_GT(first.Find("ui/button")->border[0], 0);
}

TEST_F(GamePictures, AFoundPictureShinesWhereTheFigurePutsItsStarsAndTheHiddenOneOnlyHints) {
    eng::PictureLibrary library;
    game::art::RegisterPictures(library, *content);
    int figures = 0;
    for (const eng::DataAsset* asset : content->DataAssets()) {
        // The content holds other kinds of data assets; the cast gives null for those.
        const auto* figure = dynamic_cast<const game::ConstellationFigure*>(asset);
        if (!figure) continue;
        ++figures;
        const std::string base = figure->AssetPath();
        const eng::Bitmap& found = library.Find(base + "#found")->image;
        const eng::Bitmap& hidden = library.Find(base + "#hidden")->image;
        ASSERT_EQ(found.width, game::art::FIGURE_PICTURE_SIZE);
        for (const eng::Vector2& star : figure->m_Stars) {
            const eng::Vector2 p = game::art::FigureToPicture(*figure, star, found.width);
            // floor, unlike a plain cast, sends -0.3 to -1, so a star just outside the picture
            // fails the bounds check instead of landing on pixel 0.
            const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
            ASSERT_TRUE(x >= 0 && y >= 0 && x < found.width && y < found.height) << base;
            EXPECT_GT(Luma(found.At(x, y)), 220.0f) << base << " star at " << x << "," << y;
            EXPECT_GT(Luma(hidden.At(x, y)), 120.0f) << base << " hidden star at " << x << "," << y;
            // The hidden picture shows the star, but always dimmer than the found one.
            EXPECT_LT(Luma(hidden.At(x, y)), Luma(found.At(x, y))) << base;
        }
        // Inside the round backdrop, away from every star and line, the night stays dark.
        int darkChecked = 0;
        const float size = static_cast<float>(found.width);
        // Samples every eighth pixel of the middle 70 percent; the distance test then cuts that
        // square down to a circle of 40 percent of the width.
        for (float y = size * 0.15f; y < size * 0.85f; y += 8)
            for (float x = size * 0.15f; x < size * 0.85f; x += 8) {
                const eng::Vector2 p{x, y};
                if (eng::Vector2::Distance(p, {size / 2, size / 2}) > size * 0.4f) continue;
                bool near = false;
                for (const auto& line : figure->m_Lines) {
                    // A line holds two indexes into the figure's stars.
                    const eng::Vector2 a = game::art::FigureToPicture(*figure, figure->m_Stars[line[0]], found.width);
                    const eng::Vector2 b = game::art::FigureToPicture(*figure, figure->m_Stars[line[1]], found.width);
                    const eng::Vector2 ab = b - a;
                    // Finds the nearest point on the line between its two stars. With a at (0,0),
                    // b at (10,0) and p at (15,0), the raw value is 150/100 = 1.5, clamped to 1,
                    // so the distance is taken to b and is 5. Without the clamp, the line would
                    // count as endless.
                    const float t = std::clamp(eng::Vector2::Dot(p - a, ab) / ab.SqrMagnitude(), 0.0f, 1.0f);
                    near = near || eng::Vector2::Distance(p, a + ab * t) < 14;
                }
                // Stars keep a wider margin than lines, 24 pixels against 14.
                for (const eng::Vector2& star : figure->m_Stars)
                    near = near || eng::Vector2::Distance(game::art::FigureToPicture(*figure, star, found.width), p) < 24;
                if (near) continue;
                ++darkChecked;
                EXPECT_LT(Luma(found.At(static_cast<int>(x), static_cast<int>(y))), 140.0f) << base << " at " << x << "," << y;
            }
        // Guards against a pass without evidence: if nearly all samples were skipped as too close,
        // the darkness check would mean little.
        EXPECT_GT(darkChecked, 20) << base;
    }
    EXPECT_EQ(figures, 21);
}

// The HUD's collection menu opens over the hunt's own label and buttons:
// nothing of them may show through its panel.
TEST_F(GamePictures, TheCollectionMenuPanelHidesWhatLiesUnderIt) {
    const eng::TemplateNode* menu = content->FindTemplate("templates/Screens/HUDCollectionMenu")->Root().Find("Panel/CollectionMenu");
    ASSERT_NE(menu, nullptr);
    const eng::TemplateComponent* image = menu->FindComponent("Image");
    ASSERT_NE(image, nullptr);
    // Reads the sprite name from the template itself, so the test follows the content if the panel
    // is given another picture.
    const auto sprite = eng::ReadTemplateField<std::string>(*image, "m_Sprite", *content);
    ASSERT_TRUE(sprite.has_value());
    eng::PictureLibrary library;
    game::art::RegisterPictures(library, *content);
    const eng::Picture* picture = library.Find(*sprite);
    ASSERT_NE(picture, nullptr) << *sprite;
    // Within its rounded corners, every pixel is opaque.
    const eng::Bitmap& pixels = picture->image;
    const int inset = 48;
    // Byte 3 of each pixel is its alpha. The assert stops at the first see-through pixel instead
    // of reporting each one.
    for (int y = inset; y < pixels.height - inset; ++y)
        for (int x = inset; x < pixels.width - inset; ++x)
            ASSERT_EQ(pixels.pixels[(static_cast<std::size_t>(y) * pixels.width + x) * 4 + 3], 255)
                << *sprite << " at " << x << "," << y;
}

TEST_F(GamePictures, FiguresWithDifferentStarsMakeDifferentSnowflakes) {
    eng::PictureLibrary library;
    game::art::RegisterPictures(library, *content);
    // Both kinds of picture must depend on the figure's stars; one drawn without them would have
    // the same bytes for Bear and Owl.
    EXPECT_NE(library.Find("data/figures/Bear#snowflake")->image.pixels,
              library.Find("data/figures/Owl#snowflake")->image.pixels);
    EXPECT_NE(library.Find("data/figures/Bear#branch")->image.pixels,
              library.Find("data/figures/Owl#branch")->image.pixels);
}

TEST_F(GamePictures, EverySpriteTheContentNamesHasAPicture) {
    eng::PictureLibrary library;
    game::art::RegisterPictures(library, *content);
    const auto uses = game::art::SpriteUses(*content);
    EXPECT_GE(uses.size(), 63u);  // the three sprite maps alone name 63
    // An EXPECT for each use lists all missing pictures in one run, each with the place that names
    // it.
    for (const auto& use : uses) EXPECT_TRUE(library.Has(use.name)) << use.location << ": " << use.name;
    // The game's own check must agree with the loop above and accept the full content.
    EXPECT_NO_THROW(game::art::CheckSpriteNames(*content, library.Names()));
}

TEST_F(GamePictures, AnUnknownSpriteIsAContentErrorNamingThePlace) {
    eng::PictureLibrary library;
    game::art::RegisterPictures(library, *content);
    // Holds only the bad template, so the error can come from nowhere else.
    eng::Content extra;
    extra.AddTemplate("templates/Bad", R"({"name": "Bad", "children": [
        {"name": "Icon", "components": [{"type": "Image", "m_Sprite": "ui/no_such_picture"}]}]})");
    try {
        game::art::CheckSpriteNames(extra, library.Names());
        // Reached only if the check threw nothing.
        FAIL() << "an unknown sprite passed";
    } catch (const eng::ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("ui/no_such_picture"), std::string::npos) << what;
        // The template was added as "templates/Bad"; the message must name it as a file, with the
        // extension.
        EXPECT_NE(what.find("Bad.json"), std::string::npos) << what;
    }
    // An empty sprite is a plain colour, not a missing picture.
    eng::Content plain;
    plain.AddTemplate("templates/Plain", R"({"name": "Plain", "components": [{"type": "Image", "m_Sprite": ""}]})");
    EXPECT_NO_THROW(game::art::CheckSpriteNames(plain, library.Names()));
}

TEST(Raster, ShapesAreSmoothAtTheirEdgesAndBlendOver) {
    Raster r(40, 40);
    // Colours are written as red, green, blue, alpha, so this is opaque red.
    r.Disc({20, 20}, 10, game::art::Hex(0xFF0000FF));
    EXPECT_EQ(r.Picture().At(20, 20)[3], 255);   // inside: opaque
    EXPECT_EQ(r.Picture().At(2, 2)[3], 0);       // outside: untouched
    const int edge = r.Picture().At(29, 20)[3];  // pixel centre 29.5, half a pixel inside
    // The edge pixel is only partly covered, so its alpha lies strictly between clear and full.
    EXPECT_GT(edge, 64);
    EXPECT_LT(edge, 255);
    // Half-transparent blue over opaque red: half of each, still opaque.
    r.Blend(20, 20, game::art::Hex(0x0000FF80), 1.0f);
    const std::uint8_t* p = r.Picture().At(20, 20);
    // Alpha 0x80 is 128/255, about 0.502. Red keeps 255 times 0.498, about 127, and blue gets
    // about 128; the tolerance of 2 allows for rounding.
    EXPECT_NEAR(p[0], 127, 2);
    EXPECT_NEAR(p[2], 128, 2);
    EXPECT_EQ(p[3], 255);
    // Drawing outside the picture is clipped, not a crash.
    r.Line({-100, -100}, {200, 300}, 4, game::art::Hex(0xFFFFFFFF));
    r.Blend(-1, 50, game::art::Hex(0xFFFFFFFF), 1.0f);
}

TEST(Raster, BlurKeepsTheAmountOfLight) {
    Raster r(64, 64);
    r.Disc({32, 32}, 6, game::art::Hex(0xFFFFFFFF));
    // Sums the alpha of the whole picture, which stands for the amount of light.
    auto total = [&] {
        double sum = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) sum += r.Picture().At(x, y)[3];
        return sum;
    };
    const double before = total();
    r.BlurAlpha(3);
    // Blurring only moves alpha around. The 3 percent leaves room for rounding to whole bytes.
    EXPECT_NEAR(total(), before, before * 0.03);
    // The centre was fully opaque and must have given some of its light away.
    EXPECT_LT(r.Picture().At(32, 32)[3], 255);
    // This pixel's centre is about 9.5 from the disc's centre, so roughly 3.5 past its radius of
    // 6.
    EXPECT_GT(r.Picture().At(32, 41)[3], 0);  // light spread past the disc's edge
}

}  // namespace
