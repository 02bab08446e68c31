/*
 * Turns a clip's tone list into one mono sample buffer on first demand and keeps it for later
 * plays. The render passes over the tones twice, building each event through ClipTone::Event:
 * first to size the buffer, then to mix the tones in. The cut's fade, the gain and the peak limit
 * follow in that order.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Fade applied where an over-long clip is cut, in seconds.
constexpr double kCutFade = 0.005;
}  // namespace

// A gliding tone is described from its end: 660 Hz to 440 Hz gives frequency 440 and glideFrom
// 1.5. Start and gate are filled in first because ToneLength is handed the event.
ToneEvent ClipTone::Event() const {
    ToneEvent e;
    e.start = start;
    e.gate = duration;
    const bool glides = frequencyEnd > 0.0f && frequency > 0.0f && frequencyEnd != frequency;
    e.frequency = glides ? frequencyEnd : frequency;
    e.glideFrom = glides ? frequency / frequencyEnd : 1.0f;
    e.glideTime = glides ? (glide > 0.0f ? glide : static_cast<float>(ToneLength(*this, e))) : 0.0f;
    e.glideCurve = glideCurve;
    return e;
}

const std::shared_ptr<const AudioSamples>& AudioClip::samples() const {
    if (samples_) return samples_;
    auto rendered = std::make_shared<AudioSamples>();
    rendered->sampleRate = kSampleRate;
    rendered->channels = 1;

    double length = 0.0;
    for (const ClipTone& tone : tones) {
        ToneEvent e = tone.Event();
        // A negative start counts as 0, so it cannot shorten the clip.
        length = std::max(length, std::max(e.start, 0.0) + ToneLength(tone, e));
    }
    const bool cut = length > kMaxSeconds;
    if (cut) {
        LogWarning(Format("[Audio] Clip '{0}' lasts {1} s; cut to {2} s.", assetName(), length, kMaxSeconds));
        length = kMaxSeconds;
    }
    rendered->data.assign(static_cast<std::size_t>(std::ceil(length * kSampleRate)), 0.0f);
    std::uint32_t seed = 1;
    for (const ClipTone& tone : tones) {
        ToneEvent e = tone.Event();
        // Seeds follow list order from 1, so rendering the same list again uses the same seeds.
        e.seed = seed++;
        AddTone(tone, e, kSampleRate, rendered->data, 1, false);
    }
    if (cut) {
        // About 240 frames at 48000 Hz; the last sample is multiplied by 0.
        const std::size_t fade = std::min(rendered->data.size(), static_cast<std::size_t>(kCutFade * kSampleRate));
        for (std::size_t i = 0; i < fade; ++i)
            rendered->data[rendered->data.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    for (float& s : rendered->data) s *= gain;
    // Measured after the gain, so a high gain alone can trigger the scaling.
    const float peak = PeakOf(rendered->data);
    if (peak > kMaxPeak) {
        LogWarning(Format("[Audio] Clip '{0}' peaks at {1}; scaled down to {2}.", assetName(), peak, kMaxPeak));
        for (float& s : rendered->data) s *= kMaxPeak / peak;
    }
    samples_ = std::move(rendered);
    return samples_;
}

std::vector<const AudioClip*> AudioClips::All() const {
    std::vector<const AudioClip*> all;
    for (const AudioClip* clip : {buttonSound, winSound, loseSound, coinSound, assembleSound, powerUpSound})
        if (clip) all.push_back(clip);
    return all;
}

}  // namespace engine
