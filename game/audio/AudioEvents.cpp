/*
 * Turns a posted event name into a call on the sound manager. The first post in a world reads
 * audio/events.json, and FromJson checks it into a table; that table and the names already warned
 * about stay in the world's local state for later posts. A post goes from the trace to Find and,
 * when an action comes back and the sound manager exists, on to Play, PlayRandom or Stop.
 */
#include "game/audio/AudioEvents.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/world/World.h"
#include "engine/core/Log.h"
#include "engine/log/Trace.h"
#include "engine/scene/Content.h"
#include "game/audio/SoundManager.h"

namespace game {
namespace {

// The world's table, read on the first post, and the names already warned about.
struct AudioEventState {
    bool loaded = false;
    AudioEventTable table;
    std::set<std::string, std::less<>> warned;
};

}  // namespace

// One bad entry rejects the whole table, and aError then starts with its place, such as
// /events/Name/random. On success aError is left as it was.
std::optional<AudioEventTable> AudioEventTable::FromJson(std::string_view aJson, std::string& aError) {
    using nlohmann::json;
    // The false turns parse exceptions off: malformed text comes back as a discarded value, which
    // the next check catches.
    const json doc = json::parse(aJson, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("events") || !doc["events"].is_object()) {
        aError = "expected {\"events\": {\"Name\": {\"play\" | \"random\" | \"stop\": ...}}}";
        return std::nullopt;
    }
    AudioEventTable table;
    for (const auto& [name, entry] : doc["events"].items()) {
        const std::string at = "/events/" + name;
        // Exactly one key, because only the first is read below; {"play": "A", "stop": "B"} is
        // refused rather than half obeyed.
        if (!entry.is_object() || entry.size() != 1) {
            aError = at + ": expected one of {\"play\": SOUND}, {\"random\": [SOUND, ...]}, {\"stop\": SOUND}";
            return std::nullopt;
        }
        AudioEventAction action;
        const auto only = entry.begin();  // the entry's one key
        const std::string kind = only.key();
        const json& value = only.value();
        if (kind == "play" || kind == "stop") {
            action.kind = kind == "play" ? AudioEventAction::Kind::Play : AudioEventAction::Kind::Stop;
            if (!value.is_string()) {
                aError = at + "/" + kind + ": expected a sound name";
                return std::nullopt;
            }
            action.sounds.push_back(value.get<std::string>());
        } else if (kind == "random") {
            action.kind = AudioEventAction::Kind::Random;
            // Together with the single name stored for play and stop, refusing an empty list means
            // a parsed action has at least one sound.
            if (!value.is_array() || value.empty()) {
                aError = at + "/random: expected a list of sound names";
                return std::nullopt;
            }
            for (const auto& sound : value) {
                if (!sound.is_string()) {
                    aError = at + "/random: expected a list of sound names";
                    return std::nullopt;
                }
                action.sounds.push_back(sound.get<std::string>());
            }
        } else {
            aError = at + "/" + kind + ": unknown action (play, random or stop)";
            return std::nullopt;
        }
        table.mActions.emplace(name, std::move(action));
    }
    return table;
}

// The pointer leads into the table's own map, so it must not outlive the table.
const AudioEventAction* AudioEventTable::Find(std::string_view aEvent) const {
    auto it = mActions.find(aEvent);
    return it == mActions.end() ? nullptr : &it->second;
}

void PostAudioEvent(eng::SceneObject& aObject, std::string_view aEvent) {
    eng::World& world = aObject.GetWorld();
    if (eng::Trace* trace = world.GetTrace())
        trace->Write("audio", {{"event", aEvent}, {"object", aObject.GetPath()}});
    auto& state = world.Local<AudioEventState>();
    if (!state.loaded) {
        // Set before reading, so a missing or malformed file is reported once and not read again
        // at the next post.
        state.loaded = true;
        const eng::Content* content = world.GetContent();
        const auto text = content ? content->ReadText("audio/events.json") : std::nullopt;
        // This text stands when the file can't be read; FromJson overwrites it when the content is
        // at fault.
        std::string error = "there is no content/audio/events.json";
        std::optional<AudioEventTable> table;
        if (text) table = AudioEventTable::FromJson(*text, error);
        if (table) state.table = std::move(*table);
        else if (content) eng::Log::Error("Audio events: " + error);
    }
    const AudioEventAction* action = state.table.Find(aEvent);
    if (!action) {
        // emplace reports true only for a name not yet in the set, which limits the warning to the
        // first post.
        if (state.warned.emplace(aEvent).second)
            eng::Log::Warning("The audio event " + std::string(aEvent) + " has no sound in content/audio/events.json");
        return;
    }
    // Comes after the trace and the lookup, so both still happen while there is no sound manager.
    if (!SoundManager::IsInstantiated()) return;
    SoundManager& sounds = *SoundManager::Instance();
    switch (action->kind) {
        case AudioEventAction::Kind::Play: sounds.Play(action->sounds.front()); break;
        case AudioEventAction::Kind::Random: sounds.PlayRandom(action->sounds); break;
        case AudioEventAction::Kind::Stop: sounds.Stop(action->sounds.front()); break;
    }
}

}  // namespace game
