#pragma once
// Easing functions: map the linear progress of an animation (0..1) to the
// eased progress. Every function returns exactly 0 at 0 and exactly 1 at 1;
// the Back kinds overshoot in between (below 0 or above 1).
#include <utility>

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

// Authored easings are written by name ("CubicOut").
template <class E>
struct EnumNames;
template <>
struct EnumNames<Ease> {
    static constexpr std::pair<Ease, const char*> values[] = {
        {Ease::Linear, "Linear"},   {Ease::QuadIn, "QuadIn"},       {Ease::QuadOut, "QuadOut"},
        {Ease::CubicIn, "CubicIn"}, {Ease::CubicOut, "CubicOut"},   {Ease::SineIn, "SineIn"},
        {Ease::SineOut, "SineOut"}, {Ease::SineInOut, "SineInOut"}, {Ease::CircOut, "CircOut"},
        {Ease::BackIn, "BackIn"},   {Ease::BackOut, "BackOut"},
    };
};

}  // namespace engine
