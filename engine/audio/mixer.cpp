/*
 * Sums the playing clips and up to two music loops into interleaved stereo, scales the sum while a
 * quit fade runs, then passes it through the limiter. Play, Stop, PlayMusic, StopMusic and
 * SetTypeVolume only change slots and targets; the gains move and finished slots are freed as Mix
 * or Skip advances the frames. A slot is in use exactly while its samples pointer is set. Skip
 * must leave the same places and gains as Mix would, so a change to how one moves them belongs in
 * the other too. Nothing here locks, so callers keep off the audio thread with AudioDevice::Guard.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Play clamps the playback rate to this range: a pitch of 20 plays at 8.
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 8.0f;

// Lands exactly on the target instead of stepping past it (0.95 towards 1 by 0.1 gives 1), which
// is why the mixing and skipping code can compare gains with ==.
float MoveTowards(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    if (value > target) return std::max(value - step, target);
    return value;
}

}  // namespace

// The ramp step, the limiter and the quit step are computed from sampleRate_, so it has to be
// declared before them in the class.
Mixer::Mixer(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : 48000),
      rampStep_(1.0f / (kVolumeRamp * static_cast<float>(sampleRate_))),
      limiter_(sampleRate_),
      quitStep_(1.0f / (kQuitFade * static_cast<float>(sampleRate_))) {}

// Gain change per frame for a full 0 to 1 fade: 0.5 s at 48000 Hz gives 1/24000. Zero or very
// short times are raised to kVolumeRamp, which avoids a division by zero and a click.
float Mixer::FadeStep(float seconds) const {
    return 1.0f / (std::max(seconds, kVolumeRamp) * static_cast<float>(sampleRate_));
}

// Takes the first free slot. Returns 0, which is never a voice's id, for empty or malformed
// samples, for a pitch that is not positive and finite, and when all slots are busy; no playing
// voice is cut to make room.
Mixer::VoiceId Mixer::Play(std::shared_ptr<const AudioSamples> samples, float volume, float pitch) {
    if (!samples || samples->frames() == 0 || samples->sampleRate <= 0) return 0;
    if (samples->channels != 1 && samples->channels != 2) return 0;
    if (!(pitch > 0.0f) || !std::isfinite(pitch)) return 0;
    for (Voice& v : voices_) {
        if (v.samples) continue;
        v.samples = std::move(samples);
        v.id = ++nextId_;
        // The counter may wrap round to 0, which callers read as "not played".
        if (v.id == 0) v.id = ++nextId_;
        v.position = 0.0;
        // Source frames per output frame: a 44100 Hz clip at pitch 2 in a 48000 Hz mix steps by
        // 1.8375.
        v.step = std::clamp(pitch, kMinPitch, kMaxPitch) * static_cast<double>(v.samples->sampleRate) / sampleRate_;
        v.volume = std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f;
        // No ramp in: the clip's own envelope starts at zero.
        v.gain = v.volume * typeVolume(AudioType::Sound);
        v.stopping = false;
        return v.id;
    }
    return 0;
}

// Only marks the voice. It ramps down over the following frames and keeps its slot until then, so
// IsPlaying and playingVoices still count it.
void Mixer::Stop(VoiceId id) {
    if (id == 0) return;
    for (Voice& v : voices_)
        if (v.samples && v.id == id) v.stopping = true;
}

// Clips only; the music goes on until StopMusic.
void Mixer::StopAll() {
    for (Voice& v : voices_)
        if (v.samples) v.stopping = true;
}

bool Mixer::IsPlaying(VoiceId id) const {
    if (id == 0) return false;
    for (const Voice& v : voices_)
        if (v.samples && v.id == id) return true;
    return false;
}

int Mixer::playingVoices() const {
    int n = 0;
    for (const Voice& v : voices_)
        if (v.samples) ++n;
    return n;
}

namespace {
// The same loop: the same object, or two wrappers of the same samples.
bool SameLoop(const std::shared_ptr<PendingSamples>& a, const std::shared_ptr<PendingSamples>& b) {
    if (a == b) return true;
    // Two loops that are both still unrendered give null here, and must not pass for the same one.
    return a && b && a->TryGet() && a->TryGet() == b->TryGet();
}
}  // namespace

void Mixer::PlayMusic(std::shared_ptr<const AudioSamples> loop, float volume, float fadeSeconds) {
    if (!loop) return;
    PlayMusic(std::make_shared<PendingSamples>(std::move(loop)), volume, fadeSeconds);
}

// Slot 0 holds the music asked for last, slot 1 the one it replaced. A loop with no frames, a bad
// rate or an unsupported channel count is ignored, and what plays now stays.
void Mixer::PlayMusic(std::shared_ptr<PendingSamples> loop, float volume, float fadeSeconds) {
    if (!loop || loop->frames() == 0 || loop->sampleRate() <= 0) return;
    if (loop->channels() != 1 && loop->channels() != 2) return;
    volume = std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f;
    if (SameLoop(music_[1].samples, loop) && !SameLoop(music_[0].samples, loop)) std::swap(music_[0], music_[1]);
    MusicVoice& current = music_[0];
    // Asking again for the current loop keeps its place and its present fade level, so music that
    // was fading out after StopMusic climbs back from there instead of restarting.
    if (SameLoop(current.samples, loop)) {
        current.volume = volume;
        current.fadeTarget = 1.0f;
        current.fadeStep = FadeStep(fadeSeconds);
        return;
    }
    if (current.samples) {
        // The old loop fades out beside the new one (a third one, if any, is cut).
        music_[1] = std::move(current);
        music_[1].fadeTarget = 0.0f;
        music_[1].fadeStep = FadeStep(fadeSeconds);
    }
    current = MusicVoice{};
    current.samples = std::move(loop);
    current.step = static_cast<double>(current.samples->sampleRate()) / sampleRate_;
    current.volume = volume;
    // Without a fade time the loop starts at full level at once.
    current.fade = fadeSeconds > 0.0f ? 0.0f : 1.0f;
    current.fadeTarget = 1.0f;
    current.fadeStep = FadeStep(fadeSeconds);
    current.groupGain = typeVolume(AudioType::Music);
    // Music started during a pause begins silent and waits at its first frame until the pause
    // ends.
    current.pauseGain = musicPaused_ ? 0.0f : 1.0f;
}

void Mixer::StopMusic(float fadeSeconds) {
    for (MusicVoice& m : music_) {
        if (!m.samples) continue;
        m.fadeTarget = 0.0f;
        m.fadeStep = std::max(m.fadeStep, FadeStep(fadeSeconds));
    }
}

// May block until a render is done, so it is for callers that can wait. Mix never waits: it leaves
// an unrendered loop silent.
void Mixer::WaitForMusic() {
    for (MusicVoice& m : music_)
        if (m.samples) m.samples->Get();
}

bool Mixer::musicPlaying() const { return music_[0].samples || music_[1].samples; }

// An unknown type is ignored and a non-finite volume counts as 0. Playing sounds ramp to the new
// value frame by frame.
void Mixer::SetTypeVolume(AudioType type, float volume) {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= kAudioTypeCount) return;
    typeVolume_[i] = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

// Adds one clip to the buffer. With a null buffer it moves the gain and place and ends the voice
// just the same, only without reading samples; SkipVoice relies on that.
void Mixer::MixVoice(Voice& v, float* out, int frames) {
    const AudioSamples& s = *v.samples;
    const float* data = s.data.data();
    const std::size_t count = s.frames();
    const int channels = s.channels;
    const float group = typeVolume(AudioType::Sound);
    for (int f = 0; f < frames; ++f) {
        const float target = v.stopping ? 0.0f : v.volume * group;
        v.gain = MoveTowards(v.gain, target, rampStep_);
        if (v.stopping && v.gain == 0.0f) {
            // This may free the samples that s and data refer to, so the loop must end here.
            v.samples.reset();
            return;
        }
        const std::size_t i = static_cast<std::size_t>(v.position);
        if (i >= count) {
            v.samples.reset();
            return;
        }
        if (!out) {
            v.position += v.step;
            continue;
        }
        // Blends two neighbouring frames: at position 2.25 the result is frame 2 plus a quarter of
        // the way to frame 3.
        const float frac = static_cast<float>(v.position - static_cast<double>(i));
        const bool last = i + 1 >= count;  // the sound fades into silence past its last frame
        float left, right;
        if (channels == 1) {
            const float a = data[i];
            const float b = last ? 0.0f : data[i + 1];
            left = right = a + (b - a) * frac;
        } else {
            const float al = data[2 * i], ar = data[2 * i + 1];
            const float bl = last ? 0.0f : data[2 * i + 2], br = last ? 0.0f : data[2 * i + 3];
            left = al + (bl - al) * frac;
            right = ar + (br - ar) * frac;
        }
        out[2 * f] += left * v.gain;
        out[2 * f + 1] += right * v.gain;
        v.position += v.step;
    }
}

// Adds one loop to the buffer; SkipMusic passes a null buffer to move it on without sound. The
// length comes from the PendingSamples itself, so the place can advance before the samples exist.
void Mixer::MixMusic(MusicVoice& m, float* out, int frames) {
    // Not made yet: silence of the loop's length, so the place is kept.
    const AudioSamples* s = out ? m.samples->TryGet() : nullptr;
    const float* data = s ? s->data.data() : nullptr;
    const std::size_t count = m.samples->frames();
    const double length = static_cast<double>(count);
    const int channels = m.samples->channels();
    const float group = typeVolume(AudioType::Music);
    const float pauseTarget = musicPaused_ ? 0.0f : 1.0f;
    const float pauseStep = FadeStep(kPauseFade);
    for (int f = 0; f < frames; ++f) {
        m.pauseGain = MoveTowards(m.pauseGain, pauseTarget, pauseStep);
        // Returning before the fade moves means that a pause also holds a fade where it is.
        if (m.pauseGain == 0.0f) return;  // paused and silent: the loop keeps its place
        m.fade = MoveTowards(m.fade, m.fadeTarget, m.fadeStep);
        m.groupGain = MoveTowards(m.groupGain, group, rampStep_);
        if (m.fade == 0.0f && m.fadeTarget == 0.0f) {
            m.samples.reset();
            return;
        }
        if (data) {
            const std::size_t i = static_cast<std::size_t>(m.position);
            // In a loop of 1000 frames, position 999.5 blends frames 999 and 0 half and half.
            const std::size_t j = i + 1 < count ? i + 1 : 0;  // the loop's first frame follows its last
            const float frac = static_cast<float>(m.position - static_cast<double>(i));
            float left, right;
            if (channels == 1) {
                left = right = data[i] + (data[j] - data[i]) * frac;
            } else {
                left = data[2 * i] + (data[2 * j] - data[2 * i]) * frac;
                right = data[2 * i + 1] + (data[2 * j + 1] - data[2 * i + 1]) * frac;
            }
            const float gain = m.fade * m.volume * m.groupGain * m.pauseGain;
            out[2 * f] += left * gain;
            out[2 * f + 1] += right * gain;
        }
        m.position += m.step;
        // Subtracting keeps the fraction: with length 1000, 1000.5 becomes 0.5, not 0. One
        // subtraction is enough while a step is no longer than the loop.
        if (m.position >= length) m.position -= length;
    }
}

namespace {

// Whole-frame steps from a whole frame add up exactly, so they are added at
// once; any other step is added frame by frame, as the mix adds it, so the
// sums round the same.
bool WholeSteps(double position, double step, std::int64_t frames) {
    // Below 2^52 a double holds whole numbers exactly, so a single addition equals many steps of
    // 1.
    return step == 1.0 && position == std::floor(position) && position + static_cast<double>(frames) < 0x1p52;
}

// A clip's place after `frames` frames, as MixVoice moves it; false when it
// runs past its last frame (`count`) meanwhile.
bool RunClip(double& position, double step, std::int64_t frames, double count) {
    if (frames <= 0) return true;
    if (WholeSteps(position, step, frames)) {
        // The mix tests the place before each step, so the last test falls at frames - 1. With
        // count 100 and position 90, 10 frames pass and leave 100, and the voice ends on the next
        // frame; 11 frames end it now.
        if (position + static_cast<double>(frames - 1) >= count) return false;
        position += static_cast<double>(frames);
        return true;
    }
    for (std::int64_t f = 0; f < frames; ++f) {
        if (position >= count) return false;
        position += step;
    }
    return true;
}

// A loop's place after `frames` frames, as MixMusic moves it.
double RunLoop(double position, double step, std::int64_t frames, double length) {
    // For whole numbers the remainder equals wrapping at each pass: position 990 plus 25 frames in
    // a loop of 1000 gives 15.
    if (WholeSteps(position, step, frames)) return std::fmod(position + static_cast<double>(frames), length);
    for (std::int64_t f = 0; f < frames; ++f) {
        position += step;
        if (position >= length) position -= length;
    }
    return position;
}

}  // namespace

void Mixer::SkipVoice(Voice& v, std::int64_t frames) {
    const float target = v.stopping ? 0.0f : v.volume * typeVolume(AudioType::Sound);
    // A ramp (at most kVolumeRamp long) goes frame by frame, as in the mix.
    for (; frames > 0 && v.samples && v.gain != target; --frames) MixVoice(v, nullptr, 1);
    // When the ramp outlasts the skip, frames is 0 here and a stopping voice must keep its slot to
    // finish fading later.
    if (!v.samples || frames == 0) return;
    // Steady from here: a stopped voice ends on its next frame, any other runs on.
    if (v.stopping || !RunClip(v.position, v.step, frames, static_cast<double>(v.samples->frames())))
        v.samples.reset();
}

void Mixer::SkipMusic(MusicVoice& m, std::int64_t frames) {
    const float group = typeVolume(AudioType::Music);
    const float pauseTarget = musicPaused_ ? 0.0f : 1.0f;
    // Fades and ramps go frame by frame, as in the mix.
    for (; frames > 0 && m.samples && !(m.pauseGain == pauseTarget && m.fade == m.fadeTarget && m.groupGain == group);
         --frames) {
        MixMusic(m, nullptr, 1);
        if (m.pauseGain == 0.0f && pauseTarget == 0.0f) return;  // held until the pause ends
    }
    if (!m.samples || frames == 0) return;
    if (m.pauseGain == 0.0f) return;  // paused and silent: the loop keeps its place
    if (m.fade == 0.0f && m.fadeTarget == 0.0f) {
        m.samples.reset();
        return;
    }
    m.position = RunLoop(m.position, m.step, frames, static_cast<double>(m.samples->frames()));
}

void Mixer::Skip(std::int64_t frames) {
    if (frames <= 0) return;
    // The last frames are mixed for real to refill the limiter. At 48000 Hz its latency is 96
    // frames, so a skip of 512 moves 416 on and mixes 96. skipTail_ must have room for that many
    // stereo frames.
    const int tail = static_cast<int>(std::min<std::int64_t>(frames, limiter_.latencyFrames()));
    const std::int64_t skipped = frames - tail;
    if (skipped > 0) {
        for (MusicVoice& m : music_)
            if (m.samples) SkipMusic(m, skipped);
        for (Voice& v : voices_)
            if (v.samples) SkipVoice(v, skipped);
        // Stops once the gain reaches 0, so a long skip does not count on for nothing.
        for (std::int64_t f = 0; f < skipped && masterGain_ > 0.0f && quitting_; ++f)
            masterGain_ = MoveTowards(masterGain_, 0.0f, quitStep_);
        framesMixed_ += skipped;
        // The delay line still holds sound from before the skipped stretch, which must not come
        // out after it.
        limiter_.Reset();
    }
    // What the limiter's delay line would hold by now.
    Mix(skipTail_.data(), tail);
}

void Mixer::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    // Voices add to the buffer, so it has to start at zero.
    std::fill(out, out + static_cast<std::size_t>(frames) * kChannels, 0.0f);
    for (MusicVoice& m : music_)
        if (m.samples) MixMusic(m, out, frames);
    for (Voice& v : voices_)
        if (v.samples) MixVoice(v, out, frames);
    if (quitting_) {
        for (int f = 0; f < frames; ++f) {
            masterGain_ = MoveTowards(masterGain_, 0.0f, quitStep_);
            out[2 * f] *= masterGain_;
            out[2 * f + 1] *= masterGain_;
        }
    }
    // Comes after the quit fade, so the output turns silent latencyFrames() later than masterGain_
    // reaches 0.
    limiter_.Process(out, frames);
    framesMixed_ += frames;
}

}  // namespace engine
