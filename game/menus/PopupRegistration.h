#pragma once
// Registers the title's loading screen, the tutorial, the small popups and their parts by name.

namespace game {

void RegisterPopupTypes();

}  // namespace game
