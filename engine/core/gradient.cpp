/*
 * Colour and alpha are separate key tracks read by one shared sampler, then joined, so the alpha
 * inside a colour key has no effect. Outside the keys the nearest end value holds. A track without
 * keys gives white or full alpha.
 */
#include "engine/core/gradient.h"

#include <algorithm>

namespace engine {

namespace {

// Blends the two keys around t; Value(key) gives what is blended.
template <class Key, class V, class Mix>
V Sample(const std::vector<Key>& keys, float t, V fallback, V (*value)(const Key&), Mix mix) {
    if (keys.empty()) return fallback;
    const std::vector<Key>* sorted = &keys;
    std::vector<Key> copy;
    // Sorted keys are read in place; otherwise a copy is sorted, leaving the gradient untouched
    // and keys of equal time in their given order.
    if (!std::is_sorted(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; })) {
        copy = keys;
        std::stable_sort(copy.begin(), copy.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
        sorted = &copy;
    }
    const auto& k = *sorted;
    if (t <= k.front().time) return value(k.front());
    if (t >= k.back().time) return value(k.back());
    for (std::size_t i = 1; i < k.size(); ++i) {
        if (t > k[i].time) continue;
        float span = k[i].time - k[i - 1].time;
        // Keys at 0.2 and 0.6 with t = 0.3 give u = 0.25, a quarter of the way to the later key.
        float u = span > 0.0f ? (t - k[i - 1].time) / span : 1.0f;
        return mix(value(k[i - 1]), value(k[i]), u);
    }
    return value(k.back());
}

Color ColorOf(const GradientColorKey& key) { return key.color; }
float AlphaOf(const GradientAlphaKey& key) { return key.alpha; }

}  // namespace

Color Gradient::Evaluate(float time) const {
    Color rgb = Sample(colorKeys, time, Color::White(), &ColorOf,
                       [](const Color& a, const Color& b, float u) { return Lerp(a, b, u); });
    float alpha = Sample(alphaKeys, time, 1.0f, &AlphaOf, [](float a, float b, float u) { return a + (b - a) * u; });
    return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace engine
