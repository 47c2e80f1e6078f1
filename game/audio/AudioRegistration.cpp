/*
 * Registers the audio components and data assets with the component registry, and gives the script
 * runner its commands for sounds, the mixer, the listener and audio events. A command first turns
 * its text arguments into numbers where it needs them, then finds its target, and ends in a
 * ScriptStep that is either done or failed with a reason. The sound commands share WithSound,
 * which looks up the manager at the moment the command runs, so they can be registered before a
 * sound manager exists.
 */
#include "game/audio/AudioRegistration.h"

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/audio/AudioEvents.h"
#include "game/audio/SOAudioBank.h"
#include "game/audio/SOLayeredAudioGroup.h"
#include "game/audio/SoundDiffuser.h"
#include "game/audio/SoundManager.h"

namespace game {
namespace {

// Accepts the text only if stof consumes it to the end and the result is finite: "1.5" passes,
// while "1.5s" stops after 3 of 4 characters and fails, as does "inf". Empty or out-of-range text
// makes stof throw, which becomes false. After a false result aOut may already have been
// overwritten, so callers must not use it.
bool ReadNumber(const std::string& aText, float& aOut) {
    try {
        std::size_t used = 0;
        aOut = std::stof(aText, &used);
        return used == aText.size() && std::isfinite(aOut);
    } catch (const std::exception&) {
        return false;
    }
}

// Runs aAction with the sound manager and a known sound, or fails saying which is missing.
template <class Action>
eng::ScriptStep WithSound(const std::string& aName, Action aAction) {
    if (!SoundManager::IsInstantiated()) return eng::ScriptStep::Fail("the sound manager is not there yet");
    SoundManager& sounds = *SoundManager::Instance();
    // The manager's own methods quietly do nothing for an unknown name, so this check is what
    // makes a misspelled name fail the script.
    if (!sounds.FindSound(aName)) return eng::ScriptStep::Fail("there is no sound named " + aName);
    // The action runs before WithSound returns, which is why the commands below can let it capture
    // their arguments by reference.
    return aAction(sounds);
}

}  // namespace

void RegisterAudioTypes() {
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<SoundManager>();
    registry.Register<SoundDiffuser>();
    registry.RegisterDataAsset<SOAudioBank>();
    registry.RegisterDataAsset<SOLayeredAudioGroup>();
}

void RegisterAudioScriptCommands(eng::ScriptRunner& aRunner, eng::World& aWorld) {
    using eng::ScriptCommand;
    using eng::ScriptStep;
    aRunner.AddCommand("sound play", 1, 1, "sound play NAME", [](const ScriptCommand& c) {
        return WithSound(c.args[0], [&](SoundManager& s) {
            s.Play(c.args[0]);
            return ScriptStep::Done();
        });
    });
    aRunner.AddCommand("sound stop", 1, 1, "sound stop NAME", [](const ScriptCommand& c) {
        return WithSound(c.args[0], [&](SoundManager& s) {
            s.Stop(c.args[0]);
            return ScriptStep::Done();
        });
    });
    aRunner.AddCommand("sound volume", 2, 3, "sound volume NAME VOLUME [SECONDS]", [](const ScriptCommand& c) {
        // Without a third argument seconds stays 0, which sets the volume at once instead of
        // fading.
        float volume = 0, seconds = 0;
        if (!ReadNumber(c.args[1], volume) || (c.args.size() > 2 && !ReadNumber(c.args[2], seconds)))
            return ScriptStep::Fail("expected a volume and a fade time in seconds");
        return WithSound(c.args[0], [&](SoundManager& s) {
            // The false leaves the sound's stored volume alone, so the next play starts at its
            // usual level. The manager limits the value to 0 to 1.
            s.SetVolume(c.args[0], volume, false, seconds);
            return ScriptStep::Done();
        });
    });
    aRunner.AddCommand("sound pitch", 2, 2, "sound pitch NAME PITCH", [](const ScriptCommand& c) {
        float pitch = 1;
        if (!ReadNumber(c.args[1], pitch) || pitch <= 0) return ScriptStep::Fail("expected a pitch above 0");
        return WithSound(c.args[0], [&](SoundManager& s) {
            s.SetPitch(c.args[0], pitch);
            return ScriptStep::Done();
        });
    });
    aRunner.AddCommand("expect sound", 1, 1, "expect sound NAME", [](const ScriptCommand& c) {
        return WithSound(c.args[0], [&](SoundManager& s) {
            return s.IsPlaying(c.args[0]) ? ScriptStep::Done() : ScriptStep::Fail(c.args[0] + " is not playing");
        });
    });
    aRunner.AddCommand("mixer volume", 2, 2, "mixer volume Master|Sfx|Music|VoiceOver|Stinger VOLUME",
                       [](const ScriptCommand& c) {
                           float volume = 0;
                           if (!ReadNumber(c.args[1], volume)) return ScriptStep::Fail("expected a volume");
                           if (!SoundManager::IsInstantiated())
                               return ScriptStep::Fail("the sound manager is not there yet");
                           SoundManager& s = *SoundManager::Instance();
                           // Master has its own mixer call because it is not one of the EAudioType
                           // values searched below.
                           if (c.args[0] == "Master") {
                               s.SetMasterVolume(volume);
                               return ScriptStep::Done();
                           }
                           for (int i = 0; i < AUDIO_TYPE_COUNT; ++i) {
                               // The match is exact, including case: "Music" is found at index 1,
                               // which is also its EAudioType value.
                               if (AudioTypeName(i) != c.args[0]) continue;
                               s.SetMixerVolume(static_cast<EAudioType>(i), volume);
                               return ScriptStep::Done();
                           }
                           return ScriptStep::Fail("expected Master, Sfx, Music, VoiceOver or Stinger");
                       });
    aRunner.AddCommand("mixer snapshot", 1, 2, "mixer snapshot NAME [SECONDS]", [](const ScriptCommand& c) {
        // A negative delay makes ApplySnapshot use the delay stored with the snapshot, so leaving
        // out the seconds picks the authored transition time.
        float delay = -1;
        if (c.args.size() > 1 && !ReadNumber(c.args[1], delay)) return ScriptStep::Fail("expected seconds");
        if (!SoundManager::IsInstantiated()) return ScriptStep::Fail("the sound manager is not there yet");
        SoundManager& s = *SoundManager::Instance();
        if (!s.Snapshots().count(c.args[0])) return ScriptStep::Fail("there is no snapshot named " + c.args[0]);
        s.ApplySnapshot(c.args[0], delay);
        return ScriptStep::Done();
    });
    // The world is captured by reference, here and in the audio event command, so it must outlive
    // the commands held by the runner.
    aRunner.AddCommand("expect listener", 1, 1, "expect listener OBJECT/PATH", [&aWorld](const ScriptCommand& c) {
        const eng::AudioEngine* engine = aWorld.TryGet<eng::AudioEngine>();
        const eng::AudioListener* listener = engine ? engine->ActiveListener() : nullptr;
        // Without an engine or an active listener the path reads "nowhere", so "expect listener
        // nowhere" passes in that state.
        const std::string at = listener ? listener->GetObject().GetPath() : std::string("nowhere");
        return at == c.args[0] ? ScriptStep::Done() : ScriptStep::Fail("the active audio listener is on " + at);
    });
    aRunner.AddCommand("audio event", 1, 1, "audio event NAME", [&aWorld](const ScriptCommand& c) {
        // The event goes to the sound manager's object when there is one; otherwise the first root
        // object of the world stands in, and an empty world fails the step.
        eng::SceneObject* on = SoundManager::IsInstantiated() ? &SoundManager::Instance()->GetObject() : nullptr;
        if (!on) {
            auto roots = aWorld.RootObjects();
            if (roots.empty()) return ScriptStep::Fail("there is no object to post the event on");
            on = roots.front();
        }
        PostAudioEvent(*on, c.args[0]);
        return ScriptStep::Done();
    });
}

}  // namespace game
