/*
 * Turns a Primitive's numbers into a Mesh. SharedPrimitive looks a description up by its Key in a
 * cache and calls BuildPrimitive on a miss; BuildPrimitive picks the generator for the shape and
 * then turns the result from y onto the wanted axis. The generators add vertices with their
 * normals first and ask Builder for triangles afterwards, because Builder reads those normals to
 * choose the winding. They also bring sizes and counts into range themselves, so they can be
 * called directly with raw values.
 */
#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <sstream>

#include "engine/data/fields.h"

namespace engine {

// Counts may be authored as 0, since the generators raise them to what the shape needs.
void Primitive::Reflect(Fields& f) {
    f("shape", shape)("size", size)("radius", radius)("height", height)("tubeRadius", tubeRadius);
    f("bevel", bevel)("segments", segments, 0, kMaxPrimitiveSteps)("rings", rings, 0, kMaxPrimitiveSteps)("axis", axis);
}

// The axis is written whatever the shape, so two boxes that differ only in axis get separate keys;
// fields the shape ignores are left out, so changing a box's radius keeps its key. A default
// cylinder gives "3 1 0.5 1 24". A new field that a generator reads must be added here, or
// SharedPrimitive would hand out the mesh of another description.
std::string Primitive::Key() const {
    std::ostringstream key;
    key << static_cast<int>(shape) << ' ' << static_cast<int>(axis) << ' ';
    switch (shape) {
        case PrimitiveShape::None: break;
        case PrimitiveShape::Box: key << size.x << ' ' << size.y << ' ' << size.z; break;
        case PrimitiveShape::RoundedBox:
            key << size.x << ' ' << size.y << ' ' << size.z << ' ' << bevel << ' ' << rings;
            break;
        case PrimitiveShape::Cylinder:
        case PrimitiveShape::Cone: key << radius << ' ' << height << ' ' << segments; break;
        case PrimitiveShape::Sphere: key << radius << ' ' << segments << ' ' << rings; break;
        case PrimitiveShape::Torus: key << radius << ' ' << tubeRadius << ' ' << segments << ' ' << rings; break;
        case PrimitiveShape::Quad: key << size.x << ' ' << size.y; break;
    }
    return key.str();
}

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMinimumSize = 1e-4f;

float AtLeast(float v) { return std::max(v, kMinimumSize); }

// Appends vertices and triangles; each triangle is wound so that its face
// normal agrees with its vertices' normals, which keeps every generator below
// free of winding bookkeeping.
class Builder {
public:
    explicit Builder(Mesh& mesh) : m_(mesh) {}

    // The three arrays grow together, so the returned index holds for position, normal and uv
    // alike.
    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        m_.vertices.push_back(p);
        m_.normals.push_back(n);
        m_.uv.push_back(uv);
        return static_cast<std::uint32_t>(m_.vertices.size() - 1);
    }

    // Only the sign of the dot product matters, so the summed normals need no scaling. All three
    // vertices must already be in the mesh.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = m_.vertices;
        glm::vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        if (glm::dot(face, face) < 1e-14f) return;  // poles and seams: nothing to draw
        glm::vec3 n = m_.normals[a] + m_.normals[b] + m_.normals[c];
        if (glm::dot(face, n) < 0.0f) std::swap(b, c);
        m_.triangles.insert(m_.triangles.end(), {a, b, c});
    }

    // A grid of (columns + 1) x (rows + 1) vertices starting at first, row by row.
    void Grid(std::uint32_t first, int columns, int rows) {
        // A row holds columns + 1 vertices: with 2 columns, at(1, 1) is first + 4.
        auto at = [&](int i, int j) { return first + static_cast<std::uint32_t>(j * (columns + 1) + i); };
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                // On a sphere's first row the vertices all lie on the pole, so this triangle has
                // no area and Triangle drops it, while the second one closes the cap.
                Triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
                Triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
            }
    }

private:
    Mesh& m_;
};

struct Face {
    glm::vec3 normal, up;
};
// Seen from outside: right = cross(normal, up) in the left-handed world.
constexpr Face kBoxFaces[6] = {
    {{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}},
};

// Picks the half size along an axis-aligned unit vector, whatever its sign: axis (0, 0, -1) with
// half (1, 2, 3) gives 3.
float Extent(const glm::vec3& axis, const glm::vec3& half) { return glm::dot(glm::abs(axis), half); }

