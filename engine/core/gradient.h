#pragma once
// A colour gradient over time 0..1: colour keys and alpha keys, evaluated
// apart and joined (rgb from the colour keys, a from the alpha keys), each
// blended linearly between neighbouring keys and held past the first and last.
// Authored as
//   {"colorKeys": [{"color": [1, 0, 0, 1], "time": 0}, ...],
//    "alphaKeys": [{"alpha": 0, "time": 0}, {"alpha": 1, "time": 0.25}, ...]}
// Keys are expected sorted by time; Evaluate sorts a copy when they are not.
// Without colour keys the colour is white, without alpha keys the alpha is 1.
#include <vector>

#include "engine/core/color.h"

namespace engine {

class Fields;

struct GradientColorKey {
    Color color = Color::White();  // the alpha of this colour is not used
    float time = 0.0f;
    void Reflect(Fields& f);
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
    void Reflect(Fields& f);
};

class Gradient {
public:
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;

    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas)
        : colorKeys(std::move(colors)), alphaKeys(std::move(alphas)) {}

    Color Evaluate(float time) const;
    void Reflect(Fields& f);
};

}  // namespace engine
