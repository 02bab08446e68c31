/*
 * Builds a strip in two stages: control points are sampled into points_, then that polyline
 * becomes the mesh and outline handed to the mesh holder and both colliders. GetNearestPoint reads
 * the sampled points_, while CalculateNormal evaluates the curve from groundPoints_, so after new
 * control points are set the two disagree until RecalculateGround() runs. Building from a caller's
 * polyline changes the mesh and outline but neither of those lists.
 */
#include "game/world/ground_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics3d/collider3d.h"
#include "engine/render/mesh_filter.h"
#include "game/world/bezier.h"

namespace Kestova {

void GroundRenderer::Reflect(engine::Fields& f) {
    f("groundPoints", groundPoints_)("handlesPosition", handlesPosition)("width", width)("height", height)(
        "uScale", uScale)("initialU", initialU)("steps", steps, 0.0f, 1000.0f)("startTape", startTape)("endTape", endTape);
}

// Looked up on first use and kept; while the object has no such component, each call searches
// again. The two collider getters work the same way.
engine::MeshFilter* GroundRenderer::MeshHolder() {
    if (!meshFilter_) meshFilter_ = object().GetComponent<engine::MeshFilter>();
    return meshFilter_;
}

engine::PolygonCollider2D* GroundRenderer::Collider() {
    if (!polygonCollider_) polygonCollider_ = object().GetComponent<engine::PolygonCollider2D>();
    return polygonCollider_;
}

engine::MeshCollider3D* GroundRenderer::DebrisCollider() {
    if (!meshCollider_) meshCollider_ = object().GetComponent<engine::MeshCollider3D>();
    return meshCollider_;
}

void GroundRenderer::RecalculateGround(std::vector<GroundPoint> groundPoints) {
    groundPoints_ = std::move(groundPoints);
    RecalculateGround();
}

// With no control points the previous mesh, outline and points_ all stay as they were.
void GroundRenderer::RecalculateGround() {
    std::size_t n = groundPoints_.size();
    if (n == 0) return;  // an authoring error: nothing to build
    // Pooled strips are rebuilt for every level: the buffers below keep their capacity.
    points_.clear();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const GroundPoint& a = groundPoints_[i];
        const GroundPoint& b = groundPoints_[i + 1];
        glm::vec3 p0 = a.position, p1 = a.position + a.rightKey, p2 = b.position + b.leftKey, p3 = b.position;
        // t = 1 is left out because the next segment's t = 0 is the same point; the last control
        // point is added after the loop. Three control points at 10 steps give 2 * 10 + 1 = 21
        // points. With steps at 0 only that last point remains.
        for (int k = 0; static_cast<float>(k) < steps; ++k)
            points_.push_back(Bezier::EvaluateCubic(p0, p1, p2, p3, static_cast<float>(k) / steps));
    }
    points_.push_back(groundPoints_[n - 1].position);
    RecalculateGround(points_);
}