// Positions along one face axis for a rounded box: steps + 1 samples over each
// rounded edge, spaced so that the normals turn in even angles.
std::vector<float> EdgeSamples(float half, float bevel, int steps) {
    // With half 1, bevel 0.2 and 2 steps the angles are 45, 22.5 and 0 degrees, giving -1, -0.883
    // and -0.8; the mirrored half adds 0.8, 0.883 and 1. A face covers 45 degrees of a rounded
    // edge and its neighbour the other 45. Steps must be at least 1, as the angle is divided by
    // it.
    std::vector<float> s;
    for (int i = 0; i <= steps; ++i) {
        float angle = kPi * 0.25f * static_cast<float>(steps - i) / static_cast<float>(steps);
        s.push_back(-(half - bevel) - bevel * std::tan(angle));
    }
    // Runs backwards so that the list keeps rising. When bevel equals half, both middle samples
    // are 0 and Triangle drops the empty strip between them.
    for (int i = steps; i >= 0; --i) s.push_back(-s[static_cast<std::size_t>(i)]);
    return s;
}

// Both cases are quarter-turn rotations, not mere swaps of two components: a swap would mirror the
// mesh and leave its finished triangles facing inward.
glm::vec3 TurnToAxis(const glm::vec3& v, PrimitiveAxis axis) {
    switch (axis) {
        case PrimitiveAxis::X: return {v.y, -v.x, v.z};  // y onto +x
        case PrimitiveAxis::Z: return {v.x, -v.z, v.y};  // y onto +z
        case PrimitiveAxis::Y: break;
    }
    return v;
}

}  // namespace

// A side has four vertices of its own, because a corner shared by three sides would need three
// normals.
std::shared_ptr<Mesh> MakeBox(const glm::vec3& size) {
    auto mesh = std::make_shared<Mesh>();
    Builder b(*mesh);
    glm::vec3 half = glm::max(size, glm::vec3(kMinimumSize)) * 0.5f;
    for (const Face& f : kBoxFaces) {
        glm::vec3 right = glm::cross(f.normal, f.up);
        glm::vec3 centre = f.normal * Extent(f.normal, half);
        glm::vec3 r = right * Extent(right, half), u = f.up * Extent(f.up, half);
        // Bottom left, bottom right, top left, top right: the row-by-row order that Grid expects.
        std::uint32_t first = b.Vertex(centre - r - u, f.normal, {0, 0});
        b.Vertex(centre + r - u, f.normal, {1, 0});
        b.Vertex(centre - r + u, f.normal, {0, 1});
        b.Vertex(centre + r + u, f.normal, {1, 1});
        b.Grid(first, 1, 1);
    }
    return mesh;
}

// Samples the flat sides, then pulls the samples onto the inner box swollen by the bevel. With 4
// steps a side has 10 x 10 vertices, 600 in all.
std::shared_ptr<Mesh> MakeRoundedBox(const glm::vec3& size, float bevel, int steps) {
    glm::vec3 half = glm::max(size, glm::vec3(kMinimumSize)) * 0.5f;
    // A bevel beyond the smallest half size would make the inner box negative and give the clamp
    // below a lower bound above its upper one.
    bevel = std::clamp(bevel, 0.0f, std::min({half.x, half.y, half.z}));
    if (bevel < kMinimumSize) return MakeBox(size);
    steps = std::clamp(steps, 1, kMaxPrimitiveSteps);
    auto mesh = std::make_shared<Mesh>();
    Builder b(*mesh);
    glm::vec3 inner = half - glm::vec3(bevel);
    for (const Face& f : kBoxFaces) {
        glm::vec3 right = glm::cross(f.normal, f.up);
        float hr = Extent(right, half), hu = Extent(f.up, half);
        std::vector<float> su = EdgeSamples(hr, bevel, steps), sv = EdgeSamples(hu, bevel, steps);
        std::uint32_t first = static_cast<std::uint32_t>(mesh->vertices.size());
        for (float y : sv)
            for (float x : su) {
                glm::vec3 p = f.normal * Extent(f.normal, half) + right * x + f.up * y;
                // q is the nearest point of the inner box. For size 2 and bevel 0.2, p = (-1, 0.8,
                // -1) gives q = (-0.8, 0.8, -0.8) and a vertex at about (-0.941, 0.8, -0.941); the
                // neighbouring side reaches the same point, so the edge closes. In the flat middle
                // d runs along the face normal and the vertex stays at p.
                glm::vec3 q = glm::clamp(p, -inner, inner);
                glm::vec3 d = p - q;
                float len = glm::length(d);
                glm::vec3 n = len > 1e-6f ? d / len : f.normal;
                // Taken from the flat sample, not the rounded vertex, so the texture spans the
                // whole side.
                glm::vec2 uv((x + hr) / (2.0f * hr), (y + hu) / (2.0f * hu));
                b.Vertex(q + n * bevel, n, uv);
            }
        b.Grid(first, static_cast<int>(su.size()) - 1, static_cast<int>(sv.size()) - 1);
    }
    return mesh;
}

