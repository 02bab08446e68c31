#include "engine/audio/pending_samples.h"

#include <system_error>

#include "engine/core/log.h"

namespace engine {

PendingSamples::PendingSamples(std::shared_ptr<const AudioSamples> ready)
    : sampleRate_(ready ? ready->sampleRate : 48000),
      channels_(ready ? ready->channels : 1),
      frames_(ready ? ready->frames() : 0),
      started_(true),
      samples_(ready ? std::move(ready) : std::make_shared<const AudioSamples>()) {
    warningTaken_ = true;
    ready_.store(samples_.get(), std::memory_order_release);
}

PendingSamples::PendingSamples(int sampleRate, int channels, std::size_t frames, Render render)
    : sampleRate_(sampleRate), channels_(channels), frames_(frames), render_(std::move(render)) {}

PendingSamples::~PendingSamples() {
    if (worker_.joinable()) worker_.join();
}

void PendingSamples::Finish(Rendered rendered) {
    auto samples = std::make_shared<const AudioSamples>(std::move(rendered.samples));
    {
        std::lock_guard lock(mutex_);
        samples_ = std::move(samples);
        warning_ = std::move(rendered.warning);
        ready_.store(samples_.get(), std::memory_order_release);
    }
    done_.notify_all();
}

void PendingSamples::StartRendering() {
    std::unique_lock lock(mutex_);
    if (started_) return;
    started_ = true;
#if !defined(__EMSCRIPTEN__)
    // The worker only reads render_ (set before, never changed) and hands its result over under the lock.
    try {
        worker_ = std::thread([this] { Finish(render_()); });
        return;
    } catch (const std::system_error&) {
        // No thread to be had (a process at its limit): rendered here instead.
    }
#endif
    // The browser build has no threads: there the samples are made here, before the music starts.
    lock.unlock();
    Finish(render_());
}

const std::shared_ptr<const AudioSamples>& PendingSamples::Get() {
    bool renderHere = false;
    {
        std::unique_lock lock(mutex_);
        if (!started_) {
            started_ = true;
            renderHere = true;
        } else {
            done_.wait(lock, [this] { return samples_ != nullptr; });
        }
    }
    if (renderHere) Finish(render_());
    if (std::optional<std::string> warning = TakeWarning()) LogWarning(*warning);
    return samples_;
}

std::optional<std::string> PendingSamples::TakeWarning() {
    if (!TryGet() || warningTaken_.load(std::memory_order_relaxed)) return std::nullopt;
    std::lock_guard lock(mutex_);
    if (warningTaken_.exchange(true)) return std::nullopt;
    if (warning_.empty()) return std::nullopt;
    return std::move(warning_);
}

}  // namespace engine
