#pragma once
// Easing functions: map the linear progress of an animation (0..1) to the
// eased progress. Every function returns exactly 0 at 0 and exactly 1 at 1;
// the Back kinds overshoot in between (below 0 or above 1).
namespace engine {

enum class Ease {
    Linear,
    QuadIn,
    QuadOut,
    CubicIn,
    CubicOut,
    SineIn,
    SineOut,
    SineInOut,
    CircOut,
    BackIn,
    BackOut,
};

// Overshoot of BackIn/BackOut: about 10% past the end.
inline constexpr float kBackOvershoot = 1.70158f;

// Eased progress; t is clamped to [0, 1].
float EaseValue(Ease ease, float t);

// "QuadOut" etc.; "?" for a value outside the enumeration.
const char* EaseName(Ease ease);

}  // namespace engine
