#pragma once
namespace game {
// Makes the game's component and data-asset types known to the engine's registry.
void RegisterGameTypes();
}
