/*
 * Checks loaded content for links between files that the game relies on, and throws at the first
 * that does not hold. CheckGameContent goes from the scenes to the languages and then to each
 * station map among the data assets. The scene check also walks the main scene for manager lists,
 * and the map check follows each station to its sky template and the constellation spawners inside
 * it. The walks recurse through child nodes, so depth in the tree does not matter. Problems go
 * through Fail, which puts the location in front of the message.
 */
#include "game/flow/GameContent.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentType.h"
#include "engine/core/ContentError.h"
#include "engine/scene/Template.h"
#include "game/flow/GameStateStart.h"
#include "game/sky/SkyCommands.h"
#include "game/sky/StationMap.h"

namespace game {
namespace {

// Never returns, so code after a failed check may rely on what was checked, such as a pointer not
// being null.
[[noreturn]] void Fail(const std::string& aLocation, const std::string& aProblem) {
    throw eng::ContentError(aLocation + ": " + aProblem);
}

// Looks at the node itself, then depth first through its children, stopping at the first match; a
// node without children ends the search with false.
bool CarriesComponent(const eng::TemplateNode& aNode, std::string_view aType) {
    if (aNode.FindComponent(aType)) return true;
    return std::any_of(aNode.children.begin(), aNode.children.end(),
                       [&](const eng::TemplateNode& aChild) { return CarriesComponent(aChild, aType); });
}

// The bootstrap makes each manager from the component named like its template:
// a template without it would be passed over, and the game start without that manager.
void CheckManagers(const eng::Content& aContent, const eng::TemplateNode& aNode) {
    for (const eng::TemplateComponent& component : aNode.components) {
        // A component without a resolved type is passed over, as its name cannot be read.
        if (!component.type || component.type->name != "Managers") continue;
        const eng::Json* list = eng::FindTemplateField(component, "m_ManagerTemplates");
        if (!list || !list->is_array()) continue;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const eng::Json& path = (*list)[i];
            // An entry that is not a string, or names no known template, gives null and is not
            // reported here; only a template that was found is checked for its component.
            const eng::Template* manager = path.is_string() ? aContent.FindTemplate(path.get<std::string>()) : nullptr;
            if (manager && !manager->Root().FindComponent(manager->Name()))
                Fail(component.location + "/m_ManagerTemplates/" + std::to_string(i),
                     manager->Path() + " has no " + manager->Name() + " component at its root");
        }
    }
    for (const eng::TemplateNode& child : aNode.children) CheckManagers(aContent, child);
}

void CheckScenes(const eng::Content& aContent) {
    const struct {
        const char* name;
        const char* role;
    } scenes[] = {
        {GameStateStart::START_SCENE, "the game starts from it"},
        {GameStateStart::MAIN_SCENE, "it holds the managers and the screens"},
        {SKY_SCENE, "it holds every station's sky"},
    };
    // All three scenes are looked up before any is opened, since the code below uses the results
    // of FindScene without testing them for null.
    for (const auto& scene : scenes)
        if (!aContent.FindScene(scene.name))
            Fail((aContent.Root() / "scenes" / (std::string(scene.name) + ".json")).string(),
                 std::string("missing; ") + scene.role);
    for (const eng::TemplateNode& root : aContent.FindScene(GameStateStart::MAIN_SCENE)->Roots())
        CheckManagers(aContent, root);
    const eng::SceneTemplate& start = *aContent.FindScene(GameStateStart::START_SCENE);
    const auto& roots = start.Roots();
    // The component may sit at any depth below a root. A scene with no roots fails too, because
    // none_of is true for an empty list.
    if (std::none_of(roots.begin(), roots.end(), [](const eng::TemplateNode& aNode) { return CarriesComponent(aNode, "Game"); }))
        Fail((aContent.Root() / "scenes" / (std::string(GameStateStart::START_SCENE) + ".json")).string(),
             "no object carries the Game component the game starts from");
}

// Every constellation a sky places must be a constellation: an empty template
// there leaves a slot the player can never find.
void CheckSpawners(const eng::Content& aContent, const eng::TemplateNode& aNode) {
    for (const eng::TemplateComponent& component : aNode.components) {
        if (!component.type || component.type->name != "ConstellationSpawner") continue;
        const eng::Json* field = eng::FindTemplateField(component, "constellationTemplate");
        if (!field || !field->is_string()) continue;  // the field's own check says what is wrong
        const eng::Template* figure = aContent.FindTemplate(field->get<std::string>());
        // Only the template's root counts: a Constellation on a child node does not pass.
        if (figure && !figure->Root().FindComponent("Constellation"))
            Fail(component.location + "/constellationTemplate",
                 figure->Path() + " has no Constellation component at its root");
    }
    for (const eng::TemplateNode& child : aNode.children) CheckSpawners(aContent, child);
}

// Each key must lead to its own station's sky: a value list shifted by one
// would open station 4's sky for station 3's code.
void CheckStationMap(const eng::Content& aContent, const StationMap& aMap, const std::string& aSource) {
    for (std::size_t i = 0; i < aMap.Keys().size(); ++i) {
        const EStation key = aMap.Keys()[i];
        const SkyStationData* data = aMap.Values()[i];
        // Keys and values are paired by index, and the index counts from 0, so a problem with the
        // third station is reported at /m_SerializedU/2.
        const std::string place = aSource + ":/m_SerializedU/" + std::to_string(i);
        // Comes first because the checks below read through data.
        if (!data) Fail(place, "no sky data for " + std::string(ToString(key)));
        if (data->station != key)
            Fail(place, data->AssetPath() + " is the sky of " + std::string(ToString(data->station)) + ", not of " +
                            std::string(ToString(key)));
        const eng::Template* sky = data->SkyStationTemplate();
        if (!sky) Fail(place, data->AssetPath() + " names no skyStationTemplate");
        // Tested on the root alone, while the spawners checked next may be anywhere in the sky's
        // tree.
        if (!sky->Root().FindComponent("SkyStation"))
            Fail(place, data->AssetPath() + ": its skyStationTemplate " + sky->Path() +
                            " has no SkyStation component at its root");
        CheckSpawners(aContent, sky->Root());
    }
}

}  // namespace

// The order decides which problem is reported when there are several: scenes first, then the
// fallback language, then the maps.
void CheckGameContent(const eng::Content& aContent) {
    CheckScenes(aContent);
    const auto languages = aContent.GetLocalization().Languages();
    if (std::find(languages.begin(), languages.end(), "en") == languages.end())
        Fail((aContent.Root() / "loc" / "en.json").string(), "missing; it is the fallback language every text falls back to");
    // The cast picks the station maps out of all data assets and gives null for the other kinds,
    // which are skipped. Each map found is checked, and content without one passes this step.
    for (const eng::DataAsset* asset : aContent.DataAssets())
        if (const auto* map = dynamic_cast<const StationMap*>(asset))
            CheckStationMap(aContent, *map, (aContent.Root() / (map->AssetPath() + ".json")).string());
}

}  // namespace game
