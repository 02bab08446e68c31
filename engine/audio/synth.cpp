/*
 * Makes single tones from a shape and an event, and reads note lines into steps of frequencies,
 * beats and velocity. AddTone runs each frame through one or two oscillators, an optional
 * low-pass, an optional high-pass and the envelope, then adds the panned result to what the buffer
 * already holds. Oscillators, filters and noise state are local to one call, so tones do not
 * influence each other and equal input adds equal samples. ParseNotes splits the text and leaves
 * pitch names to NoteFrequency.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Filter coefficients are refreshed this often (frames): the cutoff moves
// smoothly enough at 48 kHz and tan() stays off the per-sample path.
constexpr int kFilterRefresh = 16;
// Seconds for the vibrato to fade in once its delay has passed.
constexpr double kVibratoFadeIn = 0.12;

// Removes most of the aliasing of a hard edge in a naive saw or square.
double PolyBlep(double t, double dt) {
    // t is the phase and dt the phase step per frame; only the frames next to the wrap are
    // corrected. At t = 0 the result is -1, which lifts the saw from -1 to 0, the middle of its
    // jump. With dt = 0 and a phase below 1 neither branch is taken, so nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct Oscillator {
    double phase = 0.0;  // 0..1

    double Next(Waveform wave, double frequency, double sampleRate, double duty, std::uint32_t& noise) {
        // Capped at half a cycle per frame, so the phase stays below 1.5 and one subtraction is
        // enough to wrap it.
        const double dt = std::clamp(frequency / sampleRate, 0.0, 0.5);
        double v = 0.0;
        switch (wave) {
            case Waveform::Sine: v = std::sin(2.0 * kPi * phase); break;
            case Waveform::Triangle: v = 1.0 - 4.0 * std::abs(phase - 0.5); break;
            case Waveform::Saw: v = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
            case Waveform::Square: {
                v = phase < duty ? 1.0 : -1.0;
                // The rising edge sits at phase 0 and the falling one at duty; the fmod shifts the
                // phase so that the second edge also falls on 0. Away from the edges a duty of
                // 0.25 ends up at 1.5 and -0.5 once the mean is removed.
                v += PolyBlep(phase, dt);
                v -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
                // Zero mean for any duty, so short notes leave no offset behind.
                v -= 2.0 * duty - 1.0;
                break;
            }
            case Waveform::Noise: {
                // A xorshift step: a non-zero state never becomes zero, and zero would stay zero.
                // The frequency has no effect on noise, which takes a new value every frame.
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                v = static_cast<double>(noise) / 2147483648.0 - 1.0;
                break;
            }
        }
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        return v;
    }
};

// Two-pole state-variable filter in trapezoidal form: stays stable while its
// cutoff moves every few samples, which a plain biquad does not.
struct Svf {
    double a1 = 0, a2 = 0, a3 = 0, k = 1.414;
    double ic1 = 0, ic2 = 0;
    double high = 0;  // high-pass output of the last Process

    // Leaves ic1 and ic2 alone, so the cutoff can move during a tone without a jump. It must run
    // before Process, since the coefficients start at zero. The upper clamp, 21600 Hz at a rate of
    // 48000, keeps tan() away from its pole at half the rate.
    void Set(double cutoff, double q, double sampleRate) {
        cutoff = std::clamp(cutoff, 20.0, 0.45 * sampleRate);
        const double g = std::tan(kPi * cutoff / sampleRate);
        k = 1.0 / std::max(q, 0.3);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    double Process(double v0) {
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        high = v0 - k * v1 - v2;
        return v2;
    }
};

// The level while the note is held: a straight rise to 1, a squared fall to sustain, then flat.
// With sustain 0.5, halfway through the decay gives 0.5 + 0.5 * 0.25 = 0.625. The lower bounds on
// attack and decay prevent division by zero.
float HeldLevel(const ToneShape& s, double t) {
    const double attack = std::max(s.attack, kMinAttack);
    if (t < attack) return static_cast<float>(std::max(t, 0.0) / attack);
    const double u = (t - attack) / std::max(s.decay, 1e-4f);
    const double sustain = std::clamp(s.sustain, 0.0f, 1.0f);
    if (u < 1.0) return static_cast<float>(sustain + (1.0 - sustain) * (1.0 - u) * (1.0 - u));
    return static_cast<float>(sustain);
}

}  // namespace

float EnvelopeLevel(const ToneShape& shape, double t, double gate) {
    if (t < 0.0) return 0.0f;
    if (t < gate) return HeldLevel(shape, t);
    const double u = (t - gate) / std::max(shape.release, kMinRelease);
    if (u >= 1.0) return 0.0f;
    // The release starts from the level reached at the gate, so a note let go during its attack
    // does not jump. With an attack of 0.1 s and a gate of 0.05 s it falls from 0.5 and is at
    // 0.125 halfway through.
    return static_cast<float>(HeldLevel(shape, std::max(gate, 0.0)) * (1.0 - u) * (1.0 - u));
}

// Must agree with EnvelopeLevel, which reaches zero exactly here; AddTone takes its frame count
// from this.
double ToneLength(const ToneShape& shape, const ToneEvent& event) {
    return std::max(event.gate, 0.0) + std::max(shape.release, kMinRelease);
}

void AddTone(const ToneShape& shape, const ToneEvent& event, int sampleRate, std::span<float> buffer, int channels,
             bool wrap) {
    if (sampleRate <= 0 || channels < 1 || channels > 2 || buffer.empty() || event.gate <= 0.0) return;
    const std::int64_t bufferFrames = static_cast<std::int64_t>(buffer.size()) / channels;
    if (bufferFrames == 0) return;
    const double rate = sampleRate;
    const double length = ToneLength(shape, event);
    const std::int64_t count = static_cast<std::int64_t>(std::ceil(length * rate));
    const std::int64_t startFrame = std::llround(event.start * rate);

    // Equal-power pan, scaled so the centre leaves both channels at full level.
    const double angle = (std::clamp(event.pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
    // At the centre both gains are 1. Hard left gives about 1.41 on the left and 0 on the right,
    // so a panned tone peaks higher on its side than a centred one.
    const double gainL = channels == 2 ? std::cos(angle) * std::sqrt(2.0) : 1.0;
    const double gainR = channels == 2 ? std::sin(angle) * std::sqrt(2.0) : 1.0;
    const double amplitude = static_cast<double>(shape.volume) * event.velocity;

    const bool twoOscillators = shape.detune != 0.0f && shape.wave != Waveform::Noise;
    // Each oscillator moves half the distance, one down and one up, so the pitch stays centred. A
    // detune of 1200 puts them an octave apart.
    const double spread = twoOscillators ? std::pow(2.0, shape.detune / 2400.0) : 1.0;
    const double duty = std::clamp(static_cast<double>(shape.duty), 0.05, 0.95);
    Oscillator oscA, oscB;
    oscB.phase = 0.25;  // keeps the pair from starting on a summed peak
    std::uint32_t noise = event.seed * 2654435761u;
    // Seed 0 would leave the noise generator stuck at zero.
    if (noise == 0) noise = 0x9e3779b9u;

    const bool filtered = shape.lowPass > 0.0f;
    const double cutStart = shape.lowPass;
    const double cutEnd = shape.lowPassEnd > 0.0f ? shape.lowPassEnd : shape.lowPass;
    Svf filter;
    Svf highPass;
    const bool thinned = shape.highPass > 0.0f;
    if (thinned) highPass.Set(shape.highPass, 0.707, rate);
    const bool glides = event.glideTime > 0.0f && event.glideFrom > 0.0f && event.glideFrom != 1.0f;
    const bool vibrato = shape.vibratoRate > 0.0f && shape.vibratoDepth != 0.0f;

    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t frame = startFrame + i;
        if (wrap) {
            // In a buffer of 1000 frames, a tone starting at 900 writes its frame 150 at 50. A
            // tone longer than the buffer goes round again and adds to itself.
            frame %= bufferFrames;
            // The remainder of a negative number is negative in C++, so -1 has to become the last
            // frame.
            if (frame < 0) frame += bufferFrames;
        } else if (frame < 0) {
            continue;
        } else if (frame >= bufferFrames) {
            break;
        }
        const double t = i / rate;
        const double env = EnvelopeLevel(shape, t, event.gate);

        double frequency = event.frequency;
        if (glides) {
            const double u = std::min(t / event.glideTime, 1.0);
            // The outer exponent runs from 1 to 0, so the multiplier goes from glideFrom to
            // exactly 1. From 2 with curve 1 it is 1.41 halfway; with curve 2 it has already
            // dropped to 1.19.
            frequency *= std::pow(static_cast<double>(event.glideFrom), std::pow(1.0 - u, event.glideCurve));
        }
        if (vibrato) {
            const double fade = std::clamp((t - shape.vibratoDelay) / kVibratoFadeIn, 0.0, 1.0);
            // The depth is in semitones, hence the division by 12.
            frequency *= std::pow(2.0, shape.vibratoDepth * fade * std::sin(2.0 * kPi * shape.vibratoRate * t) / 12.0);
        }

        double v;
        if (twoOscillators) {
            v = 0.5 * (oscA.Next(shape.wave, frequency / spread, rate, duty, noise) +
                       oscB.Next(shape.wave, frequency * spread, rate, duty, noise));
        } else {
            v = oscA.Next(shape.wave, frequency, rate, duty, noise);
        }
        if (filtered) {
            if (i % kFilterRefresh == 0) {
                const double u = std::min(t / length, 1.0);
                // The sweep is even in pitch, not in hertz: from 4000 to 1000 it passes 2000
                // halfway through the tone. The envelope's share is added in hertz on top, and Set
                // clamps the sum.
                const double cutoff = cutStart * std::pow(cutEnd / cutStart, u) + shape.filterEnv * env;
                filter.Set(cutoff, shape.resonance, rate);
            }
            v = filter.Process(v);
        }
        if (thinned) {
            // Called for its side effect: the returned low-pass value is dropped and the high-pass
            // output is read from the filter.
            highPass.Process(v);
            v = highPass.high;
        }
        const double s = v * env * amplitude;
        float* out = buffer.data() + frame * channels;
        if (channels == 2) {
            out[0] += static_cast<float>(s * gainL);
            out[1] += static_cast<float>(s * gainR);
        } else {
            out[0] += static_cast<float>(s);
        }
    }
}

// Returns 0 for no samples.
float PeakOf(std::span<const float> samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// ---- note text ---------------------------------------------------------------

std::optional<float> NoteFrequency(std::string_view name) {
    if (name.size() < 2 || name.size() > 3) return std::nullopt;
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitones[letter - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        --semitone;
        ++at;
    }
    // The length is compared first, so "C#" with no octave is refused before a character past its
    // end is read.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return std::nullopt;
    const int octave = name[at] - '0';
    // A4 gives 12 * 5 + 9 = 69, hence 440 Hz. Cb4 has semitone -1 and gives 59, the same note as
    // B3.
    const int midi = 12 * (octave + 1) + semitone;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

namespace {

// A positive finite number covering the whole text.
std::optional<float> ReadNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // strtof needs a terminated string, which a view into the note line is not.
    std::string copy(text);
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value) || value <= 0.0f) return std::nullopt;
    return value;
}

}  // namespace

std::vector<NoteStep> ParseNotes(std::string_view text, std::vector<std::string>* badSteps) {
    std::vector<NoteStep> steps;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        std::size_t end = at;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        if (end == at) break;
        const std::string_view token = text.substr(at, end - at);
        at = end;
        // A bar line counts only as a token of its own; inside "C2|D2" it makes the step
        // unreadable.
        if (token == "|") continue;

        NoteStep step;
        bool ok = true;
        std::string_view body = token;
        // The velocity is cut off before the beats, so the order is fixed: "C4+E4/2*0.5" reads,
        // while "C4*0.5/2" fails on "0.5/2".
        if (auto star = body.find('*'); star != std::string_view::npos) {
            auto velocity = ReadNumber(body.substr(star + 1));
            if (velocity) step.velocity = *velocity;
            else ok = false;
            body = body.substr(0, star);
        }
        if (auto slash = body.find('/'); slash != std::string_view::npos) {
            auto beats = ReadNumber(body.substr(slash + 1));
            if (beats) step.beats = *beats;
            else ok = false;
            body = body.substr(0, slash);
        }
        if (body == "r" || body == "-") {
            // a rest
        } else if (body == "x") {
            step.frequencies.push_back(0.0f);
        } else {
            std::size_t from = 0;
            // The equal case lets an empty name through to NoteFrequency, so "C4+" and a bare "/2"
            // are reported as bad instead of passing.
            while (from <= body.size()) {
                std::size_t plus = body.find('+', from);
                if (plus == std::string_view::npos) plus = body.size();
                auto frequency = NoteFrequency(body.substr(from, plus - from));
                if (frequency) step.frequencies.push_back(*frequency);
                else ok = false;
                from = plus + 1;
            }
        }
        if (!ok) {
            // The step stays in the list as a rest and keeps any beats that could be read, so the
            // notes after it stay in time. One wrong name silences the whole chord.
            step.frequencies.clear();
            step.velocity = 1.0f;
            if (badSteps) badSteps->emplace_back(token);
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace engine
