#pragma once
// Registers the hunt screens, the scanner that leads to them and their parts by name.

namespace game {

void RegisterHuntTypes();

}  // namespace game