void GroundRenderer::RecalculateGround(const std::vector<glm::vec3>& polyline) {
    // Copy first: the caller may pass points_ itself.
    polylineScratch_.assign(polyline.begin(), polyline.end());
    const std::vector<glm::vec3>& pts = polylineScratch_;
    const std::size_t m = pts.size();
    const float w = width, h = height;
    // The last mesh is filled again in place when nobody but this strip and
    // its own mesh holder shows it (a holder elsewhere keeps what it shows).
    engine::MeshFilter* holder = MeshHolder();
    const long owners = 1 + (holder && holder->mesh() == mesh ? 1 : 0);
    std::shared_ptr<engine::Mesh> result =
        mesh && mesh.use_count() <= owners ? mesh : std::make_shared<engine::Mesh>();
    auto& V = result->vertices;
    auto& UV = result->uv;
    auto& T = result->triangles;
    // Four corners per point plus eight separate cap vertices, so the caps can have their own
    // texture coordinates. Indices are 18 for each of the m - 1 segments plus 12 for the caps: m =
    // 3 gives 20 vertices and 2 * 18 + 12 = 48 indices.
    const std::size_t L = 4 * m + 8;
    V.assign(L, glm::vec3(0.0f));
    UV.assign(L, glm::vec2(0.0f));
    T.assign(m > 0 ? 18 * m - 6 : 0, 0);
    outline_.assign(2 * m, glm::vec2(0.0f));
    lengthU = initialU;

    for (std::size_t j = 0; j < m; ++j) {
        const glm::vec3& P = pts[j];
        glm::quat R = glm::identity<glm::quat>();
        // Inner points tilt to the chord between their neighbours. The two end points keep the
        // identity rotation, so the strip's end faces stand upright whatever the slope.
        if (j > 0 && j + 1 < m) {
            const glm::vec3& prev = pts[j - 1];
            const glm::vec3& next = pts[j + 1];
            float theta = std::atan2(next.y - prev.y, next.x - prev.x);
            R = glm::angleAxis(theta, glm::vec3(0, 0, 1));
        }
        // Corner order, relied on by the index tables below: 0 top near, 1 bottom near, 2 bottom
        // far, 3 top far, where near is -z.
        V[4 * j] = P + R * glm::vec3(0, 0, -w / 2);
        V[4 * j + 1] = P + R * glm::vec3(0, -h, -w / 2);
        V[4 * j + 2] = P + R * glm::vec3(0, -h, w / 2);
        V[4 * j + 3] = P + R * glm::vec3(0, 0, w / 2);
        // Starts from initialU, so lengthU ends as initialU plus the polyline's length. With
        // initialU 0, uScale 2 and points 3 apart, u runs 0, 1.5, 3. uScale must not be 0.
        if (j > 0) lengthU += glm::length(P - pts[j - 1]);
        float u = lengthU / uScale;
        // Across the band the near side takes v 0.5 to 0.25, the underside 0.25 to 0, and the top
        // 0.5 to 1.
        UV[4 * j] = {u, 0.5f};
        UV[4 * j + 1] = {u, 0.25f};
        UV[4 * j + 2] = {u, 0.0f};
        UV[4 * j + 3] = {u, 1.0f};
        glm::vec3 under = P + R * glm::vec3(0, -h, 0);
        outline_[j] = {P.x, P.y};
        // Filled from the back so the loop closes without crossing itself: for m = 3 the top takes
        // slots 0, 1, 2 and the underside 5, 4, 3.
        outline_[2 * m - 1 - j] = {under.x, under.y};
    }

    for (std::size_t s = 0; s + 1 < m; ++s) {
        auto a = static_cast<std::uint32_t>(4 * s);
        std::uint32_t* t = &T[18 * s];
        // a to a + 3 are this point's corners, a + 4 to a + 7 the next point's. The far side, at
        // +w / 2, gets no triangles.
        const std::uint32_t quad[18] = {a,     a + 7, a + 4, a + 7, a,     a + 3,   // top surface
                                        a,     a + 4, a + 5, a + 5, a + 1, a,       // near side
                                        a + 2, a + 1, a + 6, a + 1, a + 5, a + 6};  // underside
        for (int k = 0; k < 18; ++k) t[k] = quad[k];
    }

    if (m > 0) {
        const float e = lengthU / uScale;
        for (int k = 0; k < 4; ++k) {
            V[L - 8 + k] = V[k];
            V[L - 4 + k] = V[4 * (m - 1) + k];
        }
        const float capV[4] = {0.5f, 0.25f, 0.25f, 0.5f};
        for (int k = 0; k < 4; ++k) {
            // The start cap's u is initialU itself, not divided by uScale.
            UV[L - 8 + k] = {initialU, capV[k]};
            UV[L - 4 + k] = {e, capV[k]};
        }
        auto l = static_cast<std::uint32_t>(L);
        // The end cap is wound the opposite way to the start cap, so the two face away from each
        // other.
        const std::uint32_t caps[12] = {l - 8, l - 7, l - 6, l - 6, l - 5, l - 8,
                                        l - 3, l - 4, l - 2, l - 1, l - 2, l - 4};
        for (int k = 0; k < 12; ++k) T[T.size() - 12 + static_cast<std::size_t>(k)] = caps[k];
    }

    result->RecalculateNormals();  // marks the mesh changed, so it is uploaded again
    mesh = result;
    if (holder) holder->SetMesh(mesh);
    if (engine::PolygonCollider2D* collider = Collider()) collider->AssignPath(outline_);
    if (engine::MeshCollider3D* debris = DebrisCollider()) debris->AssignMesh(mesh->vertices, mesh->triangles);
}

