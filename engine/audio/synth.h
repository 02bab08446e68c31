#pragma once
// The synthesiser every clip and the music are made with: one tone is an
// oscillator (sine, triangle, square, saw or noise) with a pitch glide and
// vibrato, through a resonant low-pass, shaped by an ADSR envelope. Tones are
// added into a sample buffer; nothing here keeps state between calls.
//
// Clicks: the envelope starts and ends at exactly zero, and the filter sits
// before the envelope, so a tone never starts or stops on a jump.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/fields.h"

namespace engine {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };

template <>
struct EnumNames<Waveform> {
    static constexpr std::pair<Waveform, const char*> values[] = {{Waveform::Sine, "Sine"},
                                                                  {Waveform::Triangle, "Triangle"},
                                                                  {Waveform::Square, "Square"},
                                                                  {Waveform::Saw, "Saw"},
                                                                  {Waveform::Noise, "Noise"}};
};

// The sound of a tone, without its pitch or timing. Times in seconds,
// frequencies in hertz.
struct ToneShape {
    Waveform wave = Waveform::Sine;
    float duty = 0.5f;     // square only: part of the period spent high (0.05..0.95)
    float detune = 0.0f;   // cents between two oscillators; 0 = one oscillator
    float attack = 0.005f; // at least kMinAttack, so the start never clicks
    float decay = 0.1f;
    float sustain = 0.7f;  // level held after the decay, 0..1
    float release = 0.1f;  // after the gate ends; at least kMinRelease
    float volume = 1.0f;
    float lowPass = 0.0f;     // cutoff at the start; 0 = no filter
    float lowPassEnd = 0.0f;  // cutoff at the end of the tone (exponential sweep); 0 = same as lowPass
    float filterEnv = 0.0f;   // added to the cutoff in proportion to the envelope level ("wah")
    float resonance = 0.707f; // filter Q; 0.707 is flat, above 3 it whistles
    float highPass = 0.0f;    // fixed high-pass cutoff after the low-pass (thin noise for hats); 0 = none
    float vibratoRate = 0.0f;   // hertz
    float vibratoDepth = 0.0f;  // semitones, peak
    float vibratoDelay = 0.0f;  // seconds before the vibrato fades in

    void Reflect(Fields& f) {
        f("wave", wave)("duty", duty)("detune", detune)("attack", attack)("decay", decay)("sustain", sustain)(
            "release", release)("volume", volume)("lowPass", lowPass)("lowPassEnd", lowPassEnd)(
            "filterEnv", filterEnv)("resonance", resonance)("highPass", highPass)("vibratoRate", vibratoRate)(
            "vibratoDepth", vibratoDepth)("vibratoDelay", vibratoDelay);
    }
};

// One occurrence of a tone.
struct ToneEvent {
    double start = 0.0;       // seconds from the start of the buffer
    double gate = 0.1;        // seconds the note is held before its release
    float frequency = 440.0f; // pitch the glide lands on
    float glideFrom = 1.0f;   // starting pitch as a multiple of frequency (2 = an octave above)
    float glideTime = 0.0f;   // seconds to reach frequency; 0 = no glide
    float glideCurve = 1.0f;  // 1 even in octaves; above 1 most of the glide happens early (kick drums)
    float velocity = 1.0f;    // amplitude multiplier
    float pan = 0.0f;         // stereo buffers: -1 left .. 1 right
    std::uint32_t seed = 1;   // noise generator start, so renders repeat exactly
};

inline constexpr float kMinAttack = 0.001f;
inline constexpr float kMinRelease = 0.002f;

// Envelope level (0..1) at t seconds after the note starts, for a gate of
// the given length.
float EnvelopeLevel(const ToneShape& shape, double t, double gate);
// Seconds from the start of the tone to the end of its release.
double ToneLength(const ToneShape& shape, const ToneEvent& event);

// Adds the tone into an interleaved buffer of 1 or 2 channels at the sample
// rate. Frames past the end are dropped, or with wrap added at the start
// again, which makes a looping buffer seamless.
void AddTone(const ToneShape& shape, const ToneEvent& event, int sampleRate, std::span<float> buffer, int channels,
             bool wrap);

// Peak absolute sample.
float PeakOf(std::span<const float> samples);

// ---- note text ---------------------------------------------------------------

// "A4" = 440 Hz; "C4", "F#3", "Bb2", octaves 0..9. Empty for anything else.
std::optional<float> NoteFrequency(std::string_view name);

// One step of a note line: a chord (one or more pitches), a hit of the
// instrument's own pitch (frequency 0), or a rest (no pitches).
struct NoteStep {
    std::vector<float> frequencies;  // hertz; 0 = the instrument's pitch; empty = rest
    float beats = 1.0f;
    float velocity = 1.0f;
};

// Reads a note line: steps separated by spaces,
//     C4+E4+G4/2   a chord held 2 beats      r/0.5   half a beat of rest
//     x/0.5*0.6    a hit at velocity 0.6     A3      one beat (the default)
// "|" may separate bars and is ignored. A bad step is read as a rest of its
// length (one beat when that is unreadable too) and its text goes to badSteps.
std::vector<NoteStep> ParseNotes(std::string_view text, std::vector<std::string>* badSteps = nullptr);

}  // namespace engine
