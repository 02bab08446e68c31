#pragma once
// Time as the game reads it. All values in seconds.
// deltaTime is the scaled frame time, or the fixed step while fixed steps run.
#include <cstdint>

namespace engine {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;   // one physics step
    // Longest frame the loop accepts; a longer stall is cut to this so the
    // fixed steps cannot pile up (at most 5 fixed steps per frame).
    static constexpr float kMaximumDeltaTime = 0.1f;

    float timeScale = 1.0f;
    float deltaTime = 0.0f;          // scaled; equals fixedDeltaTime inside a fixed step
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = kFixedDeltaTime;
    double time = 0.0;               // scaled time since start
    double unscaledTime = 0.0;
    double fixedTime = 0.0;          // scaled time of the current/last fixed step
    double timeSinceSceneLoad = 0.0; // scaled time since the last scene load
    std::int64_t frameCount = 0;     // frames completed so far
    bool inFixedStep = false;
};

}  // namespace engine