// The index is not checked here or in the two handle getters; it must lie within groundPoints_.
// The handles are offsets from their point, not positions.
glm::vec3 GroundRenderer::GetGroundPointPos(int index) const {
    return transform().position() + groundPoints_[static_cast<std::size_t>(index)].position;
}

glm::vec3 GroundRenderer::GetGroundPointLeft(int index) const {
    return GetGroundPointPos(index) + groundPoints_[static_cast<std::size_t>(index)].leftKey;
}

glm::vec3 GroundRenderer::GetGroundPointRight(int index) const {
    return GetGroundPointPos(index) + groundPoints_[static_cast<std::size_t>(index)].rightKey;
}

// Segment i needs control point i + 1 to exist. Near the ends of the segment the two sample
// parameters fall outside 0 to 1.
glm::vec3 GroundRenderer::CalculateNormal(int i, float t) const {
    glm::vec3 p0 = GetGroundPointPos(i), p1 = GetGroundPointRight(i);
    glm::vec3 p2 = GetGroundPointLeft(i + 1), p3 = GetGroundPointPos(i + 1);
    glm::vec3 a = Bezier::EvaluateCubic(p0, p1, p2, p3, t - 0.05f);
    glm::vec3 b = Bezier::EvaluateCubic(p0, p1, p2, p3, t + 0.05f);
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::sqrt(dx * dx + dy * dy);
    // The direction turned a quarter to the left: a move of (3, 4) gives (-0.8, 0.6). It faces up
    // as long as the curve runs towards +x.
    if (len > 1e-5f) return {-dy / len, dx / len, 0.0f};
    return glm::vec3(0.0f);
}

// Projects onto the segment and clamps to its ends: from (0, 0) to (4, 0), the point (6, 3)
// projects to 6, is clamped to 4 and gives (4, 0). A segment of almost no length gives its origin.
glm::vec3 GroundRenderer::FindNearestPointOnLine(const glm::vec3& origin, const glm::vec3& end, const glm::vec3& point) {
    glm::vec3 dir = end - origin;
    float len = glm::length(dir);
    dir = len > 1e-5f ? dir / len : glm::vec3(0.0f);
    float s = std::clamp(glm::dot(point - origin, dir), 0.0f, len);
    return origin + dir * s;
}

glm::vec3 GroundRenderer::GetNearestPoint(const glm::vec3& point) const {
    constexpr float inf = std::numeric_limits<float>::infinity();
    float best = inf;
    glm::vec3 result(inf);
    if (points_.size() < 2) return result;
    glm::vec3 origin = transform().position();
    // The last nearest segment's distance bounds the answer: a segment whose
    // x range alone lies farther (by more than any rounding) cannot be nearest
    // and is not measured. The others are, in order, so the result is the
    // full scan's to the bit, ties to the earlier segment included.
    std::size_t hint = std::min(nearestHint_, points_.size() - 2);
    // The clamped hint stays valid after a rebuild with fewer points. Any segment's distance is an
    // upper bound on the answer, so a poor hint only costs time.
    float seed = glm::length(point - FindNearestPointOnLine(origin + points_[hint], origin + points_[hint + 1], point));
    float reach = seed + 1e-3f * (1.0f + seed + std::abs(point.x));
    for (std::size_t k = 0; k + 1 < points_.size(); ++k) {
        glm::vec3 a = origin + points_[k];
        glm::vec3 b = origin + points_[k + 1];
        // Zero when the point's x lies within the segment's range; for a range of 3 to 5 and a
        // point at x = 1 it is 2. The true distance is never smaller than this.
        float gap = std::max({std::min(a.x, b.x) - point.x, point.x - std::max(a.x, b.x), 0.0f});
        if (gap > reach) continue;
        glm::vec3 q = FindNearestPointOnLine(a, b, point);
        float dist = glm::length(point - q);
        if (dist < best) {
            best = dist;
            result = q;
            nearestHint_ = k;
        }
    }
    return result;
}

}  // namespace Kestova
