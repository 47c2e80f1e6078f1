#pragma once
// The audio system of a world: the clips (synthesised from content/audio/
// sounds.json on first use), the mixer with its groups, parameters and
// snapshots (content/audio/mixer.json), the playing sources and the listener,
// and the output device. Each frame, after the late updates, it turns every
// source's volume, group, position and pitch into voice gains for the audio
// thread and lets the device run. A device that cannot open or goes away is
// replaced by a silent one, with one log line.
#include <array>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/world/System.h"

namespace eng {

class AudioListener;
class AudioSource;
class ClipSynthesis;
class World;

class AudioEngine : public System {
public:
    // Distance at which a positioned sound starts to fall off (1 / distance), and beyond which it stays level.
    static constexpr float MIN_DISTANCE = 1.0f;
    static constexpr float MAX_DISTANCE = 500.0f;

    AudioEngine(World& aWorld, std::unique_ptr<AudioOutput> aOutput);
    ~AudioEngine() override;
    // Adds the audio system to aWorld, running after the late updates.
    static AudioEngine& Install(World& aWorld, std::unique_ptr<AudioOutput> aOutput);

    void OnFrame(FramePhase aPhase) override;
    void OnQuit() override;
    void OnApplicationPause(bool aPaused) override;

    AudioMixer& GetMixer() { return mMixer; }
    [[nodiscard]] const AudioOutput& GetOutput() const { return *mOutput; }
    VoiceMixer& GetVoices() { return *mVoices; }

    // A clip by name: made from its description on first use; none (with one
    // error line per name) when unknown or impossible.
    AudioClipPtr GetClip(std::string_view aName);
    // Starts making a clip without waiting for it: on a worker thread after
    // MakeClipsOnWorker, a piece each frame when SetClipWorkPerFrame has set a
    // share of the frame, else at once. GetClip waits for a clip in the making.
    void PrepareClip(std::string_view aName);
    // Whether GetClip would answer without making anything (made, impossible or unknown).
    [[nodiscard]] bool IsClipReady(std::string_view aName) const;
    // The time each frame may spend on prepared clips, in seconds; 0 (the default) makes them when asked.
    void SetClipWorkPerFrame(double aSeconds) { mClipWorkPerFrame = aSeconds; }
    // The seconds the last frame spent making prepared clips (its share of the frame, on this thread).
    [[nodiscard]] double LastClipWork() const { return mLastClipWork; }
    // Prepared clips are made on a worker thread, one thread a clip, the same
    // samples as made at once. With aWaitWhenAsked (virtual time, where a run
    // must repeat exactly), IsClipReady waits for the worker: a clip is ready on
    // the frame it would be if made at once.
    void MakeClipsOnWorker(bool aWaitWhenAsked) {
        mClipWorker = true;
        mWaitForWorker = aWaitWhenAsked;
    }
    // Prepared clips are made at once again (or a share each frame), not on a worker.
    void MakeClipsAtOnce() { mClipWorker = false; }
    [[nodiscard]] bool HasClip(std::string_view aName) const;
    // Clip names with a description, in name order.
    [[nodiscard]] std::vector<std::string> ClipNames() const;
    // Adds or replaces a clip made by code.
    void AddClip(AudioClipPtr aClip);
    // Replaces the descriptions (content/audio/sounds.json's text); false with the problem.
    bool LoadClipDescriptions(std::string_view aJson, std::string& aError);

    [[nodiscard]] AudioListener* ActiveListener() const;
    [[nodiscard]] std::size_t PlayingVoices() const;

private:
    friend class AudioSource;
    friend class AudioListener;
    void StartVoice(AudioSource& aSource);
    void StopVoice(AudioSource& aSource);
    void Forget(AudioSource& aSource);
    void ListenerEnabled(AudioListener& aListener, bool aEnabled);
    void Send(const VoiceCommand& aCommand);
    void UpdateVoices();
    void CollectFinished();
    void ReplaceLostOutput();
    // Keeps a finished synthesis's clip.
    AudioClipPtr KeepMade(const std::string& aName, ClipSynthesis& aSynthesis);
    // One error line for a clip that cannot be made; it stays silent from then on.
    void NoteImpossible(const std::string& aName, const std::string& aError);

    struct Slot {
        AudioSource* source = nullptr;  // none once stopped or finished
        AudioClipPtr clip;              // held until the audio thread lets go of it
        std::uint32_t generation = 0;
        bool started = false;           // the start has been sent to the audio thread
    };

    World& mWorld;
    std::unique_ptr<VoiceMixer> mVoices;
    std::unique_ptr<AudioOutput> mOutput;
    AudioMixer mMixer;
    std::map<std::string, std::string, std::less<>> mDescriptions;  // clip name -> JSON
    std::map<std::string, AudioClipPtr, std::less<>> mClips;
    std::map<std::string, std::unique_ptr<ClipSynthesis>, std::less<>> mMaking;  // prepared, not yet made
    // Prepared on a worker thread: its synthesis is the worker's until done is ready.
    struct ClipOnWorker {
        std::shared_ptr<ClipSynthesis> synthesis;
        std::future<void> done;
    };
    std::map<std::string, ClipOnWorker, std::less<>> mOnWorker;
    double mClipWorkPerFrame = 0.0;
    double mLastClipWork = 0.0;
    bool mClipWorker = false;
    bool mWaitForWorker = false;
    std::vector<AudioClipPtr> mRetired;  // replaced clips that a voice may still read
    std::vector<std::string> mBadClips;  // reported once
    std::array<Slot, VoiceMixer::MAX_VOICES> mSlots{};
    std::vector<VoiceCommand> mOverflow;  // commands waiting for room in the queue
    std::vector<AudioListener*> mListeners;  // enabled, in order of enabling
    std::vector<std::string> mUnknownGroups;  // warned once
    bool mWarnedNoVoice = false;
    bool mClosed = false;
};

}  // namespace eng
