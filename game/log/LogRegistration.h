#pragma once

namespace game {
// Makes the toolkit loggers' component and data-asset types known to the registry.
void RegisterLogTypes();
}  // namespace game
