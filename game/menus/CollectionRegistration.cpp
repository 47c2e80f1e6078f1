/*
 * Adds the collection menu's component types, along with the snowflake code screen's and the
 * timeout popup's, to the shared component registry. No names are given here, unlike in
 * RegisterLogTypes, so how each type is identified is left to the registry.
 */
#include "game/menus/CollectionRegistration.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/camera/QREncodeTest.h"
#include "game/menus/AnimatedContent.h"
#include "game/menus/Collectable.h"
#include "game/menus/CollectionButton.h"
#include "game/menus/Flake.h"
#include "game/menus/GenerateQRCodeScreen.h"
#include "game/menus/PopulateMenu.h"
#include "game/menus/TimeoutPopUp.h"

namespace game {

void RegisterCollectionTypes() {
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<Collectable>();
    registry.Register<PopulateMenu>();
    registry.Register<CollectionButton>();
    registry.Register<GenerateQRCodeScreen>();
    registry.Register<Flake>();
    registry.Register<AnimatedContent>();
    registry.Register<TimeoutPopUp>();
    registry.Register<QREncodeTest>();
}

}  // namespace game
