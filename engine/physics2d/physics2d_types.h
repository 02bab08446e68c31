#pragma once
// Small value types shared by the 2D physics components: body kinds, force
// modes, layer masks. Units throughout 2D physics: world units are metres,
// masses kilograms, times seconds, angles degrees (counter-clockwise positive,
// about +z as seen from the camera).
#include <cstdint>
#include <utility>

namespace engine {

template <class E>
struct EnumNames;  // engine/data/fields.h

enum class BodyType2D {
    Dynamic,    // moved by forces, gravity and contacts
    Kinematic,  // moved only by its velocity; pushes dynamic bodies, ignores forces
    Static,     // never moves by itself
};

enum class ForceMode2D {
    Force,    // newtons (torque: newton-metres), applied over the next step
    Impulse,  // newton-seconds (torque: newton-metre-seconds), applied at once
};

// Interpolate: drawn frames show the blend of the last two steps (see Rigidbody2D); Extrapolate draws as None.
enum class RigidbodyInterpolation2D { None, Interpolate, Extrapolate };

enum class CollisionDetectionMode2D {
    Discrete,    // continuous against static bodies only (cheap, usually enough)
    Continuous,  // also continuous against other dynamic bodies (Box2D "bullet")
};

// Bit i stands for layer i (0..31), as in SceneObject::layer().
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u; }

template <>
struct EnumNames<BodyType2D> {
    static constexpr std::pair<BodyType2D, const char*> values[] = {
        {BodyType2D::Dynamic, "Dynamic"}, {BodyType2D::Kinematic, "Kinematic"}, {BodyType2D::Static, "Static"}};
};
template <>
struct EnumNames<RigidbodyInterpolation2D> {
    static constexpr std::pair<RigidbodyInterpolation2D, const char*> values[] = {
        {RigidbodyInterpolation2D::None, "None"},
        {RigidbodyInterpolation2D::Interpolate, "Interpolate"},
        {RigidbodyInterpolation2D::Extrapolate, "Extrapolate"}};
};
template <>
struct EnumNames<CollisionDetectionMode2D> {
    static constexpr std::pair<CollisionDetectionMode2D, const char*> values[] = {
        {CollisionDetectionMode2D::Discrete, "Discrete"}, {CollisionDetectionMode2D::Continuous, "Continuous"}};
};

}  // namespace engine
