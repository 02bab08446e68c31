// Painting of the "shapes" texture kind: a signed distance per shape (pixels,
// negative inside) turned into coverage, composited over what is below.
#include "engine/render/texture_shapes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/data/fields.h"

namespace engine {

void TextureShape::Reflect(Fields& f) {
    f("shape", shape)("color", color)("center", center)("radius", radius)("inner", inner)("size", size);
    f("corner", corner)("angle", angle)("count", count, 0, 4096)("points", points);
}

namespace {

constexpr float kPi = 3.14159265358979f;

// A ramp one pixel wide centred on the edge: d = -0.5 gives 1, d = 0 gives 0.5, d = 0.5 gives 0.
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Turns the sample point back by degrees, so a shape tested upright appears turned forward: with
// row 0 at the top, 90 sends a point on the right to straight up, which makes positive angles
// clockwise.
glm::vec2 Turn(glm::vec2 p, float degrees) {
    const float a = -degrees * kPi / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 pa = p - a, ba = b - a;
    // The floor on the divisor covers two equal points, where the result becomes the distance to
    // a.
    float t = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f), 0.0f, 1.0f);
    return glm::length(pa - ba * t);
}

// Distance to the outline, negative inside by the even-odd rule.
float PolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // Too few points enclose nothing; the huge distance gives zero coverage.
    if (v.size() < 3) return 1e9f;
    float d = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, SegmentDistance(p, v[j], v[i]));
        // Passing the first test means the two y values differ, so the division below cannot be by
        // zero; horizontal edges never toggle.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

// Measures to a box shrunk by r, then takes r off again. With h = (10, 10), r = 2 and p = (13, 0),
// q is (5, -8) and the distance 3.
float RoundedBoxDistance(glm::vec2 p, glm::vec2 h, float r) {
    glm::vec2 q = glm::abs(p) - h + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Coverage (0..1) of one shape at pixel p.
float ShapeCoverage(const TextureShape& s, glm::vec2 p, float w, float h) {
    // Centres scale with each axis, but radii use the shorter side so circles stay round: radius
    // 0.25 in 64x32 is 8 pixels.
    const float side = std::min(w, h);
    const glm::vec2 c(s.center.x * w, s.center.y * h);
    const float radius = s.radius * side, inner = s.inner * side;
    const glm::vec2 q = p - c;
    switch (s.shape) {
        case ShapeKind::Circle: return Coverage(glm::length(q) - radius);
        case ShapeKind::Ring: {
            // Radius 10 and inner 6 give a band 2 pixels either side of 8.
            const float mid = (radius + inner) * 0.5f, half = (radius - inner) * 0.5f;
            return Coverage(std::abs(glm::length(q) - mid) - half);
        }
        case ShapeKind::Box: {
            const glm::vec2 half(s.size.x * w * 0.5f, s.size.y * h * 0.5f);
            const float corner = std::clamp(s.corner * side, 0.0f, std::min(half.x, half.y));
            return Coverage(RoundedBoxDistance(Turn(q, s.angle), half, corner));
        }
        case ShapeKind::Polygon: {
            // Points are fractions of the whole texture and tested against p, not q, so center and
            // angle have no effect here.
            std::vector<glm::vec2> v;
            v.reserve(s.points.size());
            for (glm::vec2 point : s.points) v.push_back({point.x * w, point.y * h});
            return Coverage(PolygonDistance(p, v));
        }
        case ShapeKind::Star: {
            const int n = std::max(s.count, 2);
            std::vector<glm::vec2> v;
            for (int i = 0; i < 2 * n; ++i) {
                // Vertices alternate between radius and inner, starting straight up; count 5 gives
                // ten of them, 36 degrees apart.
                const float a = (s.angle / 180.0f + static_cast<float>(i) / static_cast<float>(n)) * kPi;
                const float r = (i % 2 == 0) ? radius : inner;
                v.push_back(c + glm::vec2(std::sin(a), -std::cos(a)) * r);
            }
            return Coverage(PolygonDistance(p, v));
        }
        case ShapeKind::Rays: {
            const float length = glm::length(q);
            if (length >= radius || radius <= 0.0f) return 0.0f;
            const int n = std::max(s.count, 1);
            // Angle measured in ray spacings: with count 8 and angle 0, 45 degrees from up gives
            // 1, the middle of the next ray. Here inner is the share of each spacing that is
            // filled, not a length.
            const float turn = (std::atan2(q.x, -q.y) / (2.0f * kPi) - s.angle / 360.0f) * static_cast<float>(n);
            const float offCentre = std::abs(turn - std::round(turn));  // 0 in the middle of a ray; the first points up
            // Distance to the ray's side along the arc at this radius.
            const float d = (offCentre - std::clamp(s.inner, 0.0f, 1.0f) * 0.5f) * 2.0f * kPi * length /
                            static_cast<float>(n);
            return Coverage(d) * (1.0f - length / radius);
        }
        case ShapeKind::Spokes: {
            const int n = std::max(s.count, 1);
            float best = 0.0f;
            for (int i = 0; i < n; ++i) {
                const glm::vec2 r = Turn(q, s.angle + 360.0f * static_cast<float>(i) / static_cast<float>(n));
                // A bar from the centre up to radius, inner wide.
                const float d = RoundedBoxDistance(r - glm::vec2(0.0f, -radius * 0.5f),
                                                   glm::vec2(inner * 0.5f, radius * 0.5f), inner * 0.5f);
                // Taking the maximum keeps overlapping bars near the centre from adding up beyond
                // full coverage.
                best = std::max(best, Coverage(d));
            }
            return best;
        }
    }
    return 0.0f;
}

}  // namespace

// Composites in list order with straight, not premultiplied, alpha: the colour sum is divided by
// the resulting alpha. An opaque white shape half covering a pixel of opaque black leaves opaque
// mid grey.
glm::vec4 PaintShapes(const std::vector<TextureShape>& shapes, glm::vec4 background, float px, float py, float w,
                      float h) {
    glm::vec4 out = background;
    for (const TextureShape& s : shapes) {
        const glm::vec4 src = s.color.ToVec4();
        const float a = src.w * ShapeCoverage(s, {px, py}, w, h);
        if (a <= 0.0f) continue;
        const float alpha = a + out.w * (1.0f - a);
        // Over a clear background the colour is the shape's own, so filtering at the edge does not darken it.
        const glm::vec3 rgb = alpha > 0.0f ? (glm::vec3(src) * a + glm::vec3(out) * out.w * (1.0f - a)) / alpha
                                           : glm::vec3(src);
        out = glm::vec4(rgb, alpha);
    }
    // A pixel no shape reached on a clear background takes the first shape's colour, still at
    // alpha 0, so filtering across the outline blends towards that colour.
    if (out.w <= 0.0f && !shapes.empty()) out = glm::vec4(glm::vec3(shapes.front().color.ToVec4()), 0.0f);
    return out;
}

}  // namespace engine
