// The desktop window sent away and back: SDL's own window events, pushed as
// the platform pushes them, pause the world as they arrive and resume it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/world/World.h"

namespace {

class PauseProbe : public eng::Component {
public:
    void OnUpdate() override { ++updates; }
    void OnApplicationPause(bool aPaused) override { heard.push_back(aPaused); }
    int updates = 0;
    std::vector<bool> heard;
};

void Push(Uint8 aWindowEvent) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = aWindowEvent;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(WindowPause, AMinimisedWindowPausesTheWorldAndItsReturnResumesItWithoutAJump) {
    // SDL's headless video driver: a real window and event queue, no display needed.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<eng::SdlWindow> window = eng::SdlWindow::Open(eng::WindowSettings{}, error);
    unsetenv("SDL_VIDEODRIVER");
    if (!window) GTEST_SKIP() << "SDL cannot open a window on its dummy driver: " << error;
    eng::WorldOptions options;
    options.frames = window.get();
    eng::World world(options);
    window->Attach(world);
    world.SetTargetFrameRate(30);
    auto* probe = world.CreateObject("Probe")->AddComponent<PauseProbe>();
    window->SetNextFrameDuration(1.0 / 60);
    world.Frame();

    struct Case {
        Uint8 away, back;
    };
    for (const Case c : {Case{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                         Case{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}}) {
        probe->heard.clear();
        const eng::Time before = world.GetTime();
        const int updates = probe->updates;
        Push(c.away);
        EXPECT_TRUE(world.IsApplicationPaused());  // as the event arrives, before any frame
        EXPECT_EQ(probe->heard, std::vector<bool>{true});
        for (int i = 0; i < 5; ++i) {
            window->SetNextFrameDuration(0.1);
            world.Frame();
        }
        EXPECT_EQ(world.GetTime().time, before.time);
        EXPECT_EQ(probe->updates, updates);

        Push(c.back);
        EXPECT_FALSE(world.IsApplicationPaused());
        EXPECT_EQ(probe->heard, (std::vector<bool>{true, false}));
        window->SetNextFrameDuration(0.1);  // as long as the loop's clamp lets a measured frame be
        world.Frame();
        EXPECT_EQ(probe->updates, updates + 1);
        EXPECT_FLOAT_EQ(world.GetTime().unscaledDeltaTime, 1.0f / 30);
    }
}

}  // namespace
