#pragma once
// An authored curve: keyframes (time, value, in and out tangents) joined by
// cubic Hermite segments; used as a custom easing and for tuning curves.
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key, value units per time unit
    float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
public:
    std::vector<Keyframe> keys;  // sorted by time

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // Value at time t; clamps to the first and last key; 0 with no keys.
    float Evaluate(float t) const;
    bool empty() const { return keys.empty(); }
};

}  // namespace engine
