#pragma once
// One run of the game on a backend: the start-up every program shares (the
// content and its pictures, the trace, the world and its systems, the game's
// types and script commands, the device identifier, the camera, the script
// runner, the language and the clock) and the end of the run with its exit
// status. A program reads its options, chooses a backend and hands both here.
#include <functional>
#include <memory>
#include <string>

namespace eng {
class Backend;
class Content;
class PictureLibrary;
class ScriptRunner;
class Trace;
class World;
}  // namespace eng

namespace app {

constexpr const char* GAME_START_SCENE = "ApplicationStartup";

struct SessionOptions {
    std::string contentDir;                   // the authored content folder
    std::string startScene = GAME_START_SCENE;  // loaded at start when the content has it
    // The game's save: the data folder, the install's device identifier, and a
    // failed save ending the run with game::SAVE_FAILED_EXIT. Without it the
    // world keeps no data folder and the device identifier is new for the run.
    bool gameSave = true;
    std::string dataDir;                      // the persistent data folder
    std::string trace;                        // --trace FILE
    std::string script;                       // --script FILE
    std::string clock;                        // --clock: the local clock starts there
    std::string lang;                         // --lang: the texts' language
    std::string camera;                       // what the camera sees; "" the backend's default
    bool hasGyroscope = true;
    std::string screenshotDir;                // the script's screenshots with relative names
    long frames = 0;                          // the run ends after this many frames; 0: no bound
    // What a program adds before the first frame, once the world is set up and
    // before the script is read: its own objects, and its script commands on
    // aRunner (null without a script).
    std::function<void(eng::World& aWorld, eng::ScriptRunner* aRunner)> beforeStart;
};

// While one lives, SIGINT and SIGTERM end a session's frame loop cleanly
// (RunToEnd returns after the frame, the game quitting as it would) instead of
// killing the program. Made before the data folder is taken, it keeps an
// interrupt that comes while the session starts; the outermost one gives the
// signals back to the system.
class InterruptCatcher {
public:
    InterruptCatcher();
    ~InterruptCatcher();
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;
    // Whether an interrupt came since the outermost catcher was made.
    [[nodiscard]] static bool Interrupted();
};

class Session {
public:
    // Starts a session on aBackend, which must outlive it. Null when it cannot
    // start, with the reason on stderr and aStatus the exit status (1: the
    // content or the platform failed, 2: an option or a file named is wrong).
    static std::unique_ptr<Session> Start(eng::Backend& aBackend, const SessionOptions& aOptions, int& aStatus);
    ~Session();

    // Runs one frame; false, without running it, once the run is over (the
    // world asked to quit, the frames are done). Without a frame bound, the
    // end of the script asks to quit.
    bool Frame();
    // Runs the frames on the backend until the run is over or the process is
    // told to stop (SIGINT, SIGTERM: the game quits as it would, saving), then
    // gives Finish()'s status. For a backend whose frame loop returns when the
    // frames end (the desktop's, headless), not the page's.
    int RunToEnd();
    // Quits the world and gives the run's exit status: 2 for a trace not
    // written in full, 1 for failed script commands, SAVE_FAILED_EXIT for
    // failed saves, else 0.
    int Finish();

    [[nodiscard]] eng::World& World() { return *mWorld; }
    // Null without a script.
    [[nodiscard]] eng::ScriptRunner* Runner() { return mRunner.get(); }
    // The pictures the world's renderer draws (an off-screen target of one's own draws them too).
    [[nodiscard]] eng::PictureLibrary& Pictures() { return *mPictures; }

private:
    Session(eng::Backend& aBackend, SessionOptions aOptions);
    int Open();

    eng::Backend& mBackend;
    SessionOptions mOptions;
    std::unique_ptr<eng::PictureLibrary> mPictures;
    std::unique_ptr<eng::Content> mContent;
    std::unique_ptr<eng::Trace> mTrace;
    std::unique_ptr<eng::World> mWorld;
    std::unique_ptr<eng::ScriptRunner> mRunner;
};

// Reads the content and makes its pictures known; an authored sprite without
// a picture is a content error (eng::ContentError).
std::unique_ptr<eng::Content> LoadGameContent(const std::string& aDir, eng::PictureLibrary& aPictures);

}  // namespace app
