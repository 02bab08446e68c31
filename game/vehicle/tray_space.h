#pragma once
// Where the build phase carries things: tray visuals and dragged parts float
// a little in front of the main camera, on the camera ray through a screen
// or tray point, and turn their forward axis away from the camera.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Camera;
class Transform;
struct Ray;
}  // namespace engine

namespace Kestova {

// The point of a camera ray (origin o, direction d) at t = (o.z - (c.z - 2)) / d.z,
// c the camera's position: the depth at which the tray and the drag carry
// visuals. A ray parallel to the screen gives its origin.
glm::vec3 CarriedPoint(const engine::Ray& ray, const engine::Camera& camera);

// A rotation whose forward axis points along the direction, up kept towards
// world up; identity for a zero direction.
glm::quat LookAlong(const glm::vec3& direction);

// The rotation that turns a thing at `position` away from the camera: forward
// along the normalised direction from the camera's position (identity when
// the two are within 1e-5 world units).
glm::quat FacingAwayFrom(const engine::Camera& camera, const glm::vec3& position);

}  // namespace Kestova
