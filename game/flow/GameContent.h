#pragma once
// What the game needs of a content folder beyond well-formed files: its three
// scenes, the Game component to start from, the fallback language, and each
// station's sky under its own station. Checked once everything has loaded, so
// that unusable content stops the start with a content error naming the file
// and place, never a game that starts broken or silent.
#include "engine/scene/Content.h"

namespace game {

// Throws eng::ContentError for the first problem found.
void CheckGameContent(const eng::Content& aContent);

}  // namespace game
