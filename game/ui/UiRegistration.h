#pragma once
namespace game {
// The toolkit's buttons and toggles.
void RegisterUiTypes();
}  // namespace game
