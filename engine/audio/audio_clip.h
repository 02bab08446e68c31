#pragma once
// Sound clips as data assets: a clip is a short list of synthesised tones,
// rendered once to samples the first time it is played (or asked for), then
// shared with every voice that plays it.
//
//     {"asset": "AudioClip", "gain": 0.7, "tones": [
//         {"wave": "Triangle", "frequency": 660, "frequencyEnd": 440, "duration": 0.03,
//          "attack": 0.002, "decay": 0.04, "sustain": 0, "release": 0.03, "lowPass": 3000}]}
//
// AudioClips names the clips the game plays for its events.
#include <memory>
#include <vector>

#include "engine/audio/audio_types.h"
#include "engine/audio/synth.h"
#include "engine/core/asset.h"

namespace engine {

// One tone of a clip: its shape plus when and at what pitch it sounds.
struct ClipTone : ToneShape {
    float start = 0.0f;         // seconds from the start of the clip
    float duration = 0.1f;      // seconds held before the release
    float frequency = 440.0f;   // hertz at the start
    float frequencyEnd = 0.0f;  // hertz the pitch glides to; 0 = steady
    float glide = 0.0f;         // seconds the glide takes; 0 = the whole tone
    float glideCurve = 1.0f;    // above 1 the pitch moves fast first (thumps, kicks)

    void Reflect(Fields& f) {
        ToneShape::Reflect(f);
        f("start", start)("duration", duration)("frequency", frequency)("frequencyEnd", frequencyEnd)(
            "glide", glide)("glideCurve", glideCurve);
    }
    ToneEvent Event() const;
};

class AudioClip : public Asset {
public:
    static constexpr int kSampleRate = 48000;
    // Clips are short effects; anything longer is cut (with a fade) and logged.
    static constexpr float kMaxSeconds = 4.0f;
    // A louder render is scaled down to this peak (about -1 dB) and logged,
    // so a clip never clips on its own.
    static constexpr float kMaxPeak = 0.89f;

    // Authored
    float gain = 1.0f;
    std::vector<ClipTone> tones;
    // A quick series of the same clip (coins along a stretch):
    int voices = 0;         // at most this many copies sound at once; a new one fades the oldest out (0: no limit)
    float runStep = 0.0f;   // semitones each play rises over the one before it when it follows within runGap (0: off)
    int runSteps = 0;       // the rise stops this many steps up
    float runGap = 0.0f;    // seconds; a longer pause starts the series again at the clip's own pitch

    void Reflect(Fields& f) override {
        f("gain", gain)("tones", tones)("voices", voices)("runStep", runStep)("runSteps", runSteps)("runGap", runGap);
    }

    // Mono samples at kSampleRate, rendered on the first call; the pointer is
    // never null (an empty clip has no frames) and stays valid while held.
    // Fields changed after the first call are not heard.
    const std::shared_ptr<const AudioSamples>& samples() const;
    double seconds() const { return samples()->seconds(); }
    // The samples exist already (the next play costs no rendering).
    bool rendered() const { return samples_ != nullptr; }

private:
    mutable std::shared_ptr<const AudioSamples> samples_;
};

// The clips the game plays for its events (AudioController::AudioClips()).
class AudioClips : public Asset {
public:
    const AudioClip* buttonSound = nullptr;
    const AudioClip* winSound = nullptr;
    const AudioClip* loseSound = nullptr;
    const AudioClip* coinSound = nullptr;
    const AudioClip* assembleSound = nullptr;
    const AudioClip* powerUpSound = nullptr;
    // The same field under the spelling some of the game's texts use.
    const AudioClip*& powerupSound = powerUpSound;

    void Reflect(Fields& f) override {
        f("buttonSound", buttonSound)("winSound", winSound)("loseSound", loseSound)("coinSound", coinSound)(
            "assembleSound", assembleSound)("powerUpSound", powerUpSound);
    }
    // Every clip that is set, in field order.
    std::vector<const AudioClip*> All() const;
};

}  // namespace engine
