/*
 * Plays a VoiceMixer through an SDL audio device whose own thread pulls the sound. Open starts
 * SDL's audio subsystem, opens the device and unpauses it; from then on SDL calls Fill, which has
 * the mixer render straight into SDL's buffer. Close undoes this in reverse order, and a new Open
 * and the destructor both go through it.
 */
#include "engine/backend/sdl/SdlAudioOutput.h"

#include <SDL.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceMixer.h"

namespace eng {
namespace {

void SDLCALL FillCallback(void* aUser, Uint8* aStream, int aBytes) {
    static_cast<SdlAudioOutput*>(aUser)->Fill(aStream, aBytes);
}

}  // namespace

SdlAudioOutput::~SdlAudioOutput() { Close(); }

bool SdlAudioOutput::Open(VoiceMixer& aMixer, std::string& aError) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        aError = SDL_GetError();
        return false;
    }
    mSubsystemStarted = true;
    SDL_AudioSpec want{};
    want.freq = AudioClip::SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = VoiceMixer::CHANNELS;
    want.samples = BLOCK_FRAMES;
    want.callback = FillCallback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // Set before the device opens, because Fill uses the pointer unchecked on the device's thread.
    mMixer = &aMixer;
    // Rate, format and channels are ours to keep: SDL converts for the card.
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (mDevice == 0) {
        aError = SDL_GetError();
        mMixer = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mSubsystemStarted = false;
        return false;
    }
    // The card may choose another block size, and Latency must follow it: 1024 frames at 48 kHz
    // are 21.3 ms.
    mBlockFrames = got.samples;
    if (const char* driver = SDL_GetCurrentAudioDriver()) mDriver = driver;
    SDL_PauseAudioDevice(mDevice, 0);
    return true;
}

void SdlAudioOutput::Fill(std::uint8_t* aStream, int aBytes) {
    // A stereo frame is two floats, so 4096 bytes are 512 frames.
    const auto frames = static_cast<std::size_t>(aBytes) / (sizeof(float) * VoiceMixer::CHANNELS);
    mMixer->Render(reinterpret_cast<float*>(aStream), frames);
}

void SdlAudioOutput::Close() {
    if (mDevice != 0) {
        SDL_CloseAudioDevice(mDevice);  // waits for the callback to return
        mDevice = 0;
    }
    // Cleared after the device has closed, since the callback needs it until then.
    mMixer = nullptr;
    if (mSubsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mSubsystemStarted = false;
}

void SdlAudioOutput::SetPaused(bool aPaused) {
    if (mDevice != 0) SDL_PauseAudioDevice(mDevice, aPaused ? 1 : 0);
}

bool SdlAudioOutput::IsAlive() const {
    // A closed output counts as alive; false means an open device that SDL has stopped.
    return mDevice == 0 || SDL_GetAudioDeviceStatus(mDevice) != SDL_AUDIO_STOPPED;
}

double SdlAudioOutput::Latency() const { return static_cast<double>(mBlockFrames) / AudioClip::SAMPLE_RATE; }

std::string SdlAudioOutput::Name() const { return "SDL " + (mDriver.empty() ? std::string("audio") : mDriver); }

}  // namespace eng
