#pragma once
// Where the buttons' and toggles' click sounds go: the component that plays
// the game's named sounds (the sound manager) implements this. Until one
// exists, clicks are silent.
#include <string>

#include "engine/world/World.h"

namespace game {

class IUiSoundPlayer {
public:
    virtual ~IUiSoundPlayer() = default;
    virtual void PlayUiSound(const std::string& aSoundId) = 0;
};

// Plays the sound when a player exists and the id is not empty.
inline void PlayUiSound(eng::World& aWorld, const std::string& aSoundId) {
    if (aSoundId.empty()) return;
    if (IUiSoundPlayer* player = aWorld.FindObjectOfType<IUiSoundPlayer>()) player->PlayUiSound(aSoundId);
}

}  // namespace game
