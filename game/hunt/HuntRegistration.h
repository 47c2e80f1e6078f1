#pragma once
// Registers the hunt screens and their parts by name.

namespace game {

void RegisterHuntTypes();

}  // namespace game
