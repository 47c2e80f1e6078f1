#include <gtest/gtest.h>

#include <filesystem>

#include "engine/media/PictureFile.h"
#include "engine/render/LineRenderer.h"
#include "game/sky/ConstellationFigureView.h"
#include "tests/game/sky/SkyRenderSupport.h"

namespace {

// Pictures of the nine skies at the reference size (1080x1920), for people to look at (the
// build's screenshots folder); each must show a sky, not an empty frame.
TEST(SkyScreenshots, NineSkiesAreDrawnAndWritten) {
    const std::filesystem::path folder = std::filesystem::path(SKYHUNT_SCREENSHOT_DIR) / "skies";
    std::filesystem::create_directories(folder);
    for (int s = 1; s <= 9; ++s) {
        const std::string station = "station" + std::to_string(s);
        skytest::SkyRender sky("shots" + std::to_string(s), station, 1080, 1920);
        sky.Look(30, 40 * s, 30);
        const eng::Bitmap picture = sky.Draw();
        ASSERT_FALSE(picture.Empty());
        // A sky has more than one colour: the gradient, stars and figures.
        const skytest::Rgb top = skytest::MeanAround(picture, 540, 40, 20);
        const skytest::Rgb bottom = skytest::MeanAround(picture, 540, 1880, 20);
        EXPECT_NE(top.r + top.g + top.b, bottom.r + bottom.g + bottom.b) << station;
        std::string error;
        EXPECT_TRUE(eng::SavePng(picture, (folder / (station + ".png")).string(), error)) << error;
    }
}

// A found constellation: its lines drawn and its outline ring shown.
TEST(SkyScreenshots, AFoundConstellationIsDrawnWithItsLinesAndOutline) {
    skytest::SkyRender sky("found", "station3", 1080, 1920);
    eng::SceneObject* owl = nullptr;
    for (auto* view : sky.world->FindObjectsOfType<game::ConstellationFigureView>())
        if (view->GetObject().GetParent()->GetName() == "Owl") owl = &view->GetObject();
    ASSERT_NE(owl, nullptr);
    float elevation = 0, bearing = 0;
    eng::SimulatedPhone::ViewOfDirection(owl->GetPosition(), elevation, bearing);
    sky.Look(elevation, bearing, 120);  // held long enough for the reveal to end
    EXPECT_FLOAT_EQ(owl->GetComponent<game::ConstellationFigureView>()->GetReveal(), 1.0f);
    auto* outline = owl->FindChild("Outline")->GetComponent<eng::LineRenderer>();
    EXPECT_EQ(outline->GetPositionCount(), 65);  // the disc's 64 rim edges, closed
    EXPECT_NEAR(outline->m_Color.a, 0.3f, 1e-3f);
    const eng::Bitmap picture = sky.Draw();
    std::string error;
    std::filesystem::create_directories(std::filesystem::path(SKYHUNT_SCREENSHOT_DIR) / "skies");
    EXPECT_TRUE(eng::SavePng(picture, (std::filesystem::path(SKYHUNT_SCREENSHOT_DIR) / "skies" / "station3-owl-found.png").string(), error))
        << error;
}

}  // namespace
