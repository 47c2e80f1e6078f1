// The title screen, the script commands over screens, and the toolkit's buttons and toggles.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/AnimationController.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/input/Input.h"
#include "engine/log/Trace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/events/EventManager.h"
#include "game/menus/TitleLoadingScreen.h"
#include "game/ui/SmartButton.h"
#include "game/ui/SmartToggle.h"
#include "tests/game/LogCapture.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

using game::EScreen;

// Gives the TitleLoading id a screen of type TitleLoadingScreen, described as JSON. Every other id
// goes back to the fixture, so the main menu that the title waits for still comes from the base
// class.
class TitleTest : public screentest::ScreenTest {
protected:
    std::string ScreenType(EScreen aId) const override {
        if (aId == EScreen::TitleLoading) return R"({"type": "TitleLoadingScreen"})";
        return ScreenTest::ScreenType(aId);
    }
};

TEST_F(TitleTest, TitleHidesOneSecondAfterTheFirstEndOfLoadingOnceTheMainMenuIsUnderIt) {
    // The test sends the end of loading through this bus, so it is in the world before the title
    // is first shown.
    world.CreateObject("Events")->AddComponent<game::EventManager>();
    auto* events = game::EventManager::Instance();
    // The frame (after the first end of loading) the main menu is shown on, and the title's hide.
    struct Case {
        const char* what;
        std::int64_t menuAt;  // -1: never
        std::int64_t hiddenAfter;
    };
    // At 30 frames a second, a menu shown at frame 10 leaves the second itself to decide, so the
    // title goes at 30. A menu shown at 60 comes after that second, so the menu decides and the
    // title goes at 62. With no menu the title waits 150 frames more, five seconds, and goes at
    // 180.
    for (const Case& c : {Case{"the menu before the second is up", 10, 30}, Case{"the menu after it (its show runs a frame on)", 60, 62},
                          Case{"no menu: the wait's bound", -1, 30 + 150}}) {
        SCOPED_TRACE(c.what);
        manager->Show(EScreen::TitleLoading);
        Frames(5);
        // A null here would mean the id was served by another component type, and the timings
        // below would measure the wrong screen.
        ASSERT_NE(manager->GetScreen<game::TitleLoadingScreen>(EScreen::TitleLoading), nullptr);
        // Sent on several frames, as the start state does: each starts its own wait.
        events->Dispatch(game::EGlobalEvent::OnLoadingEnded);
        // Taken right after the first dispatch, so menuAt and hiddenAfter both count from it. The
        // second dispatch comes one frame later and must not push the hide back: if it restarted
        // the wait, the first case would give 31 instead of 30.
        const std::int64_t first = world.GetTime().frameCount;
        Frames(1);
        events->Dispatch(game::EGlobalEvent::OnLoadingEnded);
        std::int64_t hiddenAt = 0;
        // The cap of 300 frames lies well above the longest expected wait of 180. A title that
        // never goes ends the loop with hiddenAt still 0 and fails the expectation instead of
        // hanging the test.
        while (manager->HaveScreen(EScreen::TitleLoading) && world.GetTime().frameCount < first + 300) {
            // The count is already at first + 1 when the loop starts, so the -1 of the last case
            // never matches and no menu is shown.
            if (world.GetTime().frameCount == first + c.menuAt) manager->Show(EScreen::MainMenu);
            world.Frame();
            if (!manager->HaveScreen(EScreen::TitleLoading)) hiddenAt = world.GetTime().frameCount;
        }
        EXPECT_EQ(hiddenAt - first, c.hiddenAfter);  // 1/30 s frames
        // These frames outlast the wait begun by the second dispatch, so whatever it does on
        // ending has happened before the loading layer is checked.
        Frames(40);
        EXPECT_EQ(manager->GetAllScreenFromLayer(game::EScreenLayers::Loading).size(), 0u);
        // Gone, it listens no more.
        events->Dispatch(game::EGlobalEvent::OnLoadingEnded);
        Frames(1);
        // Takes the menu away so that the next case starts without one. In the last case it was
        // never shown, and the call has nothing to hide.
        manager->HideInstant(EScreen::MainMenu);
        Frames(2);
    }
}

