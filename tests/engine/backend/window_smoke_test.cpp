#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/media/PictureFile.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/backend/sdl/SoftwareTarget.h"
#include "engine/device/SimulatedPhone.h"
#include "engine/media/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/World.h"
#include "game/events/EventManager.h"
#include "tests/game/sky/SkyTestSupport.h"
#include "tests/support/SkyOnWindow.h"

namespace {

// Returns the first executable match in PATH order, or an empty string when there is none or PATH
// is unset.
std::string FindOnPath(const std::string& aName) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    while (!rest.empty()) {
        // With no colon left, find gives npos and substr takes the whole remainder, so the last
        // entry is still tried before the loop breaks.
        const std::size_t colon = rest.find(':');
        const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / aName;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        if (colon == std::string::npos) break;
        rest = rest.substr(colon + 1);
    }
    return {};
}

// The window under a virtual display (Xvfb has Mesa's llvmpipe OpenGL): the test binary
// runs itself inside xvfb-run, where the test below opens the window, once for
// each way of choosing its renderer.
TEST(WindowSmoke, UnderXvfbTheWindowShowsWhatTheSoftwareTargetDraws) {
    const std::string xvfb = FindOnPath("xvfb-run");
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The desktop bus library keeps a buffer to the end of the process; under the
    // leak checker (the sanitizer build) that is the system's, not the game's.
    const std::filesystem::path suppressions =
        std::filesystem::temp_directory_path() / ("skyhunt-lsan-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    // Mesa's OpenGL leaves a few allocations behind in its libraries, unloaded
    // by the end (the leak checker can name nothing there): runs that load it
    // check no leaks.
    const std::string withMesa = "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" ";
    struct Case {
        const char* driver;    // the window's --render-driver
        const char* renderer;  // the renderer it must end up with
        std::string env;       // more of the window's environment
    };
    const Case cases[] = {
        {"gpu", "opengl", withMesa},
        {"software", "software", ""},
        // No GPU device on the machine, or Xvfb's OpenGL (Mesa's llvmpipe, drawn by the processor) named:
        // no GPU to choose by default.
        {"auto", "software", ""},
        {"auto", "software", withMesa + "SDL_OPENGL_LIBRARY=libGL.so.1 "},
        // An OpenGL library that cannot be loaded: the GPU is refused and the window draws in software.
        {"auto", "software", "SDL_OPENGL_LIBRARY=/nonexistent/libGL.so SDL_VIDEO_GL_DRIVER=/nonexistent/libGL.so "},
    };
    for (const Case& c : cases) {
        const std::string command = c.env + "SKYHUNT_TEST_RENDER_DRIVER=" + c.driver +
                                    " SKYHUNT_TEST_RENDERER=" + c.renderer + " LSAN_OPTIONS=suppressions='" +
                                    suppressions.string() + "' '" + xvfb + "' -a -s '-screen 0 1280x1024x24' '" + self +
                                    "' --gtest_also_run_disabled_tests --gtest_filter=WindowSmoke.DISABLED_InsideADisplay"
                                    " > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
    std::filesystem::remove(suppressions);
}

// Opens the window with the renderer SKYHUNT_TEST_RENDER_DRIVER asks for (auto
// unless set) and expects SKYHUNT_TEST_RENDERER's, when set.
TEST(WindowSmoke, DISABLED_InsideADisplay) {
    std::string error;
    eng::WindowSettings settings;
    const char* driver = std::getenv("SKYHUNT_TEST_RENDER_DRIVER");
    ASSERT_TRUE(eng::ParseRenderDriver(driver ? driver : "auto", settings.renderDriver, error)) << error;
    std::unique_ptr<eng::SdlWindow> window = eng::SdlWindow::Open(settings, error);
    ASSERT_NE(window, nullptr) << error;
    if (const char* expected = std::getenv("SKYHUNT_TEST_RENDERER")) {
        ASSERT_EQ(window->RendererName(), expected);
    }
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("skyhunt-window-" + std::to_string(::getpid()));
    {
        testsupport::SkyOnWindow scene(*window, dataDir.string());
        ASSERT_TRUE(scene.drawing) << scene.error;
        ASSERT_NE(scene.sky, nullptr);
        eng::World& world = scene.world;
        eng::Renderer& renderer = scene.renderer;
        world.GetSimulatedPhone().LookAt(30, 200, 1);
        // A few seconds of frames at the window's pace.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end && !world.IsQuitRequested()) {
            window->SetNextFrameDuration(1.0 / eng::SdlWindow::FRAME_RATE);
            world.Frame();
        }
        EXPECT_EQ(window->Size().x, 540);
        EXPECT_EQ(window->Size().y, 960);

        // One frame's commands through both targets.
        const eng::DrawList frame = renderer.BuildFrame(window->Size());
        window->CaptureNextDraw();
        window->Draw(frame);
        eng::Bitmap shown, drawn;
        ASSERT_TRUE(window->ReadPixels(shown, error)) << error;
        auto software = eng::SoftwareTarget::Create(540, 960, renderer.Pictures(), error);
        ASSERT_NE(software, nullptr) << error;
        software->Draw(frame);
        ASSERT_TRUE(software->ReadPixels(drawn, error)) << error;
        ASSERT_EQ(shown.pixels.size(), drawn.pixels.size());
        if (const char* keep = std::getenv("SKYHUNT_KEEP_WINDOW_PICTURES")) {
            EXPECT_TRUE(eng::SavePng(shown, std::string(keep) + "/window-" + window->RendererName() + ".png", error)) << error;
            EXPECT_TRUE(eng::SavePng(drawn, std::string(keep) + "/software.png", error)) << error;
        }
        // Rasterisers differ by a little along thin lines and star rims; the pictures must agree almost everywhere.
        double total = 0;
        std::size_t far = 0;
        for (std::size_t i = 0; i < shown.pixels.size(); i += 4)
            for (std::size_t c = 0; c < 3; ++c) {
                const int d = std::abs(static_cast<int>(shown.pixels[i + c]) - static_cast<int>(drawn.pixels[i + c]));
                total += d;
                far += d > 48;
            }
        const double pixels = static_cast<double>(shown.pixels.size() / 4);
        EXPECT_LT(total / (pixels * 3), 4.0) << "window renderer " << window->RendererName();
        EXPECT_LT(static_cast<double>(far) / pixels, 0.03) << "window renderer " << window->RendererName();

        // The UI's pictures and labels once their looks are baked (and cut into tiles on a
        // software renderer): over the sky, a sliced panel, a scaled and tinted button, a large label.
        eng::DrawList ui = frame;
        ui.commands.resize(ui.skyCommandCount);
        eng::DrawCommand panel;
        panel.kind = eng::DrawKind::Sprite;
        panel.sprite = "ui/panel";
        panel.rect = {20, 20, 500, 190};
        eng::DrawCommand button = panel;
        button.sprite = "ui/back";
        button.rect = {40, 700, 120, 120};
        button.color = {0.8f, 0.8f, 1, 0.9f};
        eng::DrawCommand label;
        label.kind = eng::DrawKind::Text;
        label.text = "0/21";
        label.fontSize = 90;
        label.rect = {200, 400, 300, 120};
        ui.commands.insert(ui.commands.end(), {panel, button, label});
        for (int i = 0; i < 5; ++i) {
            window->Draw(ui);
            software->Draw(ui);
        }
        window->CaptureNextDraw();
        window->Draw(ui);
        ASSERT_TRUE(window->ReadPixels(shown, error)) << error;
        ASSERT_TRUE(software->ReadPixels(drawn, error)) << error;
        if (const char* keep = std::getenv("SKYHUNT_KEEP_WINDOW_PICTURES")) {
            EXPECT_TRUE(eng::SavePng(shown, std::string(keep) + "/window-ui.png", error)) << error;
            EXPECT_TRUE(eng::SavePng(drawn, std::string(keep) + "/software-ui.png", error)) << error;
        }
        // A software window bakes and cuts the looks as the off-screen target does: almost no pixel differs.
        // A GPU scales and filters them itself (softer rims), within the sky's tolerance.
        std::size_t differing = 0, uiFar = 0;
        double uiTotal = 0;
        for (std::size_t i = 0; i < shown.pixels.size(); i += 4)
            for (std::size_t c = 0; c < 3; ++c) {
                const int d = std::abs(static_cast<int>(shown.pixels[i + c]) - static_cast<int>(drawn.pixels[i + c]));
                differing += d > 16;
                uiTotal += d;
                uiFar += d > 48;
            }
        if (window->RendererName() == "software") {
            EXPECT_LT(static_cast<double>(differing) / pixels, 0.01) << "window renderer software";
        } else {
            EXPECT_LT(uiTotal / (pixels * 3), 4.0) << "window renderer " << window->RendererName();
            EXPECT_LT(static_cast<double>(uiFar) / pixels, 0.03) << "window renderer " << window->RendererName();
        }
    }
    std::filesystem::remove_all(dataDir);
}

}  // namespace
