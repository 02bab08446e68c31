/*
 * Turns linear progress into eased progress with one closed formula per kind, and gives each
 * kind's name. Both functions are plain switches over Ease without shared state, and both still
 * answer for a value outside the enumeration.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine {

float EaseValue(Ease ease, float t) {
    // The ends are returned as they are so that a finished animation sits
    // exactly on its end value, whatever rounding the formula has.
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    constexpr float halfPi = std::numbers::pi_v<float> * 0.5f;
    // u runs from -1 up to 0, so formulas built on it measure back from the end: at t = 0.5, u is
    // -0.5 and QuadOut gives 1 - 0.25 = 0.75.
    const float u = t - 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::QuadIn: return t * t;
        case Ease::QuadOut: return 1.0f - u * u;
        case Ease::CubicIn: return t * t * t;
        case Ease::CubicOut: return 1.0f + u * u * u;
        case Ease::SineIn: return 1.0f - std::cos(t * halfPi);
        case Ease::SineOut: return std::sin(t * halfPi);
        case Ease::SineInOut: return 0.5f * (1.0f - std::cos(t * std::numbers::pi_v<float>));
        case Ease::CircOut: return std::sqrt(1.0f - u * u);
        case Ease::BackIn: return (kBackOvershoot + 1.0f) * t * t * t - kBackOvershoot * t * t;
        case Ease::BackOut: return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
    }
    // Reached only by a value outside the enumeration, which then moves linearly.
    return t;
}

// These strings match EnumNames<Ease> in ease.h; a new kind needs an entry in both, and a formula
// above.
const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear: return "Linear";
        case Ease::QuadIn: return "QuadIn";
        case Ease::QuadOut: return "QuadOut";
        case Ease::CubicIn: return "CubicIn";
        case Ease::CubicOut: return "CubicOut";
        case Ease::SineIn: return "SineIn";
        case Ease::SineOut: return "SineOut";
        case Ease::SineInOut: return "SineInOut";
        case Ease::CircOut: return "CircOut";
        case Ease::BackIn: return "BackIn";
        case Ease::BackOut: return "BackOut";
    }
    return "?";
}

}  // namespace engine