// Runs script text against the fixture's world. Run returns the errors logged meanwhile, and
// failures holds the runner's own count for the latest script. Tests call Settle after showing
// screens, so that a script starts on screens that have finished appearing.
class ScriptCommandTest : public screentest::ScreenTest {
protected:
    // Runs a script to its end (or 200 frames); returns the failure messages.
    std::vector<std::string> Run(const std::string& aScript) {
        // The world keeps its pollers: one for the fixture, calling the runner of the moment.
        if (!polling) world.AddInputPoller([this] {
            // The member is read on each call instead of a runner being captured, so this one
            // poller follows the replacement made by every Run.
            if (runner) runner->Tick();
        });
        polling = true;
        // The assignment destroys the previous runner, so the failure count starts afresh with
        // each script.
        runner = std::make_unique<eng::ScriptRunner>(world);
        game::RegisterScriptCommands(*runner, world);
        std::string error;
        EXPECT_TRUE(runner->LoadText(aScript, "test.script", error)) << error;
        // The capture begins after loading, so a script that does not parse is reported through
        // error above, and the returned lines are those logged while the frames run.
        gametest::LogCapture log;
        // Each frame ticks the runner through the poller. A script still waiting after 200 frames
        // is left there, and the failures and errors gathered so far are what the caller gets.
        for (int i = 0; i < 200 && !runner->IsFinished(); ++i) world.Frame();
        failures = runner->FailureCount();
        std::vector<std::string> out;
        for (const auto& line : log.Lines())
            if (line.level == eng::LogLevel::Error) out.push_back(line.text);
        return out;
    }
    int failures = 0;
    bool polling = false;
    std::unique_ptr<eng::ScriptRunner> runner;
};

TEST_F(ScriptCommandTest, TapBackAndExpectScreenDriveTheScreens) {
    manager->Show(EScreen::MainMenu, game::EScreenHistory::Register);
    manager->Show(EScreen::QuitPopUp, game::EScreenHistory::Register);
    Settle();
    // The five frames after the tap give the popup time to go before the script looks for the main
    // menu.
    Run("expect screen QuitPopUp\n"
        "tap QuitPopUp/BtnBack\n"
        "frames 5\n"
        "expect screen MainMenu\n");
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(manager->HaveScreen(EScreen::QuitPopUp));

    manager->Show(EScreen::TutoPopup, game::EScreenHistory::Register);
    Settle();
    // This script holds no expectation, so a failure count of 0 only says that the command itself
    // ran. Whether the popup closed is read from the manager below.
    Run("back\nframes 5\n");
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(manager->HaveScreen(EScreen::TutoPopup));
}

TEST_F(ScriptCommandTest, BadTapsAndExpectationsFailWithAReason) {
    manager->Show(EScreen::MainMenu);
    manager->Show(EScreen::QuitPopUp);
    Settle();
    struct Case {
        const char* line;
        const char* reason;
    };
    // The taps fail at successive steps of finding a target: a name that is no screen, a screen
    // that is not shown, a child that does not exist, and a button that exists but lies under the
    // popup, which would receive the tap instead. The last two lines put the first two mistakes to
    // expect.
    const Case cases[] = {
        {"tap Nowhere/Btn", "'Nowhere' is not a screen"},
        {"tap TutoPopup/BtnBack", "screen TutoPopup is not live"},
        {"tap QuitPopUp/NoSuchChild", "no object QuitPopUp/NoSuchChild"},
        {"tap MainMenu/BtnBack", "is covered by 'ScreenManager/Layers/4 - Popup/QuitPopUp"},
        {"expect screen TutoPopup", "TutoPopup is not live (live: MainMenu, QuitPopUp)"},
        {"expect screen Bogus", "'Bogus' is not a screen"},
    };
    for (const Case& c : cases) {
        const auto errors = Run(std::string(c.line) + "\n");
        EXPECT_EQ(failures, 1) << c.line;
        bool found = false;
        // The reason is looked for inside each message, because a message may say more. The one
        // for the covered button stops in the middle of an object path.
        for (const auto& e : errors) found = found || e.find(c.reason) != std::string::npos;
        EXPECT_TRUE(found) << c.line << " -> " << (errors.empty() ? "" : errors[0]);
    }
}

TEST_F(ScriptCommandTest, TraceRecordsTheScreensLife) {
    const std::string path = ::testing::TempDir() + "screens_trace.jsonl";
    {
        // Declared before the world that holds its address, so it outlives that world. The end of
        // the block destroys the world and then the trace, before the file is opened for reading.
        eng::Trace trace(path);
        eng::WorldOptions options(&content, &trace);
        eng::World traced(options);
        auto* traceManager = traced.Instantiate(*content.FindTemplate("templates/managers/ScreenManager"))
                                 ->GetComponent<game::ScreenManager>();
        traceManager->Show(EScreen::QuitPopUp);
        for (int i = 0; i < 3; ++i) traced.Frame();
        traceManager->Hide(EScreen::QuitPopUp);
        for (int i = 0; i < 3; ++i) traced.Frame();
    }
    std::ifstream in(path);
    std::vector<std::string> ops;
    for (std::string line; std::getline(in, line);)
        if (line.find("\"kind\": \"screen\"") != std::string::npos) {
            // The key with its colon, space and opening quote is 7 characters long, so at lands on
            // the first letter of the value. For "op": "show" the next quote is 4 further on and
            // the substring is show.
            const auto at = line.find("\"op\": \"") + 7;
            ops.push_back(line.substr(at, line.find('"', at) - at));
            EXPECT_NE(line.find("\"id\": \"QuitPopUp\""), std::string::npos) << line;
        }
    // The whole list is compared, so a repeated, missing or misplaced step fails as well.
    EXPECT_EQ(ops, (std::vector<std::string>{"created", "show", "hide", "destroyed"}));
}

