#pragma once
// The game as `skyhunt play --headless` starts it, in-process and through the
// same start-up (app::Session on the headless backend), with its save in a
// scratch folder: for benchmarks of what the game really draws. Make it, set
// up what the benchmark times, Start() it and run its script to a screen,
// then time its frames.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Session.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/world/World.h"

namespace benchsupport {

class GameSession {
public:
    // The game at aScreen pixels, its data in a scratch folder named after
    // aName, playing aScript (commands, as --script) once started; the start
    // scene is not loaded yet. Check Ok() (the reason is on stderr).
    GameSession(const std::string& aName, eng::Vector2 aScreen, const std::vector<std::string>& aScript = {})
        : mDataDir(std::filesystem::temp_directory_path() / ("skyhunt-bench-" + aName)), mBackend(Settings(aScreen)) {
        eng::Log::SetStderrEnabled(false);
        std::filesystem::remove_all(mDataDir);
        std::filesystem::create_directories(mDataDir);
        app::SessionOptions options;
        options.contentDir = SKYHUNT_SOURCE_CONTENT;
        options.startScene.clear();  // Start() loads it, once the benchmark is set up
        options.dataDir = (mDataDir / "data").string();
        if (!aScript.empty()) {
            options.script = (mDataDir / "script.txt").string();
            std::ofstream out(options.script);
            for (const std::string& line : aScript) out << line << "\n";
        }
        int status = 0;
        mSession = app::Session::Start(mBackend, options, status);
    }
    ~GameSession() {
        if (mSession) mSession->Finish();
        mSession.reset();
        std::filesystem::remove_all(mDataDir);
    }

    [[nodiscard]] bool Ok() const { return mSession != nullptr; }

    // Loads the start scene: the next frame is the title's first.
    void Start() { mSession->World().LoadScene(app::GAME_START_SCENE); }

    // Starts the game and runs its script to the end; false with the first
    // failure in aError. aEachFrame, if any, is given each frame's time in ms.
    bool RunScript(std::string& aError, int aMaxFrames = 3000, const std::function<void(double)>& aEachFrame = {}) {
        eng::ScriptRunner* runner = mSession->Runner();
        if (!runner) {
            aError = "the session has no script";
            return false;
        }
        std::string failure;
        const std::uint64_t token = eng::Log::Subscribe([&failure](const eng::LogMessage& aMessage) {
            if (aMessage.level == eng::LogLevel::Error && failure.empty() && aMessage.text.rfind("script line", 0) == 0)
                failure = aMessage.text;
        });
        Start();
        for (int i = 0; i < aMaxFrames && !runner->IsFinished(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            mSession->World().Frame();
            if (aEachFrame)
                aEachFrame(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        eng::Log::Unsubscribe(token);
        if (!failure.empty()) aError = failure;
        else if (!runner->IsFinished()) aError = "the script did not finish in " + std::to_string(aMaxFrames) + " frames";
        return aError.empty();
    }

    eng::World& World() { return mSession->World(); }
    eng::Renderer& Renderer() { return mSession->World().Get<eng::Renderer>(); }
    eng::PictureLibrary& Pictures() { return mSession->Pictures(); }

private:
    static eng::BackendSettings Settings(eng::Vector2 aScreen) {
        eng::BackendSettings settings;
        settings.paced = false;  // frames as fast as they go
        settings.screen = aScreen;
        return settings;
    }

    std::filesystem::path mDataDir;
    eng::HeadlessBackend mBackend;  // outlives the session
    std::unique_ptr<app::Session> mSession;
};

}  // namespace benchsupport
