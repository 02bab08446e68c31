#pragma once
// Cubic Bezier helpers shared by the ground strips and coin laying.
#include <glm/vec3.hpp>

namespace Kestova::Bezier {

// Point of the cubic with control points a, b, c, d at t (clamped to
// [0, 1]), by repeated linear interpolation.
glm::vec3 EvaluateCubic(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, float t);

// Cheap length estimate: the mean of the chord and the control polygon.
float AproximateLength(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3);

}  // namespace Kestova::Bezier
