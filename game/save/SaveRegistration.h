#pragma once
// Registers the save manager by name.

namespace game {

void RegisterSaveTypes();

}  // namespace game
