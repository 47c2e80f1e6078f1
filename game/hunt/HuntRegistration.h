#pragma once
// Registers the hunt screens, the popups around them and their parts by name.

namespace game {

void RegisterHuntTypes();

}  // namespace game
