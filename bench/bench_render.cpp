// The hunt's frame as the game draws it at 1080x1920 on the off-screen
// software target: station 9's sky reached as a player reaches it (the scan
// screen, the station's code, the hunt with its HUD, viewfinder, back and help
// buttons), against what the machine does with the same framebuffer in the
// same run: a memset, a memcpy and SDL's own full-screen textured quad.
// "x_memset", "x_memcpy" and "x_quad" are the ratios. The hunt fails unless the
// sky is on screen (a pixel test on its frame); SKYHUNT_BENCH_FRAME=FILE.png
// keeps that frame to look at.
// In a window of the same size (a display is needed: scripts/bench runs this
// under Xvfb), the same frame on the GPU's renderer and on SDL's software one,
// each against SDL's full-screen textured quad on that very renderer, presented
// and waited for ("x_window_quad"), in wall time: a GPU works beside the
// processor.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/GameSession.h"
#include "engine/backend/sdl/SdlRasterizer.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/backend/sdl/SoftwareTarget.h"
#include "engine/media/Bitmap.h"

namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;
constexpr std::size_t FRAME_BYTES = static_cast<std::size_t>(WIDTH) * HEIGHT * 4;

double gMemsetNs = 0, gMemcpyNs = 0, gQuadNs = 0;

// The process's processor time: a busy machine slows the wall clock of the runs unevenly.
double CpuNs() { return static_cast<double>(std::clock()) * 1e9 / CLOCKS_PER_SEC; }

void BM_Memset(benchmark::State& aState) {
    std::vector<std::uint8_t> frame(FRAME_BYTES);
    int shade = 0;
    const double start = CpuNs();
    for (auto _ : aState) {
        std::memset(frame.data(), shade++ & 0xFF, frame.size());
        benchmark::ClobberMemory();
    }
    gMemsetNs = (CpuNs() - start) / static_cast<double>(aState.iterations());
}

void BM_Memcpy(benchmark::State& aState) {
    std::vector<std::uint8_t> from(FRAME_BYTES, 7), frame(FRAME_BYTES);
    const double start = CpuNs();
    for (auto _ : aState) {
        std::memcpy(frame.data(), from.data(), frame.size());
        benchmark::ClobberMemory();
    }
    gMemcpyNs = (CpuNs() - start) / static_cast<double>(aState.iterations());
}

