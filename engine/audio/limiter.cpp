#include "engine/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The climb back is exponential and would stall a hair below 1 in float,
// leaving every later frame scaled: it never rises by less than this a frame,
// and this close to 1 it is 1.
constexpr float kLeastRise = 1e-6f;
constexpr float kBackToOne = 1e-4f;
}  // namespace

Limiter::Limiter(int sampleRate) {
    const int rate = sampleRate > 0 ? sampleRate : 48000;
    latency_ = std::clamp(static_cast<int>(std::lround(kLookahead * rate)), 1, kMaxLatencyFrames);
    holdFrames_ = static_cast<int>(std::lround(kHold * rate));
    release_ = 1.0f - std::exp(-1.0f / (kRelease * static_cast<float>(rate)));
}

void Limiter::Reset() {
    line_.fill(Frame{});
    head_ = 0;
    loud_ = 0;
    hold_ = 0;
    gain_ = 1.0f;
}

void Limiter::Process(float* stereo, int frames) {
    const int size = latency_ + 1;
    for (int f = 0; f < frames; ++f) {
        // The line holds the last `latency_` inputs; the new one takes the slot
        // freed a frame ago, and the oldest (head_) is output now.
        Frame& in = line_[static_cast<std::size_t>((head_ + latency_) % size)];
        Frame out = line_[static_cast<std::size_t>(head_)];
        if (out.limit < 1.0f) --loud_;
        in.left = stereo[2 * f];
        in.right = stereo[2 * f + 1];
        const float peak = std::max(std::abs(in.left), std::abs(in.right));
        in.limit = peak > kCeiling ? kCeiling / peak : 1.0f;
        if (!std::isfinite(in.limit)) in.limit = 0.0f;
        if (in.limit < 1.0f) ++loud_;

        float next = hold_ > 0 ? gain_ : gain_ + std::max((1.0f - gain_) * release_, kLeastRise);
        if (1.0f - next < kBackToOne) next = 1.0f;  // also caps the climb at 1
        bool pressed = false;
        if (loud_ > 0 || out.limit < 1.0f) {
            // Each loud frame d frames from leaving pulls the gain down a
            // straight line that meets its limit when it leaves.
            for (int d = 0; d <= latency_; ++d) {
                const Frame& w = d == 0 ? out : line_[static_cast<std::size_t>((head_ + d) % size)];
                if (w.limit >= 1.0f) continue;
                const float line = gain_ + (w.limit - gain_) / static_cast<float>(d + 1);
                if (line < next) {
                    next = line;
                    pressed = true;
                }
            }
        }
        if (pressed) hold_ = holdFrames_;
        else if (hold_ > 0) --hold_;
        gain_ = next;
        // The clamp only catches the last bit of rounding in limit * peak.
        stereo[2 * f] = std::clamp(out.left * gain_, -kCeiling, kCeiling);
        stereo[2 * f + 1] = std::clamp(out.right * gain_, -kCeiling, kCeiling);
        head_ = (head_ + 1) % size;
    }
}

}  // namespace engine
