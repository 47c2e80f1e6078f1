#pragma once
// The game as `skyhunt play --headless` starts it, in-process: the shipped
// content with its pictures, virtual time, silent audio, the media and web
// systems, the start scene, and an automation script that a player's taps
// drive (the same commands as --script). For benchmarks of what the game
// really draws: run the script to a screen, then time its frames.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessAudioOutput.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/PictureFile.h"
#include "engine/media/PictureLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Content.h"
#include "engine/ui/UiSystem.h"
#include "engine/backend/headless/HeadlessWebView.h"
#include "engine/web/WebSystems.h"
#include "engine/world/World.h"
#include "game/GameModule.h"
#include "game/art/Pictures.h"

namespace benchsupport {

class GameSession {
public:
    // The game at aScreen pixels with its save in a scratch folder named after aName; the clock is set by the script.
    GameSession(const std::string& aName, eng::Vector2 aScreen)
        : mDataDir(std::filesystem::temp_directory_path() / ("skyhunt-bench-" + aName)) {
        eng::Log::SetStderrEnabled(false);
        std::filesystem::remove_all(mDataDir);
        game::RegisterGameTypes();
        mPictures.SetFileLoader(&eng::LoadPicture);
        mContent = eng::Content::Load(SKYHUNT_SOURCE_CONTENT);
        game::art::RegisterPictures(mPictures, *mContent);
        eng::WorldOptions options(mContent.get());
        options.frames = &mBackend;
        options.dataDir = mDataDir.string();
        mWorld = std::make_unique<eng::World>(options);
        mRenderer = &mWorld->Add<eng::Renderer>({eng::FramePhase::Render}, *mWorld, &mPictures);
        eng::AudioEngine::Install(*mWorld, std::make_unique<eng::HeadlessAudioOutput>(""));
        eng::AddMediaSystems(*mWorld, true);
        eng::AddWebView(*mWorld, std::make_unique<eng::HeadlessWebView>(nullptr));
        mWorld->GetUi().SetScreenSize(aScreen);
    }
    ~GameSession() {
        mWorld->Quit();
        mWorld.reset();
        mRunner.reset();
        std::filesystem::remove_all(mDataDir);
    }

    // Starts the game and runs aLines (script commands) to their end; false with the first failure in aError.
    bool RunScript(const std::vector<std::string>& aLines, std::string& aError, int aMaxFrames = 3000) {
        std::string text;
        for (const std::string& line : aLines) text += line + "\n";
        mRunner = std::make_unique<eng::ScriptRunner>(*mWorld);
        game::RegisterScriptCommands(*mRunner, *mWorld);
        if (!mRunner->LoadText(text, "bench script", aError)) return false;
        mWorld->AddInputPoller([r = mRunner.get()] { r->Tick(); });
        std::string failure;
        const std::uint64_t token = eng::Log::Subscribe([&failure](const eng::LogMessage& aMessage) {
            if (aMessage.level == eng::LogLevel::Error && failure.empty() && aMessage.text.rfind("script line", 0) == 0)
                failure = aMessage.text;
        });
        Start();
        mRunner->Tick();
        for (int i = 0; i < aMaxFrames && !mRunner->IsFinished(); ++i) mWorld->Frame();
        eng::Log::Unsubscribe(token);
        if (!failure.empty()) aError = failure;
        else if (!mRunner->IsFinished()) aError = "the script did not finish in " + std::to_string(aMaxFrames) + " frames";
        return aError.empty();
    }

    // Loads the start scene: the next frame is the title's first.
    void Start() { mWorld->LoadScene("ApplicationStartup"); }

    eng::World& World() { return *mWorld; }
    eng::Renderer& Renderer() { return *mRenderer; }
    eng::PictureLibrary& Pictures() { return mPictures; }
    const eng::Content& Content() const { return *mContent; }

private:
    std::filesystem::path mDataDir;
    eng::HeadlessBackend mBackend;
    eng::PictureLibrary mPictures;
    std::unique_ptr<eng::Content> mContent;
    std::unique_ptr<eng::World> mWorld;
    eng::Renderer* mRenderer = nullptr;
    std::unique_ptr<eng::ScriptRunner> mRunner;  // ticked by the world's input poller
};

}  // namespace benchsupport
