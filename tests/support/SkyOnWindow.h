#pragma once
// A world drawing on a window with a station's sky open, as the window tests
// draw it: the window's renderer started, the event bus, the sky.
#include <string>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/Renderer.h"
#include "engine/world/World.h"
#include "game/events/EventManager.h"
#include "tests/game/sky/SkyTestSupport.h"
#include "tests/support/StationSky.h"

namespace testsupport {

struct SkyOnWindow {
    // Frames come from aWindow, data goes to aDataDir. Check drawing (with error) and sky before using it.
    SkyOnWindow(eng::SdlWindow& aWindow, const std::string& aDataDir)
        : world(Options(aWindow, aDataDir)), renderer(world.Add<eng::Renderer>({eng::FramePhase::Render}, world)) {
        aWindow.Attach(world);
        drawing = aWindow.StartDrawing(renderer, error);
        world.CreateObject("EventManager")->AddComponent<game::EventManager>();
        sky = OpenStationSky(world);
    }

    eng::World world;
    eng::Renderer& renderer;
    std::string error;          // why drawing could not start
    bool drawing = false;       // the window draws the world's frames
    game::SkyStation* sky = nullptr;

private:
    static eng::WorldOptions Options(eng::SdlWindow& aWindow, const std::string& aDataDir) {
        eng::WorldOptions options(&skytest::ShippedContent());
        options.frames = &aWindow;
        options.dataDir = aDataDir;
        return options;
    }
};

}  // namespace testsupport
