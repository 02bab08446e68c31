#pragma once
// The mix's last stage: a look-ahead peak limiter. The output is the input
// delayed by latencyFrames(), times one gain for both channels; the gain ramps
// down in straight lines that reach each loud frame's own limit exactly when
// that frame leaves, holds a moment, then creeps back to 1. So a pile-up is
// turned down as a whole instead of having its wave tops bent, and no output
// sample ever passes kCeiling.
//
// Never allocates: the delay line is a fixed array.
#include <array>

namespace engine {

class Limiter {
public:
    // Highest output level (about -0.9 dBFS): the room left under full scale
    // is for the device's own resampling, whose curves can overshoot a little.
    static constexpr float kCeiling = 0.9f;
    // Seconds the output lags the input: the time the gain has to come down
    // before a peak. Shorter makes the turn-down an audible tick on bass.
    static constexpr float kLookahead = 0.002f;
    // Seconds the gain stays down after the last loud frame, so it does not
    // ripple between the peaks of a low note.
    static constexpr float kHold = 0.012f;
    // Seconds (time constant) of the climb back to 1: quicker pumps audibly,
    // slower keeps a loud moment's dip over the quiet that follows.
    static constexpr float kRelease = 0.12f;
    static constexpr int kMaxLatencyFrames = 400;  // kLookahead up to 192 kHz

    explicit Limiter(int sampleRate = 48000);

    int latencyFrames() const { return latency_; }
    // Replaces `frames` frames of interleaved stereo in place with the limited,
    // delayed output.
    void Process(float* stereo, int frames);
    // Forgets the delay line and brings the gain back to 1 (the mixer after a
    // stretch nobody listened to).
    void Reset();
    float gain() const { return gain_; }
    // Gain back at 1 and nothing loud waiting in the delay line.
    bool atRest() const { return gain_ == 1.0f && loud_ == 0; }

private:
    struct Frame {
        float left = 0.0f, right = 0.0f;
        float limit = 1.0f;  // the gain this frame needs to stay under the ceiling
    };
    int latency_;
    int holdFrames_;
    float release_;  // fraction of the way back to 1 per frame
    std::array<Frame, kMaxLatencyFrames + 1> line_{};
    int head_ = 0;   // the oldest frame: the next one out
    int loud_ = 0;   // frames in the line with limit < 1
    int hold_ = 0;
    float gain_ = 1.0f;
};

}  // namespace engine
