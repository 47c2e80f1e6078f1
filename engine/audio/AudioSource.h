#pragma once
// A component that plays one clip at a time: loop, volume, pitch (by
// resampling), pause, an output group of the mixer and a spatial blend between
// flat (0) and positioned at its object against the active listener (1).
// While paused it still counts as playing; it stops playing when a one-shot
// clip reaches its end or when stopped.
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/scene/FieldsFwd.h"

namespace eng {

class AudioEngine;

class AudioSource : public Component {
public:
    // Authored.
    bool m_Loop = false;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    float m_SpatialBlend = 0.0f;
    std::string m_OutputGroup;  // a mixer group's name; empty: the master

    static void Describe(Fields<AudioSource>& f);

    void SetClip(AudioClipPtr aClip) { mClip = std::move(aClip); }
    [[nodiscard]] const AudioClipPtr& GetClip() const { return mClip; }
    void SetLoop(bool aLoop) { m_Loop = aLoop; }
    [[nodiscard]] bool GetLoop() const { return m_Loop; }
    // Clamped to [0, 1].
    void SetVolume(float aVolume);
    [[nodiscard]] float GetVolume() const { return m_Volume; }
    // Clamped to [1/16, 16]: the playback rate, 2 an octave up.
    void SetPitch(float aPitch);
    [[nodiscard]] float GetPitch() const { return m_Pitch; }
    void SetOutputGroup(std::string aGroup) { m_OutputGroup = std::move(aGroup); }
    [[nodiscard]] const std::string& GetOutputGroup() const { return m_OutputGroup; }
    void SetSpatialBlend(float aBlend);
    [[nodiscard]] float GetSpatialBlend() const { return m_SpatialBlend; }

    // Starts the clip from its beginning (restarting it when playing).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    [[nodiscard]] bool IsPlaying() const { return mPlaying; }
    [[nodiscard]] bool IsPaused() const { return mPlaying && mPaused; }

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioEngine;
    AudioEngine* Engine() const;

    AudioClipPtr mClip;
    bool mPlaying = false;
    bool mPaused = false;
    int mVoice = -1;
    std::uint32_t mGeneration = 0;
    // What was last sent to the voice, so unchanged voices send nothing.
    float mSentLeft = -1.0f, mSentRight = -1.0f, mSentPitch = -1.0f;
    bool mSentPaused = false, mSentLoop = false;
};

}  // namespace eng
