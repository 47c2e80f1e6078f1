#pragma once
// Registers the game, its managers' bootstrap and the viewer by name.

namespace game {

void RegisterFlowTypes();

}  // namespace game
