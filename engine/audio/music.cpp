/*
 * Turns a track's note description into a stereo loop and starts and stops it as background music.
 * MusicTrack::loop() checks the track, logs what is wrong with it and copies what is needed into a
 * plan, which RenderPlan later turns into samples on whichever thread PendingSamples runs it.
 * MusicSource fetches that loop in Init and hands it to AudioController with itself as the owner,
 * and active() asks the controller for that owner again instead of keeping a flag.
 */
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
    // A delay as long as the loop or longer adds no echo. A negative delayBeats ends up here too:
    // cast to an unsigned count it is far larger than any loop.
    if (delay == 0 || delay >= frames || mix <= 0.0f) return;
    feedback = std::clamp(feedback, 0.0f, 0.9f);
    std::vector<float> lineL(delay, 0.0f), lineR(delay, 0.0f);
    // Not reset between passes, so the repeats still in the lines at the end of the loop carry on
    // into its start.
    std::size_t at = 0;
    for (int pass = 0; pass < kEchoPasses; ++pass) {
        const bool keep = pass == kEchoPasses - 1;
        for (std::size_t i = 0; i < frames; ++i) {
            // Read before the slot is overwritten, so each value comes out exactly delay frames
            // after it went in. A dry 1.0 on both sides with feedback 0.3 and mix 1 gives 0.7 on
            // the left after one delay, 0.21 on the right after two and 0.063 on the left after
            // three.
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
    // Written as a negated comparison so that a NaN tempo is refused as well.
    if (!(tempo > 0.0f) || beatsPerBar <= 0 || bars <= 0) return 0.0;
    // 4 bars of 4 beats at tempo 90 last 16 * 60 / 90 = 10.67 s.
    return static_cast<double>(bars) * beatsPerBar * 60.0 / tempo;
}

namespace {

// What a loop is made of, read from the track on the game thread (where
// authoring problems are logged) and copied, so the render needs nothing of
// the track and may run on a worker.
struct PlannedPart {
    ToneShape shape;
    std::vector<ToneEvent> events;
    float echo = 0.0f;
};
struct MusicPlan {
    std::string name;
    std::size_t frames = 0;
    std::size_t echoDelay = 0;  // frames
    MusicEcho echo;
    float volume = 1.0f;
    std::vector<PlannedPart> parts;
};

// The echo is added before the volume and the peak check, so both act on dry sound and repeats
// together. The sends are taken per part, which is why each part is first rendered into a buffer
// of its own.
PendingSamples::Rendered RenderPlan(const MusicPlan& plan) {
    PendingSamples::Rendered out;
    AudioSamples& rendered = out.samples;
    rendered.sampleRate = MusicTrack::kSampleRate;
    rendered.channels = 2;
    const std::size_t frames = plan.frames;
    rendered.data.assign(frames * 2, 0.0f);
    std::vector<float> send;   // what goes into the echo
    std::vector<float> notes;  // one part at a time
    for (const PlannedPart& part : plan.parts) {
        notes.assign(frames * 2, 0.0f);
        // The final true wraps the tone round the buffer, which folds a ringing tail onto the
        // loop's start.
        for (const ToneEvent& e : part.events) AddTone(part.shape, e, MusicTrack::kSampleRate, notes, 2, true);
        for (std::size_t i = 0; i < notes.size(); ++i) rendered.data[i] += notes[i];
        if (part.echo > 0.0f) {
            // Zero-fills on the first part that has echo and changes nothing for later ones, so
            // their sends add up. With no such part, send stays empty and the echo is skipped.
            send.resize(frames * 2, 0.0f);
            for (std::size_t i = 0; i < notes.size(); ++i) send[i] += notes[i] * part.echo;
        }
    }
    if (!send.empty()) AddEcho(rendered.data, send, frames, plan.echoDelay, plan.echo.feedback, plan.echo.mix);
    for (float& s : rendered.data) s *= plan.volume;
    const float peak = PeakOf(rendered.data);
    if (peak > MusicTrack::kMaxPeak) {
        out.warning =
            Format("[Audio] Music '{0}' peaks at {1}; scaled down to {2}.", plan.name, peak, MusicTrack::kMaxPeak);
        // A peak of 1.78 scales everything by 0.5. One factor for the whole loop keeps the balance
        // between the parts and avoids clipping.
        for (float& s : rendered.data) s *= MusicTrack::kMaxPeak / peak;
    }
    return out;
}

}  // namespace

// Each way out stores its result in loop_, the empty loop of a bad track included, so a problem is
// logged once and not on every call. Nothing locks loop_ here.
const std::shared_ptr<PendingSamples>& MusicTrack::loop() const {
    if (loop_) return loop_;
    auto empty = [] {
        auto samples = std::make_shared<AudioSamples>();
        samples->sampleRate = kSampleRate;
        samples->channels = 2;
        return std::make_shared<PendingSamples>(std::move(samples));
    };
    const double seconds = loopSeconds();
    if (seconds <= 0.0) {
        LogError(Format("[Audio] Music '{0}' needs a positive tempo, beatsPerBar and bars.", assetName()));
        return loop_ = empty();
    }
    if (seconds > kMaxSeconds) {
        LogError(Format("[Audio] Music '{0}' loops every {1} s; at most {2} s.", assetName(), seconds, kMaxSeconds));
        return loop_ = empty();
    }
    const double beat = 60.0 / tempo;
    const double loopBeats = static_cast<double>(bars) * beatsPerBar;
    MusicPlan plan;
    plan.name = assetName();
    // RenderPlan sizes its buffer from this same count, which keeps the length promised to
    // PendingSamples true. At tempo 90, 16 beats are 512000 frames and an echo of 0.75 beats is
    // 24000.
    plan.frames = static_cast<std::size_t>(std::llround(seconds * kSampleRate));
    plan.echoDelay = static_cast<std::size_t>(std::llround(echo.delayBeats * beat * kSampleRate));
    plan.echo = echo;
    plan.volume = volume;

    // Counts on across all parts, so no two tones share a noise sequence, yet the same track gives
    // the same samples each time.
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
        // A part with no steps would never move the position on, and the loop below would not end.
        if (partBeats <= 0.0) continue;

        PlannedPart& planned = plan.parts.emplace_back();
        planned.shape = *instrument;
        planned.echo = part.echo;
        const float shift = static_cast<float>(std::pow(2.0, part.transpose / 12.0));
        double at = 0.0;
        // The tolerance absorbs rounding in the summed beats; without it a sum landing a hair
        // short of the end would start one more note there.
        while (at < loopBeats - 1e-6) {
            for (const NoteStep& s : steps) {
                // The last repeat of a part is cut where the loop ends. A step begun before that
                // keeps its full length and wraps.
                if (at >= loopBeats - 1e-6) break;
                for (float f : s.frequencies) {
                    ToneEvent e;
                    e.start = at * beat;
                    e.gate = s.beats * beat * std::clamp(instrument->legato, 0.05f, 1.0f);
                    // Zero is how ParseNotes marks an "x" hit. It takes the instrument's own
                    // frequency, and transpose does not shift it.
                    e.frequency = f > 0.0f ? f * shift
                                           : (instrument->frequency > 0.0f ? instrument->frequency
                                                                           : kDefaultHitFrequency);
                    e.glideFrom = instrument->glideFrom;
                    e.glideTime = instrument->glideTime;
                    e.glideCurve = instrument->glideCurve;
                    e.velocity = s.velocity * part.volume;
                    e.pan = instrument->pan;
                    e.seed = seed++;
                    planned.events.push_back(e);
                }
                at += s.beats;
            }
        }
    }
    const std::size_t frames = plan.frames;
    loop_ = std::make_shared<PendingSamples>(kSampleRate, 2, frames,
                                             [plan = std::move(plan)] { return RenderPlan(plan); });
    return loop_;
}

const std::shared_ptr<const AudioSamples>& MusicTrack::samples() const { return loop()->Get(); }

// ---- MusicSource ---------------------------------------------------------------

MusicSource::~MusicSource() { Deactivate(); }

void MusicSource::Init() {
    if (!track) track = Assets::Main().Load<MusicTrack>(kDefaultTrack);
    if (!track) {
        if (!initialized_) LogError("[Audio] MusicSource: no music track to play.");
        initialized_ = true;
        return;
    }
    // Only planned here: the loop renders on a worker once a device that plays it asks for it.
    loop_ = track->loop();
    initialized_ = true;
}

void MusicSource::Activate() {
    // The loop is compared as well, so a track swapped in after Init is picked up. Once
    // initialized without a track, this does not try to load the default again.
    if (!initialized_ || (track && (!loop_ || loop_ != track->loop()))) Init();
    // An empty loop, from a track that cannot be played, never reaches the controller.
    if (!loop_ || loop_->frames() == 0) return;
    AudioController::PlayMusic(loop_, volume, fadeIn, this);
}

void MusicSource::Deactivate() { AudioController::StopMusic(fadeOut, this); }

bool MusicSource::active() const { return AudioController::MusicOwner() == this; }

}  // namespace engine
