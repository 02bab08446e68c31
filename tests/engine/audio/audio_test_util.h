#pragma once
// Small pieces shared by the audio tests: test clips and measures of a mixed
// (interleaved stereo) buffer.
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_types.h"

namespace audio_test {

// Sum of squares of frames [from, to) of an interleaved stereo buffer.
inline double Energy(const std::vector<float>& stereo, std::size_t from, std::size_t to) {
    double e = 0.0;
    to = std::min(to, stereo.size() / 2);
    for (std::size_t f = from; f < to; ++f) e += stereo[2 * f] * stereo[2 * f] + stereo[2 * f + 1] * stereo[2 * f + 1];
    return e;
}
inline double Energy(const std::vector<float>& stereo) { return Energy(stereo, 0, stereo.size() / 2); }

// Index of the last frame with a non-zero sample, or -1 when all are zero.
inline long LastSoundingFrame(const std::vector<float>& stereo) {
    for (std::size_t f = stereo.size() / 2; f-- > 0;)
        if (stereo[2 * f] != 0.0f || stereo[2 * f + 1] != 0.0f) return static_cast<long>(f);
    return -1;
}

// A mono block of exactly `frames` frames at the rate: a tone riding on an
// offset, so every frame of it is non-zero (its end is easy to find), with
// short ramps at both ends. No synthesis involved.
inline std::shared_ptr<const engine::AudioSamples> ToneSamples(std::size_t frames, int rate = 48000,
                                                               float frequency = 440.0f, float level = 0.2f) {
    auto s = std::make_shared<engine::AudioSamples>();
    s->sampleRate = rate;
    s->channels = 1;
    s->data.resize(frames);
    const std::size_t ramp = std::min<std::size_t>(frames / 4, 48);
    for (std::size_t i = 0; i < frames; ++i) {
        float gain = 1.0f;
        if (i < ramp) gain = static_cast<float>(i + 1) / (ramp + 1);
        if (frames - i <= ramp) gain = static_cast<float>(frames - i) / (ramp + 1);
        s->data[i] = level * gain * static_cast<float>(std::sin(2.0 * 3.14159265358979 * frequency * i / rate) + 1.5);
    }
    return s;
}

// A synthesised clip: one sine tone held `seconds` (plus a 10 ms release).
inline std::unique_ptr<engine::AudioClip> SineClip(float seconds, float frequency = 440.0f) {
    auto clip = std::make_unique<engine::AudioClip>();
    engine::ClipTone tone;
    tone.wave = engine::Waveform::Sine;
    tone.frequency = frequency;
    tone.duration = seconds;
    tone.attack = 0.002f;
    tone.decay = 0.01f;
    tone.sustain = 0.8f;
    tone.release = 0.01f;
    tone.volume = 0.5f;
    clip->tones.push_back(tone);
    return clip;
}

}  // namespace audio_test