std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments) {
    radius = AtLeast(radius);
    float h = AtLeast(height) * 0.5f;
    segments = std::clamp(segments, 3, kMaxPrimitiveSteps);
    auto mesh = std::make_shared<Mesh>();
    Builder b(*mesh);
    std::uint32_t side = 0;
    for (int j = 0; j <= 1; ++j)
        for (int i = 0; i <= segments; ++i) {
            // The last column repeats the first angle with u = 1 instead of 0; with one shared
            // vertex the whole texture would run backwards across the last segment.
            float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
            b.Vertex({n.x * radius, j == 0 ? -h : h, n.z * radius}, n,
                     {static_cast<float>(i) / static_cast<float>(segments), static_cast<float>(j)});
        }
    b.Grid(side, segments, 1);
    // The caps need rim vertices of their own, since their normals point along the axis. sign sets
    // both the end and the normal.
    for (float sign : {-1.0f, 1.0f}) {
        glm::vec3 n(0.0f, sign, 0.0f);
        std::uint32_t centre = b.Vertex({0.0f, sign * h, 0.0f}, n, {0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i) {
            float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            b.Vertex({std::cos(a) * radius, sign * h, std::sin(a) * radius}, n,
                     {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        // The rim follows its centre directly, and the last triangle ends on the repeated rim
        // vertex, so the index needs no wrap.
        for (int i = 0; i < segments; ++i)
            b.Triangle(centre, centre + 1 + static_cast<std::uint32_t>(i), centre + 2 + static_cast<std::uint32_t>(i));
    }
    return mesh;
}

std::shared_ptr<Mesh> MakeCone(float radius, float height, int segments) {
    radius = AtLeast(radius);
    height = AtLeast(height);
    float h = height * 0.5f;
    segments = std::clamp(segments, 3, kMaxPrimitiveSteps);
    auto mesh = std::make_shared<Mesh>();
    Builder b(*mesh);
    // Perpendicular to the line from rim to apex: radius 3 and height 4 give (0.8, 0.6, 0) at
    // angle 0, whose dot product with the slope (-3, 4, 0) is 0.
    auto slant = [&](float a) { return glm::normalize(glm::vec3(height * std::cos(a), radius, height * std::sin(a))); };
    for (int i = 0; i < segments; ++i) {
        float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        float u0 = static_cast<float>(i) / static_cast<float>(segments);
        float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        std::uint32_t p0 = b.Vertex({radius * std::cos(a0), -h, radius * std::sin(a0)}, slant(a0), {u0, 0.0f});
        std::uint32_t p1 = b.Vertex({radius * std::cos(a1), -h, radius * std::sin(a1)}, slant(a1), {u1, 0.0f});
        // One apex per segment, with the normal halfway, so shading stays smooth round the side.
        std::uint32_t apex = b.Vertex({0.0f, h, 0.0f}, slant(0.5f * (a0 + a1)), {0.5f * (u0 + u1), 1.0f});
        b.Triangle(p0, p1, apex);
    }
    glm::vec3 down(0.0f, -1.0f, 0.0f);
    std::uint32_t centre = b.Vertex({0.0f, -h, 0.0f}, down, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        b.Vertex({std::cos(a) * radius, -h, std::sin(a) * radius}, down,
                 {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i)
        b.Triangle(centre, centre + 1 + static_cast<std::uint32_t>(i), centre + 2 + static_cast<std::uint32_t>(i));
    return mesh;
}

std::shared_ptr<Mesh> MakeSphere(float radius, int segments, int rings) {
    radius = AtLeast(radius);
    segments = std::clamp(segments, 3, kMaxPrimitiveSteps);
    rings = std::clamp(rings, 2, kMaxPrimitiveSteps);
    auto mesh = std::make_shared<Mesh>();
    Builder b(*mesh);
    for (int j = 0; j <= rings; ++j) {
        // Rows run from the +y pole down, which is why v is flipped below to be 1 at the top.
        float polar = kPi * static_cast<float>(j) / static_cast<float>(rings);
        for (int i = 0; i <= segments; ++i) {
            float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            glm::vec3 n(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
            b.Vertex(n * radius, n,
                     {static_cast<float>(i) / static_cast<float>(segments),
                      1.0f - static_cast<float>(j) / static_cast<float>(rings)});
        }
    }
    b.Grid(0, segments, rings);
    return mesh;
}

std::shared_ptr<Mesh> MakeTorus(float radius, float tubeRadius, int segments, int rings) {
    radius = AtLeast(radius);
    // radius is raised first, because clamp needs a lower bound no greater than the upper one. The
    // upper bound keeps the tube from crossing the axis.
    tubeRadius = std::clamp(tubeRadius, kMinimumSize, radius);
    segments = std::clamp(segments, 3, kMaxPrimitiveSteps);
    rings = std::clamp(rings, 3, kMaxPrimitiveSteps);
    auto mesh = std::make_shared<Mesh>();
    Builder b(*mesh);
    for (int j = 0; j <= rings; ++j) {
        float tube = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(rings);
        for (int i = 0; i <= segments; ++i) {
            float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            glm::vec3 centre(radius * std::cos(a), 0.0f, radius * std::sin(a));
            glm::vec3 n(std::cos(tube) * std::cos(a), std::sin(tube), std::cos(tube) * std::sin(a));
            b.Vertex(centre + n * tubeRadius, n,
                     {static_cast<float>(i) / static_cast<float>(segments),
                      static_cast<float>(j) / static_cast<float>(rings)});
        }
    }
    b.Grid(0, segments, rings);
    return mesh;
}

std::shared_ptr<Mesh> MakeQuad(float width, float height) {
    auto mesh = std::make_shared<Mesh>();
    Builder b(*mesh);
    float w = AtLeast(width) * 0.5f, h = AtLeast(height) * 0.5f;
    glm::vec3 n(0.0f, 0.0f, -1.0f);
    // In Grid's order again, with row 0 the bottom edge at v = 0.
    b.Vertex({-w, -h, 0.0f}, n, {0, 0});
    b.Vertex({w, -h, 0.0f}, n, {1, 0});
    b.Vertex({-w, h, 0.0f}, n, {0, 1});
    b.Vertex({w, h, 0.0f}, n, {1, 1});
    b.Grid(0, 1, 1);
    return mesh;
}

std::shared_ptr<Mesh> BuildPrimitive(const Primitive& p) {
    std::shared_ptr<Mesh> mesh;
    switch (p.shape) {
        case PrimitiveShape::None: return std::make_shared<Mesh>();
        case PrimitiveShape::Box: mesh = MakeBox(p.size); break;
        case PrimitiveShape::RoundedBox: mesh = MakeRoundedBox(p.size, p.bevel, p.rings); break;
        case PrimitiveShape::Cylinder: mesh = MakeCylinder(p.radius, p.height, p.segments); break;
        case PrimitiveShape::Cone: mesh = MakeCone(p.radius, p.height, p.segments); break;
        case PrimitiveShape::Sphere: mesh = MakeSphere(p.radius, p.segments, p.rings); break;
        case PrimitiveShape::Torus: mesh = MakeTorus(p.radius, p.tubeRadius, p.segments, p.rings); break;
        case PrimitiveShape::Quad: mesh = MakeQuad(p.size.x, p.size.y); break;
    }
    // Boxes and quads have no axis of their own.
    bool turns = p.shape != PrimitiveShape::Box && p.shape != PrimitiveShape::RoundedBox &&
                 p.shape != PrimitiveShape::Quad && p.axis != PrimitiveAxis::Y;
    // Rotating positions and normals alike keeps the winding, so the triangles stay as they are.
    if (turns) {
        for (auto& v : mesh->vertices) v = TurnToAxis(v, p.axis);
        for (auto& n : mesh->normals) n = TurnToAxis(n, p.axis);
    }
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Mesh> SharedPrimitive(const Primitive& primitive) {
    // Weak references: the cache finds a mesh while someone holds it but does not keep it alive.
    // The map outlives the call and has no lock, so calls must not overlap on several threads.
    static std::map<std::string, std::weak_ptr<Mesh>> cache;
    std::string key = primitive.Key();
    if (auto it = cache.find(key); it != cache.end())
        if (auto mesh = it->second.lock()) return mesh;
    // Drop entries nobody holds any more before adding one.
    for (auto it = cache.begin(); it != cache.end();) it = it->second.expired() ? cache.erase(it) : std::next(it);
    auto mesh = BuildPrimitive(primitive);
    cache[key] = mesh;
    return mesh;
}

}  // namespace engine
