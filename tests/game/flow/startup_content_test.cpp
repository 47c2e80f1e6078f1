// The shipped start-up content: what the game's first two scenes hold.
#include <gtest/gtest.h>

#include "engine/scene/Content.h"
#include "game/GameModule.h"
#include "game/sky/SpriteMaps.h"
#include "game/sky/StationMap.h"
#include "tests/game/sky/SkyTestSupport.h"

namespace {

// Finds a component by scene, root object and type name, and gives nullptr when one of the three
// is missing.
const eng::TemplateComponent* SceneComponent(const char* aScene, const char* aObject, const char* aType) {
    const eng::SceneTemplate* scene = skytest::ShippedContent().FindScene(aScene);
    if (!scene) return nullptr;
    // Only root objects are searched, and the first root of that name decides, even if it lacks
    // the component.
    for (const eng::TemplateNode& root : scene->Roots())
        if (root.name == aObject) return root.FindComponent(aType);
    return nullptr;
}

TEST(StartupContent, TheGameMapsEveryStationToItsOwnSkyData) {
    const auto* game = SceneComponent("ApplicationStartup", "Game", "Game");
    ASSERT_NE(game, nullptr);
    EXPECT_NE(SceneComponent("ApplicationStartup", "EventManager", "EventManager"), nullptr);
    const auto map = eng::ReadTemplateField<const game::StationMap*>(*game, "stationMap", skytest::ShippedContent());
    // Two checks in one: the field could be read, and the map it refers to exists. Both are needed
    // before the double dereference below.
    ASSERT_TRUE(map && *map);
    for (int i = 0; i < 9; ++i) {
        const auto station = static_cast<game::EStation>(i);
        const game::SkyStationData* data = (**map)[station];
        ASSERT_NE(data, nullptr) << game::ToString(station);
        // The data must name the station it is filed under, so two swapped entries fail although
        // neither is null.
        EXPECT_EQ(data->station, station);
    }
}

TEST(StartupContent, TheManagersListNamesEachTemplateAfterItsManager) {
    const auto* managers = SceneComponent("MainScene", "Managers", "Managers");
    ASSERT_NE(managers, nullptr);
    const auto list = eng::ReadTemplateField<std::vector<const eng::Template*>>(*managers, "m_ManagerTemplates",
                                                                               skytest::ShippedContent());
    ASSERT_TRUE(list);
    ASSERT_FALSE(list->empty());
    for (const eng::Template* manager : *list) {
        ASSERT_NE(manager, nullptr);
        // The loader skips a template that has no component of its own name, so a mismatch here
        // would leave that manager out of the game.
        EXPECT_NE(manager->Root().FindComponent(manager->Name()), nullptr) << manager->Path();
    }
}

}  // namespace

namespace {

// Loads its own content after registering the game's types. For each of the 21 constellations the
// found picture must exist and differ from the hidden and the snowflake one, which catches an
// entry copied between maps; those two are not compared with each other.
TEST(StartupContent, TheGameHoldsAPictureOfEveryConstellationInEachState) {
    game::RegisterGameTypes();
    auto content = eng::Content::Load(SKYHUNT_SOURCE_CONTENT);
    const auto* found = content->Data<game::SpriteFoundMap>("data/maps/SpriteFoundMap");
    const auto* hidden = content->Data<game::SpriteHiddenMap>("data/maps/SpriteHiddenMap");
    const auto* snowflake = content->Data<game::SpriteSnowFlakeMap>("data/maps/SpriteSnowFlakeMap");
    ASSERT_TRUE(found && hidden && snowflake);
    for (int id = 0; id < 21; ++id) {
        const auto key = static_cast<game::EConstellation>(id);
        EXPECT_FALSE((*found)[key].empty()) << id;
        EXPECT_NE((*found)[key], (*hidden)[key]) << id;
        EXPECT_NE((*found)[key], (*snowflake)[key]) << id;
    }
    // Takes the first root without looking at its name, so the Game object has to stay first in
    // the scene.
    const eng::TemplateComponent* gameComponent =
        content->FindScene("ApplicationStartup")->Roots().front().FindComponent("Game");
    ASSERT_NE(gameComponent, nullptr);
    // Read as a string, the field gives the path itself and not the map behind it.
    EXPECT_EQ(eng::ReadTemplateField<std::string>(*gameComponent, "spriteFoundMap", *content),
              "data/maps/SpriteFoundMap");
}

}  // namespace
