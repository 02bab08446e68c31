#pragma once
// Where the mixer's output goes. The app opens one device at start:
//     engine::audio::OpenDevice(options.headless);   // SDL's output, or the null device
//     world.GetOrAddSystem<engine::AudioSystem>();   // feeds the null device
// and closes it on the way out (engine::audio::CloseDevice()).
//
// The SDL device mixes on SDL's audio thread; the null device mixes on the
// caller's thread as the world's time passes, and can keep what it mixed so
// tests can look at the samples.
#include <cstdint>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/world.h"

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Only touch while a Guard is held (the SDL thread reads it meanwhile).
    Mixer& mixer() { return mixer_; }
    virtual bool isNull() const = 0;

    // Holds the audio thread off while the mixer's state is read or changed.
    // Keep the section short: the sound stutters while it is held.
    class Guard {
    public:
        explicit Guard(AudioDevice& device) : device_(device) { device_.Lock(); }
        ~Guard() { device_.Unlock(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        AudioDevice& device_;
    };

protected:
    explicit AudioDevice(int sampleRate) : mixer_(sampleRate) {}
    virtual void Lock() {}
    virtual void Unlock() {}

private:
    Mixer mixer_;
};

// Mixes only when told to, on the calling thread: headless runs and tests.
class NullAudioDevice final : public AudioDevice {
public:
    // Frames mixed per step, so the output of a long Advance is built in
    // pieces of the size a real device asks for.
    static constexpr int kBlockFrames = 512;

    explicit NullAudioDevice(int sampleRate = 48000);
    bool isNull() const override { return true; }

    // Mixes the frames that fall within the next `seconds` (the fraction of a
    // frame left over is carried to the next call).
    void Advance(double seconds);
    // Mixes exactly this many frames.
    void MixFrames(std::int64_t frames);

    // While on, everything mixed is appended to output() (interleaved stereo),
    // and music not rendered yet is rendered (or waited for) before it is
    // mixed; off (the default) nothing listens, so nothing is mixed: the
    // mixer only moves every sound and the music on as mixing would
    // (Mixer::Skip), and a later listener hears the same.
    void KeepOutput(bool keep) { keep_ = keep; }
    const std::vector<float>& output() const { return output_; }
    void ClearOutput() { output_.clear(); }

private:
    std::vector<float> block_;
    std::vector<float> output_;
    double carry_ = 0.0;  // frames owed from earlier Advance calls
    bool keep_ = false;
};

namespace audio {

// Opens the device the game plays through, closing any open one first:
// headless gives the null device; otherwise SDL's default output at 48 kHz
// stereo, falling back to the null device (with a warning) when SDL has no
// audio. The saved volumes and any music already asked for are applied to it.
AudioDevice& OpenDevice(bool headless);
// Stops and closes the device; sounds asked for afterwards are not played.
void CloseDevice();
// The open device; null before OpenDevice and after CloseDevice.
AudioDevice* Device();
// The open device when it is the null one, else null.
NullAudioDevice* NullDevice();

}  // namespace audio

// Feeds the null device with each frame's unscaled time (so audio keeps time
// while the game is paused) and keeps the mixer's group volumes in step with
// the saved ones. Add it to the world that runs the game; with the SDL device
// it only does the second.
class AudioSystem final : public WorldSystem {
public:
    void Update(World& world) override;
};

}  // namespace engine
