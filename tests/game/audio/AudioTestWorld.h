/*
 * Sets up a small world for sound tests. Constructing it registers the game's types, installs the
 * audio engine on a silent device and loads a mixer and three tones. Banks are added next; Start
 * then builds the manager over the banks present at that moment, and Frames moves the world on.
 */
#pragma once
// A world with the audio system on the silent device, a few code-made tone
// clips and a sound manager over banks built in the test.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessAudioOutput.h"
#include "engine/world/World.h"
#include "game/GameModule.h"
#include "game/audio/SoundManager.h"

namespace audiotest {

// A sine of aSeconds at 440 Hz and half scale.
inline eng::AudioClipPtr Tone(const std::string& aName, double aSeconds) {
    // A fraction of a sample is cut off.
    std::vector<float> samples(static_cast<std::size_t>(aSeconds * eng::AudioClip::SAMPLE_RATE));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 440.0 * static_cast<double>(i) / 48000.0));
    return eng::AudioClip::FromFloat(aName, 1, std::move(samples));
}

inline game::SoundInfo Sound(const std::string& aClip, game::EAudioType aType = game::EAudioType::Sfx,
                             float aVolume = 1.0f) {
    game::SoundInfo s;
    s.m_Clip = aClip;
    s.m_Type = aType;
    s.m_Volume = aVolume;
    // Called last, once the other fields are set.
    s.RefreshName();
    return s;
}

struct AudioWorld {
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    eng::AudioEngine* engine = nullptr;
    // Each bank has its own allocation, so references from AddBank and the manager's pointers stay
    // valid as this list grows.
    std::vector<std::unique_ptr<game::SOAudioBank>> banks;
    // Null until Start has run, so Diffuser may only be called after it.
    game::SoundManager* sounds = nullptr;

    AudioWorld() {
        game::RegisterGameTypes();
        engine = &eng::AudioEngine::Install(*world, std::make_unique<eng::HeadlessAudioOutput>());
        std::string error;
        // Each group has a volume parameter of its own, and all groups sit under Master. The Hunt
        // snapshot changes only Music.
        engine->GetMixer() = *eng::AudioMixer::FromJson(R"({"groups": [{"name": "Master"}, {"name": "Sfx", "parent": "Master"},
            {"name": "Music", "parent": "Master"}, {"name": "VoiceOver", "parent": "Master"}, {"name": "Stinger", "parent": "Master"}],
            "parameters": {"MasterVolume": "Master", "SfxVolume": "Sfx", "MusicVolume": "Music",
                           "VoiceOverVolume": "VoiceOver", "StingerVolume": "Stinger"},
            "snapshots": [{"name": "Default"}, {"name": "Hunt", "volumes": {"Music": -20}}]})", error);
        // "long" lasts five seconds and the other two a fifth of a second.
        for (const char* name : {"short", "long", "other"}) engine->AddClip(Tone(name, std::string(name) == "long" ? 5.0 : 0.2));
    }

    game::SOAudioBank& AddBank(std::vector<game::SoundInfo> aSounds) {
        banks.push_back(std::make_unique<game::SOAudioBank>());
        banks.back()->m_Sounds = std::move(aSounds);
        return *banks.back();
    }

    // The manager with one diffuser a type: aSources each, growing or not, sub-layer groups on Music.
    game::SoundManager& Start(int aSources = 2, bool aGrow = false, std::vector<std::string> aSubLayers = {"Music", "Music"}) {
        eng::SceneObject* object = world->CreateObject("SoundManager");
        // Create hooks wait for the first activation, so the manager's lists can be filled before
        // it sees them.
        object->SetActive(false);
        sounds = object->AddComponent<game::SoundManager>();
        for (auto& bank : banks) sounds->m_Banks.push_back(bank.get());
        // One entry for each audio type, in the order of the enum values, which Diffuser relies on
        // when it uses the type as an index.
        for (int i = 0; i < game::AUDIO_TYPE_COUNT; ++i)
            sounds->m_SoundDiffuserList.push_back({aSources, aGrow, game::AudioTypeName(i), i == 1 ? aSubLayers : std::vector<std::string>{}});
        sounds->m_SnapshotList = {{"Default", 0.0f}, {"Hunt", 1.0f}};
        // The manager's create hook runs here, with its lists complete.
        object->SetActive(true);
        return *sounds;
    }

    // at() throws on a type without a diffuser instead of reading past the end.
    game::SoundDiffuser& Diffuser(game::EAudioType aType) { return *sounds->Diffusers().at(static_cast<std::size_t>(aType)); }

    void Frames(int aCount) {
        for (int i = 0; i < aCount; ++i) world->Frame();
    }
};

}  // namespace audiotest
