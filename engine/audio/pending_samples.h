#pragma once
// Samples made off the start-up path. Their length is known at once, so the
// mixer keeps its place in a loop before the samples exist (it plays silence
// there); the samples come from a worker thread (StartRendering) or from the
// first caller that must have them (Get), whichever comes first. The render
// is a pure function of what it was given, so the samples are the same
// either way: a headless run that listens (the null device keeping its
// output) waits for them and hears the same samples at the same times.
//
//     auto loop = std::make_shared<PendingSamples>(48000, 2, frames, render);
//     loop->StartRendering();        // a window with sound: on a worker
//     mixer.PlayMusic(loop, 1, 1);   // silent until the samples are there
//     loop->Get();                   // or here, on this thread
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/audio_types.h"

namespace engine {

class PendingSamples {
public:
    struct Rendered {
        AudioSamples samples;
        std::string warning;  // for the game thread's log (the log is not for other threads); empty: none
    };
    // Runs on a worker or on the caller of Get: it must touch nothing shared.
    using Render = std::function<Rendered()>;

    // Samples that exist already (never null inside).
    explicit PendingSamples(std::shared_ptr<const AudioSamples> ready);
    // Samples of this shape, made by render later; frames must be what it makes.
    PendingSamples(int sampleRate, int channels, std::size_t frames, Render render);
    // Waits for a worker still rendering.
    ~PendingSamples();
    PendingSamples(const PendingSamples&) = delete;
    PendingSamples& operator=(const PendingSamples&) = delete;

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return frames_; }

    // Starts rendering on a worker thread; nothing when rendering or rendered already.
    void StartRendering();
    // The samples once made, else null. Never waits: the audio thread calls it.
    // The pointer stays valid while this object lives.
    const AudioSamples* TryGet() const { return ready_.load(std::memory_order_acquire); }
    // The samples: rendered on this thread when nobody has started, else
    // waited for. Never null. Logs the render's warning (game thread only).
    const std::shared_ptr<const AudioSamples>& Get();
    // The render's warning, once, when it has finished with one; for the game
    // thread to log.
    std::optional<std::string> TakeWarning();

private:
    void Finish(Rendered rendered);

    int sampleRate_;
    int channels_;
    std::size_t frames_;
    Render render_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool started_ = false;
    std::shared_ptr<const AudioSamples> samples_;  // set once, under mutex_
    std::atomic<const AudioSamples*> ready_{nullptr};
    std::string warning_;
    std::atomic<bool> warningTaken_{false};  // a cheap check for the game thread's every frame
    std::thread worker_;
};

}  // namespace engine
