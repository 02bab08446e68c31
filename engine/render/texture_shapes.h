#pragma once
// The "shapes" texture kind: a small vector drawing painted in order over the
// texture's color (use alpha 0 for an icon on nothing). Positions and sizes
// are fractions of the texture (x right, y down from the top row), radii
// fractions of the smaller side; edges are anti-aliased. Icons, a stamped
// coin, light rays are described in JSON this way, so no picture is committed:
//   {"asset": "Texture", "kind": "shapes", "width": 128, "height": 128, "color": "#FFFFFF00",
//    "shapes": [{"shape": "ring", "radius": 0.48, "inner": 0.3},
//               {"shape": "star", "count": 5, "radius": 0.2, "inner": 0.09, "color": "#E0E0E0"}]}
// Shapes:
//   circle   a disc of radius at center
//   ring     radius outside, inner inside
//   box      size (fractions of width and height), corners rounded by
//            corner, turned by angle degrees about center
//   polygon  points (fractions), in either winding
//   star     count points between radius and inner, the first one up, turned by angle
//   rays     count light rays from center out to radius, fading outwards,
//            each covering `inner` of its turn (0.5: rays as wide as the gaps)
//   spokes   count bars of width `inner` from center out to radius, turned by angle
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.h"

namespace engine {

class Fields;

enum class ShapeKind { Circle, Ring, Box, Polygon, Star, Rays, Spokes };

struct TextureShape {
    ShapeKind shape = ShapeKind::Circle;
    Color color = Color::White();
    glm::vec2 center{0.5f, 0.5f};
    float radius = 0.25f;
    float inner = 0.0f;
    glm::vec2 size{0.5f, 0.5f};
    float corner = 0.0f;
    float angle = 0.0f;  // degrees, clockwise on the picture
    std::int32_t count = 8;
    std::vector<glm::vec2> points;

    void Reflect(Fields& fields);
};

// The colour of the pixel centred at (px, py) (pixels) of a w x h texture
// whose background is `background`, with every shape painted over it in order.
glm::vec4 PaintShapes(const std::vector<TextureShape>& shapes, glm::vec4 background, float px, float py, float w,
                      float h);

template <class E>
struct EnumNames;
template <>
struct EnumNames<ShapeKind> {
    static constexpr std::pair<ShapeKind, const char*> values[] = {
        {ShapeKind::Circle, "circle"}, {ShapeKind::Ring, "ring"},   {ShapeKind::Box, "box"},
        {ShapeKind::Polygon, "polygon"}, {ShapeKind::Star, "star"}, {ShapeKind::Rays, "rays"},
        {ShapeKind::Spokes, "spokes"}};
};

}  // namespace engine
