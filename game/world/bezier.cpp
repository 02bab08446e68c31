/*
 * Evaluates cubic curves by nested interpolation and estimates their length without sampling them.
 */
#include "game/world/bezier.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Kestova::Bezier {

namespace {
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
}  // namespace

glm::vec3 EvaluateCubic(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Each round leaves one point fewer: four, three, two, one.
    glm::vec3 ab = Lerp(a, b, t), bc = Lerp(b, c, t), cd = Lerp(c, d, t);
    glm::vec3 abc = Lerp(ab, bc, t), bcd = Lerp(bc, cd, t);
    return Lerp(abc, bcd, t);
}

float AproximateLength(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3) {
    float polygon = glm::length(p1 - p0) + glm::length(p2 - p1) + glm::length(p3 - p2);
    float chord = glm::length(p3 - p0);
    // The curve is never shorter than its chord nor longer than its polygon, so the mean lies
    // between both bounds: polygon 3 and chord 1 give 2.
    return (polygon + chord) / 2.0f;
}

}  // namespace Kestova::Bezier
