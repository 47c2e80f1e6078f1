/*
 * The seed is chosen once per world, on the first call; later calls continue the same sequence of
 * draws.
 */
#include "game/audio/SoundVariety.h"

#include "engine/world/World.h"

namespace game {

std::mt19937& SoundVariety::Of(eng::World& aWorld) {
    SoundVariety& variety = aWorld.Local<SoundVariety>();
    if (!variety.mGenerator)
        variety.mGenerator.emplace(aWorld.IsVirtualTime() ? VIRTUAL_TIME_SEED : std::random_device{}());
    return *variety.mGenerator;
}

}  // namespace game
