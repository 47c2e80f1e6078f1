#pragma once
// Named audio events: screens and components post an event name on their
// object; content/audio/events.json says what each name does (play a sound of
// the banks, play one of several at random, or stop a sound). Every post is
// traced; a name without a mapping warns once per run.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class SceneObject;
class World;
}  // namespace eng

namespace game {

// The event names the game posts.
namespace audio_event {
inline constexpr const char* FINDING_CONSTELLATION = "Play_sfx_map_gen_findingConstellation";
inline constexpr const char* COLLECTION_MENU_BUTTON = "Play_sfx_collectionMenu_01_btn";
inline constexpr const char* NOTIFICATION_POPUP = "Play_sfx_collectionMenu_03_notificationPopUp";
inline constexpr const char* NOTIFICATION_POPUP_OUT = "Play_sfx_collectionMenu_03_notificationPopUp_OUT";
inline constexpr const char* MENU_TRANSITION_IN = "Play_sfx_constellationScreen_gen_transitionIN";
inline constexpr const char* MENU_TRANSITION_OUT = "Play_sfx_constellationScreen_gen_transitionOUT";
inline constexpr const char* QR_COUNTDOWN = "Play_sfx_qrCodeScreen_04_countdown";

inline constexpr std::array<const char*, 7> ALL = {FINDING_CONSTELLATION, COLLECTION_MENU_BUTTON, NOTIFICATION_POPUP,
                                                   NOTIFICATION_POPUP_OUT, MENU_TRANSITION_IN, MENU_TRANSITION_OUT,
                                                   QR_COUNTDOWN};
}  // namespace audio_event

struct AudioEventAction {
    enum class Kind { Play, Random, Stop };
    Kind kind = Kind::Play;
    std::vector<std::string> sounds;  // one for Play and Stop
};

class AudioEventTable {
public:
    // From content/audio/events.json; none with the problem in aError.
    static std::optional<AudioEventTable> FromJson(std::string_view aJson, std::string& aError);
    [[nodiscard]] const AudioEventAction* Find(std::string_view aEvent) const;
    [[nodiscard]] const std::map<std::string, AudioEventAction, std::less<>>& Actions() const { return mActions; }

private:
    std::map<std::string, AudioEventAction, std::less<>> mActions;
};

// Posts aEvent on aObject: traced as {"kind": "audio", "event", "object"},
// then carried out through the sound manager.
void PostAudioEvent(eng::SceneObject& aObject, std::string_view aEvent);

}  // namespace game
