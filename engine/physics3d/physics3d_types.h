#pragma once
// Small value types shared by the 3D physics components: force modes, shape
// axes and ray-cast hits. Units throughout 3D physics: world units are metres,
// masses kilograms, times seconds, angles degrees. Layer masks are the same
// as in 2D physics (bit i = layer i).
#include <glm/vec3.hpp>
#include <utility>

#include "engine/physics2d/physics2d_types.h"  // LayerMask, kAllLayers, LayerBit

namespace engine {

template <class E>
struct EnumNames;  // engine/data/fields.h

class Collider3D;
class Rigidbody3D;

enum class ForceMode3D {
    Force,           // newtons (torque: newton-metres), spread over the next step
    Impulse,         // newton-seconds (torque: newton-metre-seconds), at once
    VelocityChange,  // metres per second, at once, whatever the mass (torque: degrees per second)
    Acceleration,    // metres per second squared over the next step, whatever the mass
                     // (torque: degrees per second squared)
};

// The long axis of a capsule or cylinder, in the collider's object frame.
enum class Axis3D { X, Y, Z };

// The result of a ray cast. The collider pointer stays valid until that
// collider is destroyed; an empty hit (no collider) converts to false.
struct RaycastHit {
    Collider3D* collider = nullptr;
    glm::vec3 point{0.0f};   // world, metres
    glm::vec3 normal{0.0f};  // world, unit length, facing the ray's origin side
    float distance = 0.0f;   // metres from the ray's origin

    explicit operator bool() const { return collider != nullptr; }
    // The body the collider is part of; null for a static collider.
    Rigidbody3D* rigidbody() const;
};

template <>
struct EnumNames<Axis3D> {
    static constexpr std::pair<Axis3D, const char*> values[] = {{Axis3D::X, "X"}, {Axis3D::Y, "Y"}, {Axis3D::Z, "Z"}};
};
template <>
struct EnumNames<ForceMode3D> {
    static constexpr std::pair<ForceMode3D, const char*> values[] = {{ForceMode3D::Force, "Force"},
                                                                     {ForceMode3D::Impulse, "Impulse"},
                                                                     {ForceMode3D::VelocityChange, "VelocityChange"},
                                                                     {ForceMode3D::Acceleration, "Acceleration"}};
};

}  // namespace engine