// ---------------------------------------------------------------- buttons and toggles

class SoundRecorder : public eng::Component, public game::IUiSoundPlayer {
public:
    // Sound ids in the order they were asked for. The widgets find the recorder once an object in
    // the world carries it; the tests never hand it to them.
    std::vector<std::string> played;
    void PlayUiSound(const std::string& aSoundId) override { played.push_back(aSoundId); }
};

// Puts widgets on a canvas in a small world and taps them through the input queue, so a click goes
// by pointer position and not by calling the widget directly.
class SmartWidgetTest : public ::testing::Test {
public:
    // Declared before the world, which is given its address, so it is built first and destroyed
    // last.
    eng::Content content;
protected:
    void SetUp() override {
        game::RegisterGameTypes();
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<eng::Canvas>();
    }
    template <class W>
    W* Widget(const std::string& aName, game::EButtonId aId = game::EButtonId::None) {
        eng::SceneObject* o = world.CreateObject(aName, canvas);
        o->AddComponent<eng::Image>();
        W* w = o->AddComponent<W>();
        // Set before any frame runs, because a button registers under its id at its first run. For
        // other widget types aId is ignored.
        if constexpr (std::is_same_v<W, game::SmartButton>) w->m_ButtonId = aId;
        return w;
    }
    // Press and release are queued at the same point and handled by a single frame, so the whole
    // click is over when this returns.
    void Tap(eng::SceneObject& aObject, eng::PointerButton aButton = eng::PointerButton::Primary) {
        const auto p = world.GetUi().ScreenCentreOf(aObject);
        world.GetInput().QueuePointerPress(p, aButton);
        world.GetInput().QueuePointerRelease(p, aButton);
        world.Frame();
    }
    eng::World world{eng::WorldOptions{&content}};
    eng::SceneObject* canvas = nullptr;
};

TEST_F(SmartWidgetTest, ButtonsRegisterByIdFromTheirFirstRunUntilDestroyed) {
    using game::EButtonId;
    auto& registry = game::SmartButton::Registry();
    auto* none = Widget<game::SmartButton>("None");
    auto* ok = Widget<game::SmartButton>("Ok", EButtonId::PopupOk);
    EXPECT_EQ(registry.GetButton(EButtonId::PopupOk), nullptr);  // not before its first run
    world.Frame();
    EXPECT_EQ(registry.GetButton(EButtonId::PopupOk), ok);
    EXPECT_EQ(registry.GetButton<game::SmartButton>(EButtonId::PopupOk), ok);
    EXPECT_EQ(registry.GetButton<eng::Toggle>(EButtonId::PopupOk), nullptr);  // not of that type
    // Both buttons have run by now, but the one with the id None takes no entry.
    EXPECT_EQ(registry.GetButtons().size(), 1u) << none->GetName();
    registry.Register(ok);  // once only
    EXPECT_EQ(registry.GetButtons().size(), 1u);

    // A second live button of the same id takes the entry; the first one's end leaves it.
    auto* again = Widget<game::SmartButton>("Again", EButtonId::PopupOk);
    world.Frame();
    EXPECT_EQ(registry.GetButton(EButtonId::PopupOk), again);
    // The older button goes while its id already belongs to the newer one. Its clean-up may remove
    // only its own entry, or PopupOk would be lost while a live button still holds it.
    world.Destroy(&ok->GetObject());
    world.Frame();
    EXPECT_EQ(registry.GetButton(EButtonId::PopupOk), again);
    world.Destroy(&again->GetObject());
    world.Frame();
    EXPECT_EQ(registry.GetButton(EButtonId::PopupOk), nullptr);
    EXPECT_TRUE(registry.GetButtons().empty());

    // A plain button destroyed without unregistering is never returned.
    auto* forgotten = Widget<eng::Button>("Forgotten");
    // The id is passed in because this button is not a SmartButton. Nothing unregisters it when it
    // is destroyed, so the registry itself has to leave it out of both the lookup and the list.
    registry.Register(forgotten, EButtonId::GenericPrevious);
    EXPECT_EQ(registry.GetButton(EButtonId::GenericPrevious), forgotten);
    world.Destroy(&forgotten->GetObject());
    world.Frame();
    EXPECT_EQ(registry.GetButton(EButtonId::GenericPrevious), nullptr);
    EXPECT_TRUE(registry.GetButtons().empty());

    // Plain buttons: by button and by id.
    auto* plain = Widget<eng::Button>("Plain");
    registry.Register(plain, EButtonId::GenericNext);
    registry.Unregister(EButtonId::GenericNext);
    EXPECT_EQ(registry.GetButton(EButtonId::GenericNext), nullptr);
    registry.Register(plain, EButtonId::GenericNext);
    registry.Unregister(plain);
    EXPECT_TRUE(registry.GetButtons().empty());
}