// SDL's software renderer copying one full-screen texture onto a surface like the target's.
void BM_SdlFullScreenQuad(benchmark::State& aState) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, WIDTH, HEIGHT) : nullptr;
    if (texture) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(WIDTH) * HEIGHT, 0xFF402010u);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), WIDTH * 4);
        const double start = CpuNs();
        for (auto _ : aState) {
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderFlush(renderer);
        }
        gQuadNs = (CpuNs() - start) / static_cast<double>(aState.iterations());
    } else {
        aState.SkipWithError(SDL_GetError());
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

// A player's way to station 9's hunt: past the first launch, the scan screen, the station's code.
std::vector<std::string> HuntScript() {
    std::ifstream venueFile(std::string(SKYHUNT_SOURCE_CONTENT) + "/venue.json");
    const std::string venue = nlohmann::json::parse(venueFile)["venueAddress"];
    return {"clock 2026-12-20T18:00:00",  // Santa Claus's slot is open
            "wait 3", "tap TutoPopup/Panel/BtnNext", "wait 0.2", "tap TutoPopup/Panel/BtnNext", "wait 0.2",
            "tap TutoPopup/Panel/BtnBack", "wait 1", "expect screen ContestFirstAccess", "back", "wait 1",
            "show DadIvuvQRCode", "wait 1", "camera qr " + venue + "?station9", "wait 4",
            "expect screen HUDCollectionMenu", "look 30 0 0", "wait 1"};
}

// Whether the frame shows the sky rather than the menus' background picture: over
// the middle band of the screen (sky only in the hunt, between the HUD's bars),
// most points must differ clearly from that picture stretched over the screen.
bool SkyOnScreen(const eng::Bitmap& aFrame, eng::PictureLibrary& aPictures, std::string& aWhy) {
    const eng::Picture* background = aPictures.Find("ui/background");
    if (!background) {
        aWhy = "no picture ui/background to compare with";
        return false;
    }
    const eng::Bitmap& picture = background->image;
    int points = 0, differing = 0;
    for (int y = aFrame.height * 3 / 10; y < aFrame.height * 6 / 10; y += 16)
        for (int x = aFrame.width / 10; x < aFrame.width * 9 / 10; x += 16) {
            const std::uint8_t* shown = aFrame.At(x, y);
            const std::uint8_t* behind = picture.At(x * picture.width / aFrame.width, y * picture.height / aFrame.height);
            const int distance = std::abs(shown[0] - behind[0]) + std::abs(shown[1] - behind[1]) + std::abs(shown[2] - behind[2]);
            ++points;
            if (distance > 24) ++differing;
        }
    if (differing * 2 >= points) return true;
    aWhy = "the sky is not on screen: " + std::to_string(differing) + " of " + std::to_string(points) +
           " points differ from the menus' background";
    return false;
}

// Arg 0: the frame's drawing (the draw list built and rasterised); 1: the whole game frame (logic and drawing);
// 2: the frame's drawing when the screen's own pixels cannot be had (the rasteriser's fallback: the sky
// drawn into a picture copied onto the screen, what lies above the UI left to SDL).
void BM_HuntFrame(benchmark::State& aState) {
    benchsupport::GameSession session("render", {WIDTH, HEIGHT}, HuntScript());
    if (!session.Ok()) return aState.SkipWithError("the game did not start");
    std::string error;
    if (!session.RunScript(error)) return aState.SkipWithError(error.c_str());
    auto target = eng::SoftwareTarget::Create(WIDTH, HEIGHT, session.Pictures(), error);
    if (!target) return aState.SkipWithError(error.c_str());
    eng::Renderer& renderer = session.Renderer();
    renderer.SetImageEffectsSupported(target->SupportsImageEffects());
    target->Draw(renderer.BuildFrame({WIDTH, HEIGHT}));
    eng::Bitmap frame;
    target->ReadPixels(frame, error);
    if (const char* keep = std::getenv("SKYHUNT_BENCH_FRAME"); keep && !eng::SavePng(frame, keep, error))
        return aState.SkipWithError(error.c_str());
    if (!SkyOnScreen(frame, session.Pictures(), error)) return aState.SkipWithError(error.c_str());

    const bool wholeFrame = aState.range(0) == 1;
    if (aState.range(0) == 2) target->Rasterizer().SetScreen(nullptr);
    if (wholeFrame) renderer.SetTarget(target.get());
    std::size_t commands = 0;
    const double start = CpuNs();
    for (auto _ : aState) {
        if (wholeFrame) {
            session.World().Frame();
        } else {
            const eng::DrawList list = renderer.BuildFrame({WIDTH, HEIGHT});
            target->Draw(list);
            commands = list.commands.size();
        }
    }
    const double ns = (CpuNs() - start) / static_cast<double>(aState.iterations());
    if (wholeFrame) renderer.SetTarget(nullptr);
    else aState.counters["commands"] = static_cast<double>(commands);
    aState.counters["looks_MiB"] = static_cast<double>(target->Rasterizer().CachedLookBytes()) / (1 << 20);
    if (gMemsetNs > 0) aState.counters["x_memset"] = ns / gMemsetNs;
    if (gMemcpyNs > 0) aState.counters["x_memcpy"] = ns / gMemcpyNs;
    if (gQuadNs > 0) aState.counters["x_quad"] = ns / gQuadNs;
}

// The window's renderers: 0 the GPU's, 1 SDL's software one.
constexpr eng::RenderDriver WINDOW_DRIVERS[] = {eng::RenderDriver::Gpu, eng::RenderDriver::Software};
std::map<int, double> gWindowQuadNs;  // by driver

double WallNs() {
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// A window of the frame's size (its points are pixels) on the driver of aState.range(0); null when there is none.
std::unique_ptr<eng::SdlWindow> OpenBenchWindow(benchmark::State& aState) {
    eng::WindowSettings settings;
    settings.width = WIDTH;
    settings.height = HEIGHT;
    settings.followDensity = false;
    settings.renderDriver = WINDOW_DRIVERS[aState.range(0)];
    std::string error;
    std::unique_ptr<eng::SdlWindow> window = eng::SdlWindow::Open(settings, error);
    if (!window) aState.SkipWithError(error.c_str());
    else aState.SetLabel(window->RendererName());
    return window;
}

// Waits until the renderer has drawn what it was given (a GPU queues its work).
void WaitForRenderer(SDL_Renderer* aRenderer) {
    SDL_RenderFlush(aRenderer);
    if (!SDL_GL_GetCurrentContext()) return;
    // Looked up each time: each window loads the OpenGL library anew.
    using Finish = void (*)();
    if (const auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"))) finish();
}

void BM_WindowFullScreenQuad(benchmark::State& aState) {
    std::unique_ptr<eng::SdlWindow> window = OpenBenchWindow(aState);
    if (!window) return;
    SDL_Renderer* renderer = window->SdlRenderer();
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, WIDTH, HEIGHT);
    if (!texture) return aState.SkipWithError(SDL_GetError());
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(WIDTH) * HEIGHT, 0xFF402010u);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), WIDTH * 4);
    const double start = WallNs();
    for (auto _ : aState) {
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        WaitForRenderer(renderer);
    }
    gWindowQuadNs[static_cast<int>(aState.range(0))] = (WallNs() - start) / static_cast<double>(aState.iterations());
    SDL_DestroyTexture(texture);
}

void BM_WindowHuntFrame(benchmark::State& aState) {
    benchsupport::GameSession session("render-window", {WIDTH, HEIGHT}, HuntScript());
    if (!session.Ok()) return aState.SkipWithError("the game did not start");
    std::string error;
    if (!session.RunScript(error)) return aState.SkipWithError(error.c_str());
    std::unique_ptr<eng::SdlWindow> window = OpenBenchWindow(aState);
    if (!window) return;
    eng::Renderer& renderer = session.Renderer();
    if (!window->StartDrawing(renderer, error)) return aState.SkipWithError(error.c_str());
    window->CaptureNextDraw();
    window->Draw(renderer.BuildFrame({WIDTH, HEIGHT}));
    eng::Bitmap frame;
    if (!window->ReadPixels(frame, error)) return aState.SkipWithError(error.c_str());
    if (!SkyOnScreen(frame, session.Pictures(), error)) return aState.SkipWithError(error.c_str());
    const double start = WallNs();
    for (auto _ : aState) {
        window->Draw(renderer.BuildFrame({WIDTH, HEIGHT}));
        WaitForRenderer(window->SdlRenderer());
    }
    const double ns = (WallNs() - start) / static_cast<double>(aState.iterations());
    renderer.SetTarget(nullptr);
    if (const auto quad = gWindowQuadNs.find(static_cast<int>(aState.range(0))); quad != gWindowQuadNs.end())
        aState.counters["x_window_quad"] = ns / quad->second;
}

BENCHMARK(BM_Memset)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlFullScreenQuad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HuntFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowFullScreenQuad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_WindowHuntFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
