#pragma once
// The sound types of the sound manager; a type's value is the index of the
// diffuser that plays it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/FieldsFwd.h"

namespace game {

enum class EAudioType { Sfx = 0, Music = 1, VoiceOver = 2, Stinger = 3 };

inline constexpr int AUDIO_TYPE_COUNT = 4;

// "Sfx", "Music", "VoiceOver", "Stinger"; for a value beyond them, the number as text.
inline std::string AudioTypeName(int aValue) {
    static constexpr const char* NAMES[] = {"Sfx", "Music", "VoiceOver", "Stinger"};
    return aValue >= 0 && aValue < AUDIO_TYPE_COUNT ? NAMES[aValue] : std::to_string(aValue);
}

}  // namespace game

template <>
struct eng::EnumNames<game::EAudioType> {
    static const std::vector<std::string_view>& Get() {
        static const std::vector<std::string_view> names{"Sfx", "Music", "VoiceOver", "Stinger"};
        return names;
    }
};
