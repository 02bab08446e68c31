#include "engine/audio/music.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_controller.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/data/assets.h"

namespace engine {

namespace {

constexpr float kDefaultHitFrequency = 100.0f;
// Passes of the echo round the loop before its output is kept: with feedback
// up to 0.9 and the loop many delays long, what is left of the first pass's
// start-up is far below hearing.
constexpr int kEchoPasses = 3;

// Adds the echo of dry (stereo, frames long) into loop, as if the loop had
// always been playing.
void AddEcho(std::vector<float>& loop, const std::vector<float>& dry, std::size_t frames, std::size_t delay,
             float feedback, float mix) {
    if (delay == 0 || delay >= frames || mix <= 0.0f) return;
    feedback = std::clamp(feedback, 0.0f, 0.9f);
    std::vector<float> lineL(delay, 0.0f), lineR(delay, 0.0f);
    std::size_t at = 0;
    for (int pass = 0; pass < kEchoPasses; ++pass) {
        const bool keep = pass == kEchoPasses - 1;
        for (std::size_t i = 0; i < frames; ++i) {
            const float dl = lineL[at], dr = lineR[at];
            const float xl = dry[2 * i], xr = dry[2 * i + 1];
            // Ping-pong: each side's repeat feeds the other side's line.
            lineL[at] = 0.5f * (xl + xr) * 0.7f + feedback * dr;
            lineR[at] = feedback * dl;
            if (keep) {
                loop[2 * i] += mix * dl;
                loop[2 * i + 1] += mix * dr;
            }
            if (++at == delay) at = 0;
        }
    }
}

}  // namespace

double MusicTrack::loopSeconds() const {
    if (!(tempo > 0.0f) || beatsPerBar <= 0 || bars <= 0) return 0.0;
    return static_cast<double>(bars) * beatsPerBar * 60.0 / tempo;
}

const std::shared_ptr<const AudioSamples>& MusicTrack::samples() const {
    if (samples_) return samples_;
    auto rendered = std::make_shared<AudioSamples>();
    rendered->sampleRate = kSampleRate;
    rendered->channels = 2;
    samples_ = rendered;

    const double seconds = loopSeconds();
    if (seconds <= 0.0) {
        LogError(Format("[Audio] Music '{0}' needs a positive tempo, beatsPerBar and bars.", assetName()));
        return samples_;
    }
    if (seconds > kMaxSeconds) {
        LogError(Format("[Audio] Music '{0}' loops every {1} s; at most {2} s.", assetName(), seconds, kMaxSeconds));
        return samples_;
    }
    const double beat = 60.0 / tempo;
    const double loopBeats = static_cast<double>(bars) * beatsPerBar;
    const std::size_t frames = static_cast<std::size_t>(std::llround(seconds * kSampleRate));
    rendered->data.assign(frames * 2, 0.0f);
    std::vector<float> send;   // what goes into the echo
    std::vector<float> notes;  // one part at a time

    std::uint32_t seed = 1;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const MusicPart& part = parts[p];
        auto instrument = std::find_if(instruments.begin(), instruments.end(),
                                       [&](const MusicInstrument& i) { return i.name == part.instrument; });
        if (instrument == instruments.end()) {
            LogError(Format("[Audio] Music '{0}': part {1} names no instrument '{2}'.", assetName(), p,
                            part.instrument));
            continue;
        }
        std::vector<std::string> bad;
        const std::vector<NoteStep> steps = ParseNotes(part.notes, &bad);
        for (const std::string& step : bad)
            LogError(Format("[Audio] Music '{0}': part {1}: cannot read the step '{2}' (played as a rest).",
                            assetName(), p, step));
        double partBeats = 0.0;
        for (const NoteStep& s : steps) partBeats += s.beats;
        if (partBeats <= 0.0) continue;

        const float shift = static_cast<float>(std::pow(2.0, part.transpose / 12.0));
        notes.assign(frames * 2, 0.0f);
        double at = 0.0;
        while (at < loopBeats - 1e-6) {
            for (const NoteStep& s : steps) {
                if (at >= loopBeats - 1e-6) break;
                for (float f : s.frequencies) {
                    ToneEvent e;
                    e.start = at * beat;
                    e.gate = s.beats * beat * std::clamp(instrument->legato, 0.05f, 1.0f);
                    e.frequency = f > 0.0f ? f * shift
                                           : (instrument->frequency > 0.0f ? instrument->frequency
                                                                           : kDefaultHitFrequency);
                    e.glideFrom = instrument->glideFrom;
                    e.glideTime = instrument->glideTime;
                    e.glideCurve = instrument->glideCurve;
                    e.velocity = s.velocity * part.volume;
                    e.pan = instrument->pan;
                    e.seed = seed++;
                    AddTone(*instrument, e, kSampleRate, notes, 2, true);
                }
                at += s.beats;
            }
        }
        for (std::size_t i = 0; i < notes.size(); ++i) rendered->data[i] += notes[i];
        if (part.echo > 0.0f) {
            send.resize(frames * 2, 0.0f);
            for (std::size_t i = 0; i < notes.size(); ++i) send[i] += notes[i] * part.echo;
        }
    }

    const auto delay = static_cast<std::size_t>(std::llround(echo.delayBeats * beat * kSampleRate));
    if (!send.empty()) AddEcho(rendered->data, send, frames, delay, echo.feedback, echo.mix);
    for (float& s : rendered->data) s *= volume;
    const float peak = PeakOf(rendered->data);
    if (peak > kMaxPeak) {
        LogWarning(Format("[Audio] Music '{0}' peaks at {1}; scaled down to {2}.", assetName(), peak, kMaxPeak));
        for (float& s : rendered->data) s *= kMaxPeak / peak;
    }
    return samples_;
}

// ---- MusicSource ---------------------------------------------------------------

MusicSource::~MusicSource() { Deactivate(); }

void MusicSource::Init() {
    if (!track) track = Assets::Main().Load<MusicTrack>(kDefaultTrack);
    if (!track) {
        if (!initialized_) LogError("[Audio] MusicSource: no music track to play.");
        initialized_ = true;
        return;
    }
    loop_ = track->samples();
    initialized_ = true;
}

void MusicSource::Activate() {
    if (!initialized_ || (track && (!loop_ || loop_ != track->samples()))) Init();
    if (!loop_ || loop_->frames() == 0) return;
    AudioController::PlayMusic(loop_, volume, fadeIn, this);
}

void MusicSource::Deactivate() { AudioController::StopMusic(fadeOut, this); }

bool MusicSource::active() const { return AudioController::MusicOwner() == this; }

}  // namespace engine
