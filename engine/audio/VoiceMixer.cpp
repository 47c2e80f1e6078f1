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
            v.targetLeft = aCommand.gainLeft;
            v.targetRight = aCommand.gainRight;
            // A one-shot clip begins at silence and starts at its level; a loop
            // may begin anywhere in its wave, so it rises over its first block
            // instead of clicking.
            v.gainLeft = v.loop ? 0.0f : v.targetLeft;
            v.gainRight = v.loop ? 0.0f : v.targetRight;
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

namespace {

// Mixes up to aFrames frames of a clip from aPos on, stepping aStep clip frames
// each, with linear interpolation; returns the frames written (fewer when a
// one-shot clip ends).
template <bool Stereo>
std::size_t MixRun(const AudioClip& aClip, bool aLoop, double& aPos, double aStep, float* aOut, std::size_t aFrames,
                   float& aGainLeft, float& aGainRight, float aStepLeft, float aStepRight, float& aFade, float aFadeStep) {
    const std::int16_t* data = aClip.Data();
    constexpr float UNIT = 1.0f / AudioClip::INT16_SCALE;
    const std::size_t length = aClip.Frames();
    const double end = static_cast<double>(length);
    double pos = aPos;
    float gl = aGainLeft, gr = aGainRight, fade = aFade;
    std::size_t i = 0;
    for (; i < aFrames; ++i) {
        if (pos >= end) {
            if (!aLoop) break;
            pos = std::fmod(pos, end);
        }
        const std::size_t i0 = static_cast<std::size_t>(pos);
        std::size_t i1 = i0 + 1;
        if (i1 >= length) i1 = aLoop ? 0 : i0;  // a one-shot holds its last sample for the last fraction
        const float frac = static_cast<float>(pos - static_cast<double>(i0));
        float left, right;
        if constexpr (Stereo) {
            const float l0 = data[2 * i0] * UNIT, r0 = data[2 * i0 + 1] * UNIT;
            left = l0 + (data[2 * i1] * UNIT - l0) * frac;
            right = r0 + (data[2 * i1 + 1] * UNIT - r0) * frac;
        } else {
            const float s0 = data[i0] * UNIT;
            left = right = s0 + (data[i1] * UNIT - s0) * frac;
        }
        aOut[2 * i] += left * gl * fade;
        aOut[2 * i + 1] += right * gr * fade;
        gl += aStepLeft;
        gr += aStepRight;
        fade -= aFadeStep;
        pos += aStep;
    }
    aPos = pos;
    aGainLeft = gl;
    aGainRight = gr;
    aFade = fade;
    return i;
}

}  // namespace

bool VoiceMixer::MixVoice(Voice& aVoice, float* aOut, std::size_t aFrames) {
    const AudioClip& clip = *aVoice.clip;
    if (clip.Frames() == 0) return false;
    // Gains move linearly to their targets over the block, so volume changes never step.
    const float invFrames = 1.0f / static_cast<float>(aFrames);
    float gl = aVoice.gainLeft, gr = aVoice.gainRight;
    const float dl = (aVoice.targetLeft - gl) * invFrames, dr = (aVoice.targetRight - gr) * invFrames;
    // A stopping voice fades to silence over what is left of its stop fade.
    std::size_t frames = aFrames;
    float fade = 1.0f, fadeStep = 0.0f;
    const bool stopping = aVoice.stopFade >= 0;
    if (stopping) {
        // With 240 fade frames left, a 100-frame block fades from 1 to 140/240 and the next block
        // goes on from there; a 512-frame block mixes just its first 240 frames.
        frames = std::min(aFrames, static_cast<std::size_t>(aVoice.stopFade));
        fade = static_cast<float>(aVoice.stopFade) / STOP_FADE_FRAMES;
        fadeStep = 1.0f / STOP_FADE_FRAMES;
    }
    const std::size_t mixed =
        clip.Channels() == 2
            ? MixRun<true>(clip, aVoice.loop, aVoice.position, aVoice.pitch, aOut, frames, gl, gr, dl, dr, fade, fadeStep)
            : MixRun<false>(clip, aVoice.loop, aVoice.position, aVoice.pitch, aOut, frames, gl, gr, dl, dr, fade, fadeStep);
    aVoice.gainLeft = aVoice.targetLeft;
    aVoice.gainRight = aVoice.targetRight;
    if (stopping) {
        aVoice.stopFade -= static_cast<int>(mixed);
        return aVoice.stopFade > 0 && mixed == frames;
    }
    // A one-shot that ends exactly with the block still counts as playing; the next block mixes 0
    // frames and ends it.
    return mixed == frames;
}

void VoiceMixer::Render(float* aOut, std::size_t aFrames) {
    VoiceCommand command;
    while (mCommands.Pop(command)) Apply(command);
    std::fill(aOut, aOut + aFrames * CHANNELS, 0.0f);
    // MixVoice divides by aFrames, so an empty block stops here, with its commands already
    // applied.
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
    // Clamping waits until the voices are summed, so opposite peaks can cancel before the limit
    // applies.
    for (std::size_t i = 0; i < aFrames * CHANNELS; ++i) aOut[i] = std::clamp(aOut[i], -1.0f, 1.0f);
}

// Counts the voices that hold a clip, paused and fading ones included.
std::size_t VoiceMixer::ActiveVoices() const {
    return static_cast<std::size_t>(
        std::count_if(mVoices.begin(), mVoices.end(), [](const Voice& v) { return v.clip != nullptr; }));
}

}  // namespace eng
