/*
 * Stateless geometry for carried things: one function picks a point on a camera ray, the others
 * build a rotation from a direction, so a caller settles the position before asking for the
 * facing.
 */
#include "game/vehicle/tray_space.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/ray.h"

namespace Kestova {

glm::vec3 CarriedPoint(const engine::Ray& ray, const engine::Camera& camera) {
    const float cz = camera.transform().position().z;
    if (std::abs(ray.direction.z) < 1e-6f) return ray.origin;
    // With the camera and ray origin at z = -10 and direction.z = 0.5, t is 4 and the point lands
    // at z = -8.
    const float t = (ray.origin.z - (cz - 2.0f)) / ray.direction.z;
    return ray.origin + ray.direction * t;
}

glm::quat LookAlong(const glm::vec3& direction) {
    const float length = glm::length(direction);
    if (length <= 1e-5f) return glm::identity<glm::quat>();
    const glm::vec3 forward = direction / length;
    glm::vec3 right = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward);
    // Looking straight up or down: any turn about the view axis will do.
    if (glm::length(right) < 1e-6f) return engine::FromToRotation(glm::vec3(0.0f, 0.0f, 1.0f), forward);
    // The cross product's length shrinks as forward nears vertical; unit length here makes up a
    // unit vector too, as quat_cast needs a pure rotation.
    right = glm::normalize(right);
    const glm::vec3 up = glm::cross(forward, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, up, forward)));
}

glm::quat FacingAwayFrom(const engine::Camera& camera, const glm::vec3& position) {
    return LookAlong(position - camera.transform().position());
}

}  // namespace Kestova
