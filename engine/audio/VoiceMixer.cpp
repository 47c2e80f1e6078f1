#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

VoiceMixer::VoiceMixer() : mCommands(4096), mFinished(MAX_VOICES * 4) {}

void VoiceMixer::Apply(const VoiceCommand& aCommand) {
    if (aCommand.voice >= MAX_VOICES) return;
    Voice& v = mVoices[aCommand.voice];
    switch (aCommand.kind) {
        case VoiceCommand::Kind::Start:
            v = Voice{};
            v.clip = aCommand.clip;
            v.generation = aCommand.generation;
            v.loop = aCommand.loop;
            v.paused = aCommand.paused;
            v.pitch = aCommand.pitch;
            v.gainLeft = v.targetLeft = aCommand.gainLeft;
            v.gainRight = v.targetRight = aCommand.gainRight;
            break;
        case VoiceCommand::Kind::Update:
            if (v.generation != aCommand.generation || !v.clip || v.stopFade >= 0) return;
            v.loop = aCommand.loop;
            v.paused = aCommand.paused;
            v.pitch = aCommand.pitch;
            v.targetLeft = aCommand.gainLeft;
            v.targetRight = aCommand.gainRight;
            break;
        case VoiceCommand::Kind::Stop:
            if (v.generation != aCommand.generation || !v.clip) return;
            if (v.paused) {
                v.clip = nullptr;
                mFinished.Push({aCommand.voice, v.generation, true});
            } else {
                v.stopFade = STOP_FADE_FRAMES;
            }
            break;
    }
}

bool VoiceMixer::MixVoice(Voice& aVoice, float* aOut, std::size_t aFrames) {
    const AudioClip& clip = *aVoice.clip;
    const float* data = clip.Data();
    const std::size_t length = clip.Frames();
    if (length == 0) return false;
    const double end = static_cast<double>(length);
    const bool stereo = clip.Channels() == 2;

    // Gains move linearly to their targets over the block, so volume changes never step.
    const float invFrames = 1.0f / static_cast<float>(aFrames);
    float gl = aVoice.gainLeft, gr = aVoice.gainRight;
    float dl = (aVoice.targetLeft - gl) * invFrames, dr = (aVoice.targetRight - gr) * invFrames;
    double pos = aVoice.position;
    const double step = aVoice.pitch;
    for (std::size_t i = 0; i < aFrames; ++i) {
        if (pos >= end) {
            if (!aVoice.loop) return false;
            pos = std::fmod(pos, end);
        }
        const std::size_t i0 = static_cast<std::size_t>(pos);
        std::size_t i1 = i0 + 1;
        const float frac = static_cast<float>(pos - static_cast<double>(i0));
        float fade = 1.0f;
        if (aVoice.stopFade >= 0) {
            if (aVoice.stopFade == 0) return false;
            fade = static_cast<float>(aVoice.stopFade) / STOP_FADE_FRAMES;
            --aVoice.stopFade;
        }
        float left, right;
        if (stereo) {
            const float l0 = data[2 * i0], r0 = data[2 * i0 + 1];
            float l1 = 0.0f, r1 = 0.0f;
            if (i1 >= length) i1 = aVoice.loop ? 0 : length;
            if (i1 < length) {
                l1 = data[2 * i1];
                r1 = data[2 * i1 + 1];
            }
            left = l0 + (l1 - l0) * frac;
            right = r0 + (r1 - r0) * frac;
        } else {
            const float s0 = data[i0];
            if (i1 >= length) i1 = aVoice.loop ? 0 : length;
            const float s1 = i1 < length ? data[i1] : 0.0f;
            left = right = s0 + (s1 - s0) * frac;
        }
        aOut[2 * i] += left * gl * fade;
        aOut[2 * i + 1] += right * gr * fade;
        gl += dl;
        gr += dr;
        pos += step;
    }
    aVoice.position = pos;
    aVoice.gainLeft = aVoice.targetLeft;
    aVoice.gainRight = aVoice.targetRight;
    return true;
}

void VoiceMixer::Render(float* aOut, std::size_t aFrames) {
    VoiceCommand command;
    while (mCommands.Pop(command)) Apply(command);
    std::fill(aOut, aOut + aFrames * CHANNELS, 0.0f);
    if (aFrames == 0) return;
    for (std::size_t i = 0; i < MAX_VOICES; ++i) {
        Voice& v = mVoices[i];
        if (!v.clip || v.paused) continue;
        if (!MixVoice(v, aOut, aFrames)) {
            const bool stopped = v.stopFade >= 0;
            v.clip = nullptr;
            // The queue cannot fill: a voice is reused only after its report was read.
            mFinished.Push({static_cast<std::uint16_t>(i), v.generation, stopped});
        }
    }
    for (std::size_t i = 0; i < aFrames * CHANNELS; ++i) aOut[i] = std::clamp(aOut[i], -1.0f, 1.0f);
}

std::size_t VoiceMixer::ActiveVoices() const {
    return static_cast<std::size_t>(
        std::count_if(mVoices.begin(), mVoices.end(), [](const Voice& v) { return v.clip != nullptr; }));
}

}  // namespace eng