TEST_F(SmartWidgetTest, ClicksPlayTheirSoundWhenThereIsAPlayer) {
    auto* button = Widget<game::SmartButton>("Btn");
    world.Frame();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Tap(button->GetObject());  // no player yet: silent, the click still works
    EXPECT_EQ(clicks, 1);
    auto* sounds = world.CreateObject("Sound")->AddComponent<SoundRecorder>();
    Tap(button->GetObject());
    // Without a sound id the click is silent, so of the three taps only the second is recorded,
    // while all three are counted as clicks.
    button->m_SoundId.clear();
    Tap(button->GetObject());
    EXPECT_EQ(sounds->played, (std::vector<std::string>{"sfx_ui_02_selectionbtn"}));
    EXPECT_EQ(clicks, 3);

    auto* icon = world.CreateObject("Icon", &button->GetObject())->AddComponent<eng::Image>();
    EXPECT_EQ(button->IconSprite(), "");
    button->SetIconSprite("star");  // no icon yet: nothing
    // Being a child of the button does not make the image its icon; the sprite can be set only
    // once this field points at it.
    button->m_Icon = icon;
    button->SetIconSprite("star");
    button->SetIconSprite("");
    EXPECT_EQ(button->IconSprite(), "star");
}

TEST_F(SmartWidgetTest, TogglesTellUserChangesFromCodeChanges) {
    // Two states driven by one Bool: If leads from Off to On while Selected is true, and IfNot
    // leads back while it is false. The current state's name therefore shows whether the toggle
    // passed its value to the animator.
    content.AddData("data/ui/Toggle", R"({"type": "AnimationController",
      "m_Parameters": [{"m_Name": "Selected", "m_Type": "Bool"}],
      "m_Layers": [{"m_Name": "L", "m_States": [{"m_Name": "Off"}, {"m_Name": "On"}],
        "m_Transitions": [{"m_From": "Off", "m_To": "On", "m_Conditions": [{"m_Parameter": "Selected", "m_Mode": "If"}]},
                          {"m_From": "On", "m_To": "Off", "m_Conditions": [{"m_Parameter": "Selected", "m_Mode": "IfNot"}]}]}]})");
    eng::SceneObject* o = world.CreateObject("Toggle", canvas);
    o->AddComponent<eng::Image>();
    auto* animator = o->AddComponent<eng::Animator>();
    animator->SetController(content.Data<eng::AnimationController>("data/ui/Toggle"));
    auto* toggle = o->AddComponent<game::SmartToggle>();
    auto* sounds = world.CreateObject("Sound")->AddComponent<SoundRecorder>();
    std::vector<bool> user;
    toggle->onUserValueChanged.AddListener([&](bool on) { user.push_back(on); });
    world.Frame();

    toggle->SetIsOn(true);  // by code
    world.Frame();
    EXPECT_TRUE(animator->GetBool("Selected"));
    EXPECT_EQ(animator->GetCurrentStateName(), "On");
    EXPECT_TRUE(sounds->played.empty());
    EXPECT_TRUE(user.empty());

    // Tried while the toggle is on: if this button counted, the toggle would turn off here and the
    // primary tap would turn it on again, against the checks below.
    Tap(*o, eng::PointerButton::Secondary);
    EXPECT_TRUE(toggle->IsOn());
    Tap(*o);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(animator->GetCurrentStateName(), "Off");
    // One entry in all: the change by code and the secondary tap were not reported, and the
    // primary tap was, with the new value.
    EXPECT_EQ(user, (std::vector<bool>{false}));
    EXPECT_EQ(sounds->played.size(), 1u);
    toggle->SetInteractable(false);
    // The toggle is off, so a tap that got through would show as on.
    Tap(*o);
    EXPECT_FALSE(toggle->IsOn());
}

}  // namespace
