// The shipped screens: every one of them shows and hides from its template
// through the shipped screen manager.
#include <gtest/gtest.h>

#include "engine/world/World.h"
#include "engine/scene/Content.h"
#include "game/GameModule.h"
#include "game/events/EventManager.h"
#include "game/screens/BaseAppScreen.h"
#include "game/screens/ScreenManager.h"
#include "tests/game/LogCapture.h"

namespace {

using game::EScreen;

// Shows and hides one screen at a time, so after each round its layer has to be empty again and
// nothing is left over for the next.
TEST(ShippedScreens, EveryScreenShowsAndHidesOnItsLayer) {
    game::RegisterGameTypes();
    const auto content = eng::Content::Load(SKYHUNT_SOURCE_CONTENT);
    eng::World world{eng::WorldOptions{content.get()}};
    world.CreateObject("Events")->AddComponent<game::EventManager>();
    const eng::Template* managerTemplate = content->FindTemplate("templates/managers/ScreenManager");
    ASSERT_NE(managerTemplate, nullptr);
    auto* manager = world.Instantiate(*managerTemplate)->GetComponent<game::ScreenManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->Camera(), nullptr);
    // Capturing starts only after the manager is built, so the counts at the end cover the showing
    // and hiding alone.
    gametest::LogCapture log;
    auto settle = [&] {
        for (int i = 0; i < 20; ++i) world.Frame();
    };
    for (int i = 0; i < game::SCREEN_COUNT; ++i) {
        const auto id = static_cast<EScreen>(i);
        const std::string name(game::ScreenName(id));
        ASSERT_TRUE(manager->Show(id)) << name;
        settle();
        game::BaseScreen* screen = manager->GetScreen(id);
        ASSERT_NE(screen, nullptr) << name;
        // A transition still running after the 20 frames of settle counts as a failure.
        EXPECT_FALSE(screen->IsTransitionning()) << name;
        EXPECT_EQ(screen->GetObject().GetParent(), &manager->Layer(screen->Layer())->GetObject()) << name;
        // The back button is checked only on a BaseAppScreen that has one; it must be part of the
        // screen's own object tree.
        if (auto* app = dynamic_cast<game::BaseAppScreen*>(screen); app && app->m_BtnBack) {
            EXPECT_TRUE(app->m_BtnBack->GetObject().IsChildOf(&screen->GetObject())) << name;
        }
        // Read before hiding, since the manager no longer has the screen afterwards and the
        // pointer must not be used then.
        const game::EScreenLayers layer = screen->Layer();
        ASSERT_TRUE(manager->Hide(id)) << name;
        settle();
        EXPECT_FALSE(manager->HaveScreen(id)) << name;
        EXPECT_TRUE(manager->Layer(layer)->IsEmpty()) << name;
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Error, ""), 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, ""), 0);
}

}  // namespace
