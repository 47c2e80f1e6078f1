// A GPU's device reset, pushed as SDL pushes it: the window's rasteriser lets
// every texture go at the next event pump and makes them again from the
// pictures, so the frames after it show what the frames before it showed.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlRasterizer.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/device/SimulatedPhone.h"
#include "engine/media/Bitmap.h"
#include "engine/media/PictureLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/world/World.h"
#include "game/events/EventManager.h"
#include "tests/game/sky/SkyTestSupport.h"
#include "tests/support/SkyOnWindow.h"

namespace {

TEST(WindowReset, AfterADeviceResetTheWindowMakesItsTexturesAgainAndDrawsTheSameFrame) {
    // SDL's headless video driver: a real window, its software renderer and event queue, no display needed.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<eng::SdlWindow> window = eng::SdlWindow::Open(eng::WindowSettings{}, error);
    unsetenv("SDL_VIDEODRIVER");
    if (!window) GTEST_SKIP() << "SDL cannot open a window on its dummy driver: " << error;
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("skyhunt-window-reset-" + std::to_string(::getpid()));
    {
        testsupport::SkyOnWindow scene(*window, dataDir.string());
        ASSERT_TRUE(scene.drawing) << scene.error;
        ASSERT_NE(scene.sky, nullptr);
        eng::World& world = scene.world;
        eng::Renderer& renderer = scene.renderer;
        world.GetSimulatedPhone().LookAt(30, 200, 0);
        for (int i = 0; i < 10; ++i) {
            window->SetNextFrameDuration(1.0 / eng::SdlWindow::FRAME_RATE);
            world.Frame();
        }
        // The sky, with a picture and a label over it as the HUD draws them.
        renderer.Pictures().AddMaker("test/card", [] {
            eng::Picture card;
            card.image = eng::Bitmap(64, 96);
            for (std::size_t i = 0; i < card.image.pixels.size(); ++i)
                card.image.pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : i * 7 % 251);
            return card;
        });
        eng::DrawList frame = renderer.BuildFrame(window->Size());
        eng::DrawCommand picture;
        picture.kind = eng::DrawKind::Sprite;
        picture.sprite = "test/card";
        picture.rect = {40, 600, 200, 300};
        picture.color = {1, 1, 1, 0.8f};
        eng::DrawCommand label;
        label.kind = eng::DrawKind::Text;
        label.text = "Look up";
        label.rect = {40, 100, 400, 80};
        label.fontSize = 40;
        frame.commands.push_back(picture);
        frame.commands.push_back(label);
        eng::Bitmap before, after;
        window->CaptureNextDraw();
        window->Draw(frame);
        ASSERT_TRUE(window->ReadPixels(before, error)) << error;
        ASSERT_GT(window->Rasterizer()->CachedPictureBytes(), 0u);

        SDL_Event reset{};
        reset.type = SDL_RENDER_DEVICE_RESET;
        ASSERT_EQ(SDL_PushEvent(&reset), 1) << SDL_GetError();
        window->PumpEvents(world);
        EXPECT_EQ(window->Rasterizer()->CachedPictureBytes(), 0u);
        EXPECT_EQ(window->Rasterizer()->CachedTextCount(), 0u);

        window->CaptureNextDraw();
        window->Draw(frame);
        ASSERT_TRUE(window->ReadPixels(after, error)) << error;
        EXPECT_GT(window->Rasterizer()->CachedPictureBytes(), 0u);
        ASSERT_EQ(before.pixels.size(), after.pixels.size());
        EXPECT_EQ(before.pixels, after.pixels);
    }
    std::filesystem::remove_all(dataDir);
}

}  // namespace
