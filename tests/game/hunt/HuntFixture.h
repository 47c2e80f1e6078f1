/*
 * Gives the hunt tests a running world and the helpers to drive it: a test opens a screen,
 * dispatches events or presses buttons, lets frames pass and reads the labels back. Time moves
 * only when a test runs frames, so results do not depend on the machine's speed. The world is
 * built before the screen manager, which lives inside it, and is destroyed after each test.
 */
#pragma once
// A world on the shipped content with the event bus, a plain save, an event
// log and the shipped screen manager, for the hunt screens and popups.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "game/base/GameServices.h"
#include "engine/ui/Text.h"
#include "game/screens/ScreenManager.h"
#include "tests/game/sky/SkyTestSupport.h"

namespace hunttest {

// The game's run flags, without the game's start-up.
class TestGameService : public eng::Component, public game::IGameService {
public:
    const game::StationMap* GetStationMap() const override { return nullptr; }
    const std::vector<std::string>& GetTutoSprites() const override { return sprites; }
    bool FirstContestStepDone() const override { return first; }
    void FirstContestStepDone(bool aDone) override { first = aDone; }
    bool SecondContestStepDone() const override { return second; }
    void SecondContestStepDone(bool aDone) override { second = aDone; }
    bool AreManagersReady() const override { return managersReady; }
    std::vector<std::string> sprites;
    bool first = false;
    bool second = false;
    // True from the start, so code that asks for the managers does not have to wait for a load
    // that never runs here.
    bool managersReady = true;
};

class HuntTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky = std::make_unique<skytest::SkyWorld>(::testing::UnitTest::GetInstance()->current_test_info()->name());
        const eng::Template* managerTemplate = skytest::ShippedContent().FindTemplate("templates/managers/ScreenManager");
        ASSERT_NE(managerTemplate, nullptr);
        manager = World().Instantiate(*managerTemplate)->GetComponent<game::ScreenManager>();
        ASSERT_NE(manager, nullptr);
    }
    // Destroys the world and with it the screen manager, so the raw manager pointer must not be
    // used after this.
    void TearDown() override { sky.reset(); }

    eng::World& World() { return *sky->world; }
    game::EventManager& Events() { return *game::EventManager::Instance(); }
    void Frames(int aCount) {
        for (int i = 0; i < aCount; ++i) World().Frame();
    }
    // Counts 30 frames to a second. Adding a half rounds to the nearest frame, as a product just
    // below a whole number would otherwise lose one: 4.9 s is meant to be 147 frames.
    void Seconds(float aSeconds) { Frames(static_cast<int>(aSeconds * 30 + 0.5f)); }

    template <class T>
    T* Show(game::EScreen aId, std::any aParam = {}) {
        // A refused screen is recorded as a failure but the test goes on, so callers check the
        // returned pointer. The 15 frames are half a second for the screen to come up.
        EXPECT_TRUE(manager->ShowWithParameter(aId, std::move(aParam), game::EScreenHistory::Register));
        Frames(15);
        return manager->GetScreen<T>(aId);
    }
    // The text of a label under a live screen.
    std::string TextOf(game::EScreen aId, const std::string& aPath) const {
        // A missing screen or label gives a marker text instead of a crash, so a failed comparison
        // says which of the two was absent.
        game::BaseScreen* screen = manager->GetScreen(aId);
        if (!screen) return "<no screen>";
        eng::SceneObject* object = screen->GetObject().Find(aPath);
        const eng::Text* text = object ? object->GetComponent<eng::Text>() : nullptr;
        return text ? text->GetText() : "<no label " + aPath + ">";
    }
    std::string Translate(const char* aTerm) const { return sky->world->GetLocalization().Translate(aTerm); }

    std::unique_ptr<skytest::SkyWorld> sky;
    game::ScreenManager* manager = nullptr;
};

}  // namespace hunttest
