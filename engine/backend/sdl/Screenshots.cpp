/*
 * Writes the current frame to a PNG file, on request from code or from a script. Take builds a
 * frame with the renderer, draws it to the window or to a software target it keeps between calls,
 * reads the pixels back and saves them under the path PathOf gives.
 */
#include "engine/backend/sdl/Screenshots.h"

#include <filesystem>

#include "engine/automation/ScriptRunner.h"
#include "engine/media/PictureFile.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/backend/sdl/SoftwareTarget.h"
#include "engine/world/World.h"
#include "engine/core/Log.h"
#include "engine/media/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

namespace eng {

Screenshots::Screenshots(World& aWorld, Renderer& aRenderer, SdlWindow* aWindow, std::string aFolder)
    : mWorld(aWorld), mRenderer(aRenderer), mWindow(aWindow), mFolder(std::move(aFolder)) {}

// Defined here because the unique_ptr needs the whole SoftwareTarget type, which the header only
// declares.
Screenshots::~Screenshots() = default;

// With the folder "shots", "a/b.png" becomes "shots/a/b.png"; an absolute name, or an empty
// folder, leaves the name as it is.
std::string Screenshots::PathOf(const std::string& aFile) const {
    const std::filesystem::path file(aFile);
    if (file.is_absolute() || mFolder.empty()) return file.string();
    return (std::filesystem::path(mFolder) / file).string();
}

bool Screenshots::Take(const std::string& aFile, std::string& aError) {
    Bitmap picture;
    if (mWindow) {
        // The capture is requested before the draw it applies to, and the pixels are read after
        // it.
        mWindow->CaptureNextDraw();
        mWindow->Draw(mRenderer.BuildFrame(mWindow->Size()));
        if (!mWindow->ReadPixels(picture, aError)) return false;
    } else {
        const Vector2 size = mWorld.GetUi().ScreenSize();
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        // The target is made again only when the screen size changed or an earlier attempt left
        // none.
        if (!mSoftware || mSoftware->Size().x != size.x || mSoftware->Size().y != size.y) {
            mSoftware = SoftwareTarget::Create(w, h, mRenderer.Pictures(), aError);
            if (!mSoftware) return false;
        }
        mSoftware->Draw(mRenderer.BuildFrame(size));
        if (!mSoftware->ReadPixels(picture, aError)) return false;
    }
    const std::string path = PathOf(aFile);
    // A screenshot folder that does not exist yet is made, as a user would expect.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) {
        aError = "cannot make the folder " + folder.string() + ": " + ec.message();
        return false;
    }
    if (!SavePng(picture, path, aError)) return false;
    Log::Info("screenshot " + path);
    return true;
}

void Screenshots::AddScriptCommand(ScriptRunner& aRunner) {
    // The command keeps this, so the object must outlive the runner's use of it.
    aRunner.AddCommand("screenshot", 1, 1, "screenshot FILE", [this](const ScriptCommand& aCommand) {
        std::string error;
        if (!Take(aCommand.args[0], error)) return ScriptStep::Fail(error);
        return ScriptStep::Done();
    });
}

}  // namespace eng
