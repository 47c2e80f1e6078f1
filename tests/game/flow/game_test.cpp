/*
 * Drives the game flow one frame at a time in an eng::World built from small JSON scenes and
 * templates, and checks on which frame each step happens. The fixture creates the event manager, a
 * listening probe and then the game; the tests advance the world and compare the recorded calls
 * and events with exact frame numbers. Time runs at 30 frames per second, so 60 frames are 2 s,
 * and the frame counter is the clock that the fakes, the probe and the expectations share. The
 * last tests need no running game: one drives the state stack alone, the other switches the
 * language through environment variables.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/world/World.h"
#include "engine/device/Gyroscope.h"
#include "engine/scene/Content.h"
#include "game/GameModule.h"
#include "game/flow/Game.h"
#include "game/flow/GameManager.h"
#include "game/base/GameServices.h"
#include "game/flow/GameStateMain.h"
#include "game/flow/GameStateStart.h"
#include "game/flow/Managers.h"
#include "game/events/EventManager.h"
#include "game/save/SaveManager.h"
#include "tests/game/LogCapture.h"

namespace {

using game::EGlobalEvent;
using game::Game;
using game::GameStateStart;
using eng::LogLevel;
using Launch = GameStateStart::LaunchState;

// Stands in for the screen and sound managers, which other parts of the game
// provide: notes what the game asks of them, with the frame.
class FakeServices : public eng::Component, public game::IScreenService, public game::ISoundService {
public:
    void ShowTitleLoading() override { Note("title"); }
    void ShowMainScreens() override { Note("main screens"); }
    // Returns its own object as the camera, so the audio listener request is noted under the name
    // this component's object was given, "Services" in the tests.
    eng::SceneObject* GetScreenCameraObject() override { return &GetObject(); }
    void AddTransitionListener(game::IScreenTransitionListener&) override { Note("listen transitions"); }
    void RemoveTransitionListener(game::IScreenTransitionListener&) override { Note("unlisten transitions"); }
    void Play(const std::string& aSound) override { Note("play " + aSound); }
    void AttachAudioListener(eng::SceneObject* aObject) override { Note("listener on " + aObject->GetName()); }

    std::vector<std::string>* calls = nullptr;  // outlives the component (quit destroys it)

private:
    // Writes entries such as "61 main screens": frame first, then the request. It dereferences
    // calls unchecked, so the pointer has to be set before the game makes its first request; the
    // tests set it in the same statement that adds the component.
    void Note(const std::string& aCall) {
        calls->push_back(std::to_string(GetWorld().GetTime().frameCount) + " " + aCall);
    }
};

// Notes the frames of the loading events.
class LoadingProbe : public eng::Component {
public:
    // Subscribes as soon as the component is added and uses the instance without a null check, so
    // an EventManager has to exist in the world before the probe does.
    void OnCreate() override {
        auto* events = game::EventManager::Instance();
        events->AddListener(EGlobalEvent::OnLoadingStarted, this, &LoadingProbe::OnStarted);
        events->AddListener(EGlobalEvent::OnLoadingEnded, this, &LoadingProbe::OnEnded);
        events->AddListener(EGlobalEvent::OnGamePaused, this, &LoadingProbe::OnPaused);
        events->AddListener<&LoadingProbe::OnSaveLoaded>(EGlobalEvent::OnSaveGameLoad, this);
        events->AddListener<&LoadingProbe::OnSaved>(EGlobalEvent::OnSaveGameSave, this);
    }
    void OnStarted() { started.push_back(GetWorld().GetTime().frameCount); }
    void OnEnded() { ended.push_back(GetWorld().GetTime().frameCount); }
    void OnPaused(bool aPaused) { paused.push_back(aPaused); }
    // The save itself is ignored; only the frame and the kind of event matter, as in "61 loaded".
    void OnSaveLoaded(game::UserSave*) { (*saveEvents).push_back(Frame() + " loaded"); }
    void OnSaved(game::UserSave*) { (*saveEvents).push_back(Frame() + " saved"); }
    std::string Frame() const { return std::to_string(GetWorld().GetTime().frameCount); }
    std::vector<std::int64_t> started, ended;
    std::vector<std::string>* saveEvents = nullptr;  // outlives the component
    std::vector<bool> paused;
};

// World, content and data folder are members, so each test starts with a fresh set. Nothing of the
// game exists until the test calls StartGame, which leaves room to change the scene or add
// services first.
class GameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { game::RegisterGameTypes(); }
    void SetUp() override {
        content.AddTemplate("templates/managers/GameManager", R"({"components": [{"type": "GameManager"}]})");
        content.AddTemplate("templates/managers/SaveManager",
                            R"({"components": [{"type": "SaveManager", "m_UseEncryption": false}]})");
        AddMainScene(true);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    // Defines the scene whose Managers object creates the two templates registered in SetUp; the
    // paths in m_ManagerTemplates have to match those names. A test may call it again with false
    // before frames run, and that later definition is then the one loaded. An inactive Managers
    // object holds the loading back.
    void AddMainScene(bool aManagersActive) {
        content.AddScene("MainScene", R"({"objects": [{"name": "Managers", "active": )" +
                                          std::string(aManagersActive ? "true" : "false") +
                                          R"(, "components": [{"type": "Managers",
                "m_ManagerTemplates": ["templates/managers/SaveManager", "templates/managers/GameManager"]}]}]})");
    }
    eng::WorldOptions Options() {
        eng::WorldOptions options;
        options.content = &content;
        options.dataDir = dataDir.string();
        return options;
    }
    // The order matters: the probe looks up the event manager when it is created, and the game
    // comes last so that the probe already listens, with saveEvents set, when the first state is
    // entered. No frame runs here, so the count is still 0 on return.
    void StartGame() {
        world.CreateObject("EventManager")->AddComponent<game::EventManager>();
        probe = world.CreateObject("Probe")->AddComponent<LoadingProbe>();
        probe->saveEvents = &saveEvents;
        game = world.CreateObject("Game")->AddComponent<Game>();
    }
    // Doubles as a check of the current state: the cast gives null whenever another state is
    // current. Call it only after StartGame, because game is null before that.
    GameStateStart* Start() const {
        return dynamic_cast<GameStateStart*>(game->GetStateMachine()->GetCurrentState());
    }
    game::GameStateMain* Main() const {
        return dynamic_cast<game::GameStateMain*>(game->GetStateMachine()->GetCurrentState());
    }
    // Stops with the counter exactly at aFrame, after that frame has run. If the counter is
    // already there or beyond, nothing runs.
    void RunTo(std::int64_t aFrame) {
        while (world.GetTime().frameCount < aFrame) world.Frame();
    }

    // One folder a test: CTest runs the tests side by side.
    std::filesystem::path dataDir = std::filesystem::temp_directory_path() /
                                    ("skyhunt_game_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                                     std::to_string(::getpid()));
    eng::Content content;
    // Members are initialised in the order they are declared, and Options() uses the address of
    // content and the text of dataDir, so both have to stay above the world.
    eng::World world{Options()};
    // Points, like game below, to a component that belongs to the world; null until StartGame.
    LoadingProbe* probe = nullptr;
    std::vector<std::string> saveEvents;
    Game* game = nullptr;
    gametest::LogCapture log;
};

TEST_F(GameTest, AQuickLoadSwitchesToMainOnceTwoSecondsHavePassed) {
    StartGame();
    ASSERT_NE(Start(), nullptr);  // entered from Init
    // No frame has run yet, so the sensor, frame rate and sleep settings are already made while
    // the game component is being added.
    EXPECT_TRUE(world.GetGyroscope().IsEnabled());
    EXPECT_EQ(world.GetTime().targetFrameRate, 30);
    EXPECT_EQ(world.GetTime().sleepTimeout, eng::Time::NEVER_SLEEP);
    world.Frame();
    EXPECT_EQ(Start()->GetLaunchState(), Launch::TitleLoad);
    RunTo(4);  // the main scene loads in two frames; the Managers run at the third
    EXPECT_EQ(Start()->GetLaunchState(), Launch::ManagersLoad);
    EXPECT_EQ(probe->started, std::vector<std::int64_t>{4});
    RunTo(60);
    ASSERT_NE(Start(), nullptr);  // 60 frames are exactly 2 s: not more than the minimum
    EXPECT_EQ(Start()->GetLaunchState(), Launch::LaunchComplete);
    world.Frame();
    ASSERT_NE(Main(), nullptr);
    EXPECT_EQ(world.GetTime().frameCount, 61);
    // Every frame from the first OnLoadingEnded to the switch.
    ASSERT_FALSE(probe->ended.empty());
    EXPECT_EQ(probe->ended.back(), 61);
    // Proves there are no gaps: if the first event came at frame 10, the list would need 61 - 10 +
    // 1 = 52 entries. The start event, by contrast, is expected just once.
    EXPECT_EQ(static_cast<std::int64_t>(probe->ended.size()), 61 - probe->ended.front() + 1);
    EXPECT_EQ(probe->started.size(), 1u);
    EXPECT_NE(game::Managers::Get<game::GameManager>(), nullptr);
    // Frame 62 brings the main state to its menus, and frame 63 is the one after which the startup
    // scene has to be gone.
    world.Frame();
    EXPECT_EQ(Main()->GetLocalState(), game::GameStateMain::EState::Menus);
    world.Frame();
    EXPECT_FALSE(world.IsSceneLoaded("ApplicationStartup"));
    EXPECT_EQ(log.Errors(), 0);
}

// Builds its own world because the fixture's options leave hasGyroscope at its default, and so it
// also has to register the game types itself. The scene lists no manager templates.
TEST(GameWithoutGyroscope, TheStartRunsTheSame) {
    game::RegisterGameTypes();
    eng::Content content;
    content.AddScene("MainScene", R"({"objects": [{"name": "Managers", "components": [{"type": "Managers"}]}]})");
    eng::WorldOptions options;
    options.content = &content;
    options.hasGyroscope = false;
    eng::World world(options);
    world.CreateObject("EventManager")->AddComponent<game::EventManager>();
    auto* game = world.CreateObject("Game")->AddComponent<Game>();
    EXPECT_FALSE(world.GetGyroscope().IsEnabled());
    // 61 frames are the first count beyond the two seconds, the same switch frame as with a
    // gyroscope.
    for (int i = 0; i < 61; ++i) world.Frame();
    EXPECT_NE(dynamic_cast<game::GameStateMain*>(game->GetStateMachine()->GetCurrentState()), nullptr);
}

TEST_F(GameTest, ASlowLoadSwitchesOneFrameAfterItIsSeenComplete) {
    AddMainScene(false);  // the managers hold back until the test lets them run
    StartGame();
    // Frame 70 is well past the two seconds, so only the unfinished load can still be keeping the
    // start state.
    RunTo(70);
    EXPECT_EQ(Start()->GetLaunchState(), Launch::ManagersLoad);
    EXPECT_TRUE(probe->ended.empty());
    // The argument true makes the search include inactive objects; the Managers object is still
    // inactive here.
    world.FindObjectOfType<game::Managers>(true)->GetObject().SetActive(true);
    RunTo(75);  // ready at 71, two types linked at 72 and 73, the managers made at 74 and 75
    EXPECT_TRUE(game::Managers::IsLoaded());
    world.Frame();  // 76: the load is seen complete
    EXPECT_EQ(Start()->GetLaunchState(), Launch::ManagersLoad);
    world.Frame();
    ASSERT_NE(Main(), nullptr);
    // The minimum time is long over when the load completes, so the end event comes once, on the
    // switch frame itself, instead of repeating as in the quick load.
    EXPECT_EQ(probe->ended, std::vector<std::int64_t>{77});
}

TEST_F(GameTest, TheStatesUseTheScreenSoundAndSaveManagersOnceTheyExist) {
    StartGame();
    RunTo(5);
    std::vector<std::string> calls;
    // The services appear after frame 5, when the start state has long been entered. The title
    // request at frame 6 shows that the state keeps looking for the screen manager rather than
    // asking only on entry.
    world.CreateObject("Services")->AddComponent<FakeServices>()->calls = &calls;
    RunTo(70);
    game->OnScreenShow("Whoosh");
    game->OnScreenHide("");  // no sound
    // Quitting runs no further frame, so the removal of the transition listener and the final save
    // both carry frame 70.
    world.Quit();
    EXPECT_EQ(calls, (std::vector<std::string>{"6 title", "61 listener on Services", "61 listen transitions",
                                               "61 main screens", "70 play Whoosh", "70 unlisten transitions"}));
    // The save manager among the managers: the save is loaded at the switch and written at quit.
    ASSERT_FALSE(saveEvents.empty());
    EXPECT_EQ(std::count(saveEvents.begin(), saveEvents.end(), "61 loaded"), 1);
    EXPECT_EQ(saveEvents.back(), "70 saved");
}

TEST_F(GameTest, TheTitleIsShownAtOnceWhenTheScreenManagerIsThereFirst) {
    std::vector<std::string> calls;
    world.CreateObject("Services")->AddComponent<FakeServices>()->calls = &calls;
    StartGame();
    world.Frame();
    EXPECT_EQ(calls, std::vector<std::string>{"1 title"});
}

TEST_F(GameTest, SetStateWithoutAStateAndPauses) {
    StartGame();
    game::IFSMState* start = game->GetStateMachine()->GetCurrentState();
    // Neither Setup nor the out-of-list value 7 may replace the running state, so the pointer
    // taken before has to be the current one afterwards.
    game->SetState(Game::EGameState::Setup);
    game->SetState(static_cast<Game::EGameState>(7));
    EXPECT_EQ(game->GetStateMachine()->GetCurrentState(), start);
    EXPECT_EQ(game->CreateState(Game::EGameState::Setup), nullptr);
    game->SetPause(true);
    game->SetPause(false);
    EXPECT_EQ(probe->paused, (std::vector<bool>{true, false}));
    EXPECT_FALSE(game->IsPaused());
}

TEST_F(GameTest, ChristmasTimeIsTheWindowOfDaysAroundTheTwentyFifth) {
    StartGame();
    // The window starts on day 25 - before and ends ahead of day 25 + after. With 8 and 1 it runs
    // from the 17th to the 25th, and the 26th is out; with 0 and 3 the 24th is out and the 27th
    // still in. The 2024 rows repeat the edges because a leap day shifts the day of the year by
    // one.
    const struct {
        int year, month, day, before, after;
        bool expected;
    } cases[] = {
        {2026, 12, 16, 8, 1, false}, {2026, 12, 17, 8, 1, true}, {2026, 12, 25, 8, 1, true},
        {2026, 12, 26, 8, 1, false}, {2024, 12, 16, 8, 1, false}, {2024, 12, 17, 8, 1, true},  // leap year
        {2024, 12, 25, 8, 1, true},  {2024, 12, 26, 8, 1, false}, {2026, 12, 27, 0, 3, true},
        {2026, 12, 24, 0, 3, false}, {2026, 1, 10, 8, 1, false},
    };
    for (const auto& c : cases) {
        world.GetClock().Set(eng::calendar::FromCivil(c.year, c.month, c.day, 12));
        // The limits are changed on the same game for each row, so IsChristmasTime has to read
        // them and the clock on every call.
        game->daysBeforeToUnlock = c.before;
        game->daysAfterToLock = c.after;
        EXPECT_EQ(game->IsChristmasTime(), c.expected) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST_F(GameTest, DelayedCallsWaitAsAskedAndZeroCallsAtOnce) {
    StartGame();
    world.Frame();  // the calls below are made between frames 1 and 2
    std::vector<std::string> calls;
    // Makes a callback that records its name and the frame on which it runs. The name is captured
    // by value because the callback may run long after at() has returned; calls is held by
    // reference and has to live until then.
    auto at = [&](std::string aName) {
        return [&calls, aName, this] { calls.push_back(aName + "@" + std::to_string(world.GetTime().frameCount)); };
    };
    game->DelayCall(at("zero seconds"), 0.0f);
    game->DelayCallFrame(at("zero frames"), 0);
    game->DelayCallFrame([&](const game::EventArgs& a) { calls.push_back("args now " + std::to_string(*a[0].Int())); },
                         {5}, 0);
    // Compared before another frame runs, so a zero delay has to call back inside the DelayCall
    // itself, not on the next frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"zero seconds@1", "zero frames@1", "args now 5"}));
    calls.clear();
    game->DelayCall(at("next frame"));
    game->DelayCall([&](const game::EventArgs& a) { calls.push_back("args " + *a[0].String()); }, {"x"});
    // 0.1 s is three frames at 30 per second, so a call made after frame 1 comes at frame 4.
    game->DelayCall(at("0.1 s"), 0.1f);
    game->DelayCallFrame(at("2 ends of frame later"), 2);
    // The overload with arguments counts differently from the plain one above: for the same 2 it
    // runs at frame 3, the plain one at frame 4. Within frame 4 the plain one also comes after the
    // 0.1 s call.
    game->DelayCallFrame([&](const game::EventArgs&) { at("2 frames later")(); }, {}, 2);
    RunTo(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"next frame@2", "args x", "2 frames later@3", "0.1 s@4",
                                               "2 ends of frame later@4"}));
}

TEST_F(GameTest, WaitsLogAndAwaitRealTimeOrFrames) {
    struct GameWaitUser : eng::Component {
        eng::Routine Run(Game* aGame) {
            co_await aGame->Wait(0.5f);
            doneAt.push_back(GetWorld().GetTime().frameCount);
            co_await aGame->WaitFrame(3);
            doneAt.push_back(GetWorld().GetTime().frameCount);
        }
        std::vector<std::int64_t> doneAt;
    };
    StartGame();
    auto* waiter = world.CreateObject("Waiter")->AddComponent<GameWaitUser>();
    world.SetTimeScale(0.5f);  // real time, not game time
    // Started at frame 0: 0.5 s of real time is 15 frames, and three more give 18. Had the wait
    // followed the halved game time, it would have lasted 30 frames.
    waiter->StartRoutine(waiter->Run(game));
    RunTo(30);
    EXPECT_EQ(waiter->doneAt, (std::vector<std::int64_t>{15, 18}));
    EXPECT_EQ(log.Count(LogLevel::Info, "ApplicationManager::Wait 0.5 sec"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "ApplicationManager::Wait 3 frame"), 1);
}

TEST(FSMAutomataTest, StackedStatesUpdateTopFirstAndEnterBeforeTheyAreOnTheStack) {
    // Records each callback and, on entry, whether the automaton already reports this state as
    // current. The owner is held by reference for that question.
    struct Noting : game::IFSMState {
        Noting(std::string aName, game::FSMAutomata& aOwner, std::vector<std::string>& aNotes)
            : name(std::move(aName)), owner(aOwner), notes(aNotes) {}
        void EnterState() override {
            notes.push_back(name + " enter, current " + (owner.GetCurrentState() == this ? "self" : "other"));
        }
        void ExitState() override { notes.push_back(name + " exit"); }
        void UpdateState() override { notes.push_back(name + " update"); }
        std::string name;
        game::FSMAutomata& owner;
        std::vector<std::string>& notes;
    };
    game::FSMAutomata automaton;
    std::vector<std::string> notes;
    EXPECT_FALSE(automaton.Pop());
    automaton.Push(std::make_shared<Noting>("A", automaton, notes));
    automaton.Push(std::make_shared<Noting>("B", automaton, notes));
    automaton.Update();
    // Replaces only the top of the stack: B exits and C enters, while A below gets neither call
    // and goes on updating after C.
    automaton.ChangeState(std::make_shared<Noting>("C", automaton, notes));
    automaton.Update();
    EXPECT_EQ(notes, (std::vector<std::string>{"A enter, current other", "B enter, current other", "B update",
                                               "A update", "B exit", "C enter, current other", "C update",
                                               "A update"}));
}

}  // namespace

namespace {

TEST(GameStateMainLanguage, FollowsTheSystemLanguageByName) {
    eng::World world;
    world.GetLocalization().AddLanguage("en", "English", {{"t", "Hello"}});
    world.GetLocalization().AddLanguage("fr", "French", {{"t", "Bonjour"}});
    const char* saved = std::getenv("LC_ALL");
    // Copied at once, because the setenv calls below may invalidate the text that getenv returned.
    const std::string previous = saved ? saved : "";
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    // The state gets null pointers only and is never entered, so SetLanguage has to reach the
    // localization of the world above by itself.
    game::GameStateMain state(nullptr);
    state.SetLanguage(nullptr);
    EXPECT_EQ(world.GetLocalization().Translate("t"), "Bonjour");
    setenv("LC_ALL", "xx_YY", 1);  // a language the device names otherwise: English
    state.SetLanguage(nullptr);
    EXPECT_EQ(world.GetLocalization().CurrentLanguage(), "en");
    // From here saved serves only as a flag. A variable that was not set is removed again rather
    // than left empty, so later tests in this process see the environment as it was. The checks
    // above are EXPECTs, so a failed one still gets here.
    if (saved) setenv("LC_ALL", previous.c_str(), 1); else unsetenv("LC_ALL");
}

}  // namespace
