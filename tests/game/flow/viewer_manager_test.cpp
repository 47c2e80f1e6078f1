/*
 * Steps a viewer through three models and checks that the index wraps at both ends and that each
 * shown copy is removed when the next one replaces it.
 */
#include <gtest/gtest.h>

#include "engine/world/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Content.h"
#include "game/flow/ViewerManager.h"

namespace {

TEST(ViewerManagerTest, ShowsOneModelAtATimeAndWrapsAtBothEnds) {
    eng::ComponentRegistry::Get().Register<game::ViewerManager>("ViewerManager");
    eng::Content content;
    // Empty templates are enough: the objects take their names from the last part of the path, and
    // the names are what is compared.
    for (const char* name : {"Owl", "Fox", "Bear"})
        content.AddTemplate(std::string("templates/Models/") + name, "{}");
    const auto& viewer = content.AddTemplate(
        "templates/Viewer", R"({"components": [{"type": "ViewerManager", "currentID": 1,
            "modelList": ["templates/Models/Owl", "templates/Models/Fox", "templates/Models/Bear"]}]})");
    eng::WorldOptions options;
    options.content = &content;
    eng::World world(options);
    world.Instantiate(viewer);
    world.Frame();  // its first frame shows the model at currentID
    auto* manager = game::ViewerManager::Instance();
    ASSERT_TRUE(manager->currentModel);
    EXPECT_EQ(manager->currentModel->GetName(), "Fox");

    // From Fox at index 1: next gives Bear at 2, next wraps to Owl at 0, previous wraps back to
    // Bear, previous gives Fox.
    const struct {
        bool next;
        const char* shown;
    } steps[] = {{true, "Bear"}, {true, "Owl"}, {false, "Bear"}, {false, "Fox"}};
    for (const auto& step : steps) {
        // This reference does not keep the object alive; it turns false once the object is
        // destroyed, which is checked after a frame has run.
        eng::Ref<eng::SceneObject> before = manager->currentModel;
        step.next ? manager->NextModel() : manager->PreviousModel();
        world.Frame();
        EXPECT_FALSE(before) << step.shown;  // the previous copy is gone
        EXPECT_EQ(manager->currentModel->GetName(), step.shown);
    }
    EXPECT_EQ(world.FindObject("Fox"), manager->currentModel.Get());
}

}  // namespace
