#pragma once
// Screenshots of the world's frame as PNG files: through the window's
// renderer when there is a window, else through an off-screen software
// target of the UI's screen size. Relative names go to a folder.
#include <memory>
#include <string>

namespace eng {

class Renderer;
class ScriptRunner;
class SdlWindow;
class SoftwareTarget;
class World;

class Screenshots {
public:
    Screenshots(World& aWorld, Renderer& aRenderer, SdlWindow* aWindow, std::string aFolder);
    ~Screenshots();

    // Draws the frame now and writes it; false with the reason.
    bool Take(const std::string& aFile, std::string& aError);
    // The path a name is written to.
    [[nodiscard]] std::string PathOf(const std::string& aFile) const;
    // Adds the script command `screenshot FILE`.
    void AddScriptCommand(ScriptRunner& aRunner);

private:
    World& mWorld;
    Renderer& mRenderer;
    SdlWindow* mWindow;
    std::string mFolder;
    std::unique_ptr<SoftwareTarget> mSoftware;
};

}  // namespace eng
