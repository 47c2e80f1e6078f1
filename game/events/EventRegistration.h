#pragma once
// Registers the event bus by name.

namespace game {

void RegisterEventTypes();

}  // namespace game
