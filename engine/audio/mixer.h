#pragma once
// The mixer: sums the playing clips and the looping music into interleaved
// float stereo at one sample rate (44.1 or 48 kHz). Pure CPU: the audio device
// calls Mix from its thread, tests call it directly and read the buffer.
//
// Threading: the mixer has no lock of its own. Every call that changes or
// reads its state from the game thread goes through the device's lock
// (AudioDevice::Guard), and Mix runs under the same lock.
//
// Mix never allocates: voices live in fixed arrays. A clip asked to play while
// all kMaxVoices are busy is dropped. The sum goes through a look-ahead
// limiter (limiter.h), so everything is heard latencyFrames() late.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/audio_types.h"
#include "engine/audio/limiter.h"
#include "engine/audio/pending_samples.h"

namespace engine {

class Mixer {
public:
    static constexpr int kChannels = 2;
    static constexpr int kMaxVoices = 32;
    // Seconds a volume change or a stop takes to reach its new level: short
    // enough to feel immediate, long enough that a waveform cut mid-swing does
    // not click.
    static constexpr float kVolumeRamp = 0.01f;
    // Seconds the whole output takes to fade to silence when the program
    // quits, so the stream ends on zero instead of mid-wave (a click).
    static constexpr float kQuitFade = 0.012f;

    using VoiceId = std::uint32_t;  // 0 = no voice

    explicit Mixer(int sampleRate = 48000);

    int sampleRate() const { return sampleRate_; }
    // Frames between a sample being mixed and it leaving Mix (the limiter's look-ahead).
    int latencyFrames() const { return limiter_.latencyFrames(); }
    // Frames (and seconds) mixed since the mixer was made; the clock the
    // controller measures repeat delays with.
    std::int64_t framesMixed() const { return framesMixed_; }
    double time() const { return static_cast<double>(framesMixed_) / sampleRate_; }

    // Starts a clip. volume >= 0 multiplies the samples; pitch > 0 is the
    // playback rate (2 = an octave up, half as long). Returns 0, with nothing
    // started, for empty samples, a bad pitch or no free voice.
    VoiceId Play(std::shared_ptr<const AudioSamples> samples, float volume = 1.0f, float pitch = 1.0f);
    // Fades the voice out over kVolumeRamp; unknown or finished ids are ignored.
    void Stop(VoiceId id);
    void StopAll();
    bool IsPlaying(VoiceId id) const;
    int playingVoices() const;

    // Loops the samples as the music, fading in over fadeSeconds. The same
    // loop already on (or fading out) is brought back to full without a
    // restart; another loop crossfades with it. A loop whose samples are not
    // made yet plays as silence of its length, keeping its place, until they are.
    void PlayMusic(std::shared_ptr<PendingSamples> loop, float volume, float fadeSeconds);
    void PlayMusic(std::shared_ptr<const AudioSamples> loop, float volume, float fadeSeconds);
    // Makes the samples of the music playing (or fading) that are not made
    // yet, or waits for them: from here on the mix has no silent stand-ins.
    void WaitForMusic();
    // Fades the music out over fadeSeconds (at least kVolumeRamp), then stops it.
    void StopMusic(float fadeSeconds);
    // True while some music is audible or fading.
    bool musicPlaying() const;
    // The game's pause (focus lost, the player's pause key): the music fades
    // out over kPauseFade and holds its place, and fades back in when the
    // pause ends. Sounds already playing finish as they are.
    static constexpr float kPauseFade = 0.4f;
    void SetMusicPaused(bool paused) { musicPaused_ = paused; }
    bool musicPaused() const { return musicPaused_; }

    // Volume of a whole group (music or sounds), 0..1; applied to voices
    // already playing too, over kVolumeRamp.
    void SetTypeVolume(AudioType type, float volume);
    float typeVolume(AudioType type) const { return typeVolume_[static_cast<int>(type)]; }

    // Fades the whole output to silence over kQuitFade and keeps it silent:
    // the last thing before the device closes. quietNow() turns true once
    // the faded end has left Mix.
    void FadeOutForQuit() { quitting_ = true; }
    bool quietNow() const { return quitting_ && masterGain_ == 0.0f && limiter_.atRest(); }

    // Writes `frames` frames of interleaved stereo to out, replacing what was there.
    void Mix(float* out, int frames);
    // Moves on `frames` frames exactly as Mix would (every position, fade,
    // gain and ending the same, bit for bit) without making a sample: for
    // output nobody listens to, so a later listener hears what it would have.
    // The limiter starts afresh: the last latencyFrames() frames are mixed for
    // real to fill its delay line, so what follows is the same bits as Mix
    // whenever the mix was not being turned down at the time.
    void Skip(std::int64_t frames);

private:
    struct Voice {
        std::shared_ptr<const AudioSamples> samples;
        VoiceId id = 0;
        double position = 0.0;  // in source frames
        double step = 1.0;      // source frames per output frame
        float volume = 1.0f;
        float gain = 0.0f;      // current level; moves towards volume * group volume
        bool stopping = false;
    };
    struct MusicVoice {
        std::shared_ptr<PendingSamples> samples;
        double position = 0.0;
        double step = 1.0;
        float volume = 1.0f;
        float fade = 0.0f;       // 0..1
        float fadeTarget = 0.0f;
        float fadeStep = 0.0f;   // per output frame
        float groupGain = 0.0f;  // follows the music volume
        float pauseGain = 1.0f;  // 0 while the game is paused (fades)
    };

    // out null: the state moves on, no sample is made (Skip).
    void MixVoice(Voice& voice, float* out, int frames);
    void MixMusic(MusicVoice& music, float* out, int frames);
    void SkipVoice(Voice& voice, std::int64_t frames);
    void SkipMusic(MusicVoice& music, std::int64_t frames);
    float FadeStep(float seconds) const;

    int sampleRate_;
    float rampStep_;  // gain change per frame for kVolumeRamp
    std::int64_t framesMixed_ = 0;
    VoiceId nextId_ = 0;
    std::array<Voice, kMaxVoices> voices_;
    std::array<MusicVoice, 2> music_;  // [0] the current loop, [1] one fading out
    std::array<float, kAudioTypeCount> typeVolume_{1.0f, 1.0f};
    bool musicPaused_ = false;
    Limiter limiter_;
    std::array<float, Limiter::kMaxLatencyFrames * kChannels> skipTail_{};  // Skip's last frames are mixed here
    bool quitting_ = false;
    float masterGain_ = 1.0f;
    float quitStep_;  // per frame
};

}  // namespace engine
