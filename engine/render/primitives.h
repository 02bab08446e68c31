#pragma once
// Primitive meshes built from a few numbers, so authored objects need no mesh
// files. Every mesh is centred on the origin, in world units, with unit
// outward normals and uvs in 0..1. Triangles wind so that
// cross(b - a, c - a) points outward (the convention of Mesh::RecalculateNormals),
// which in the left-handed world reads clockwise seen from outside.
//
// Shapes (JSON: "primitive": {"shape": "cylinder", "radius": 0.4, "height": 0.2, "axis": "z"}):
//   box         size (x, y, z extents); 24 vertices, 12 triangles
//   roundedBox  size and bevel (edge radius, at most half the smallest side),
//               rings steps per rounded edge
//   cylinder    radius, height along the axis, segments around
//   cone        radius of the base, height along the axis (apex at +axis), segments
//   sphere      radius, segments around, rings from pole to pole
//   torus       radius (centre of the tube), tubeRadius, segments around, rings around the tube
//   quad        size.x by size.y in the x-y plane, facing -z (the camera)
// axis (x, y or z; default y) turns the shape's own axis (cylinder, cone,
// sphere poles, torus hole) onto that world axis; a wheel is a cylinder on z.
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/mesh.h"

namespace engine {

class Fields;

enum class PrimitiveShape { None, Box, RoundedBox, Cylinder, Cone, Sphere, Torus, Quad };
enum class PrimitiveAxis { X, Y, Z };

struct Primitive {
    PrimitiveShape shape = PrimitiveShape::None;
    glm::vec3 size{1.0f};      // box, roundedBox, quad (x, y)
    float radius = 0.5f;       // cylinder, cone, sphere; torus: to the tube's centre
    float height = 1.0f;       // cylinder, cone
    float tubeRadius = 0.15f;  // torus
    float bevel = 0.1f;        // roundedBox edge radius
    int segments = 24;         // around the axis
    int rings = 12;            // sphere pole to pole; torus around the tube; roundedBox per edge
    PrimitiveAxis axis = PrimitiveAxis::Y;

    void Reflect(Fields& fields);
    // A text naming every value the shape uses; equal keys build equal meshes.
    std::string Key() const;
    bool operator==(const Primitive&) const = default;
};

// Segments and rings at most: a sphere of 256 by 256 is 66 000 vertices, far
// finer than any screen needs; authored counts above it are refused.
constexpr int kMaxPrimitiveSteps = 256;

// A new mesh for the description (empty for None). Sizes below 1e-4 and
// segment counts below the shape's minimum (3 around, 2 rings, 1 bevel step)
// are raised to it, counts above kMaxPrimitiveSteps lowered to it.
std::shared_ptr<Mesh> BuildPrimitive(const Primitive& primitive);
// The same, shared: equal descriptions get one mesh while anyone holds it.
// Do not edit a shared mesh; copy it first.
std::shared_ptr<Mesh> SharedPrimitive(const Primitive& primitive);

std::shared_ptr<Mesh> MakeBox(const glm::vec3& size);
std::shared_ptr<Mesh> MakeRoundedBox(const glm::vec3& size, float bevel, int steps = 4);
std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments = 24);
std::shared_ptr<Mesh> MakeCone(float radius, float height, int segments = 24);
std::shared_ptr<Mesh> MakeSphere(float radius, int segments = 24, int rings = 12);
std::shared_ptr<Mesh> MakeTorus(float radius, float tubeRadius, int segments = 24, int rings = 12);
std::shared_ptr<Mesh> MakeQuad(float width, float height);

template <class E>
struct EnumNames;
template <>
struct EnumNames<PrimitiveShape> {
    static constexpr std::pair<PrimitiveShape, const char*> values[] = {
        {PrimitiveShape::None, "none"},         {PrimitiveShape::Box, "box"},
        {PrimitiveShape::RoundedBox, "roundedBox"}, {PrimitiveShape::Cylinder, "cylinder"},
        {PrimitiveShape::Cone, "cone"},         {PrimitiveShape::Sphere, "sphere"},
        {PrimitiveShape::Torus, "torus"},       {PrimitiveShape::Quad, "quad"}};
};
template <>
struct EnumNames<PrimitiveAxis> {
    static constexpr std::pair<PrimitiveAxis, const char*> values[] = {
        {PrimitiveAxis::X, "x"}, {PrimitiveAxis::Y, "y"}, {PrimitiveAxis::Z, "z"}};
};

}  // namespace engine
