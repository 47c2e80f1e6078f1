#pragma once
// The dice of the sounds' variety (a sound picked among several, a pitch
// varied): a world's own, from the system's entropy where time is the wall's,
// from a fixed seed where it is virtual, so a headless run (a test, a demo, a
// recorded WAV) plays the same samples every time.
#include <optional>
#include <random>

namespace eng {
class World;
}

namespace game {

class SoundVariety {
public:
    static constexpr std::uint32_t VIRTUAL_TIME_SEED = 20261220;

    // The world's generator, seeded on first use.
    static std::mt19937& Of(eng::World& aWorld);

private:
    std::optional<std::mt19937> mGenerator;
};

}  // namespace game
