#pragma once
// The player's comfort settings, one copy a world (GetWorld().Local<ComfortSettings>()):
// the sound and music volumes, the buzz of a find, reduced motion (no parallax
// of the sky, no bursts), larger text. The defaults are the game as it always played.
// Comfort(aWorld) reads them from the data folder on first use; the volumes
// reach the mixer through ApplyComfortVolumes (game/audio/SoundManager.h).
#include <string>

namespace eng {
class World;
}

namespace game {

struct ComfortSettings {
    static constexpr const char* FILE_NAME = "settings.json";
    static constexpr float LARGER_TEXT_SCALE = 1.15f;

    int soundVolume = 100;  // percent, 0 to 100: the mixer's Sfx group
    int musicVolume = 100;  // percent, 0 to 100: the mixer's Music group
    bool vibrateOnFind = true;
    bool reducedMotion = false;
    bool largerText = false;  // labels drawn LARGER_TEXT_SCALE times larger
    bool loaded = false;  // read from the data folder (or found missing) once this run

    bool operator==(const ComfortSettings&) const = default;
};

// The world's settings, read from its data folder the first time.
ComfortSettings& Comfort(eng::World& aWorld);
// Puts the text scale of the settings into the world's UI.
void ApplyComfortText(eng::World& aWorld);

// The settings of a file's text: fields missing, of the wrong type or out of
// range keep their defaults; a text that is no JSON object gives the defaults.
ComfortSettings ParseComfortSettings(const std::string& aText);
std::string ComfortSettingsText(const ComfortSettings& aSettings);

// Writes the world's settings to its data folder at once (a whole new file or
// the old one kept); false with the reason in aError on a failure.
bool SaveComfort(eng::World& aWorld, std::string& aError);

}  // namespace game
