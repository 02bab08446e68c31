#pragma once
// One ground strip: turns its control points into a sampled polyline, a
// textured band mesh (top, near side, underside, two end caps) and a closed
// 2D outline for its collider, and answers the normal and nearest-point
// queries the coins and the vehicle need. Local space is the strip's object
// (only its position is used: strips are never rotated or scaled).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "game/flow/level.h"

namespace engine {
class MeshFilter;
class PolygonCollider2D;
class MeshCollider3D;
}  // namespace engine

namespace Kestova {

class GroundRenderer : public engine::Component {
public:
    // Authored tuning (the strip template), world units.
    int handlesPosition = 0;   // authoring aid
    float width = 2.0f;        // extent along z, centred on the curve
    float height = 0.5f;       // thickness below the curve
    float uScale = 1.0f;       // world length per texture unit u
    float initialU = 0.0f;     // u at the strip's start
    float steps = 10.0f;       // samples per curve segment
    bool startTape = false;    // no run-time reader
    bool endTape = false;      // no run-time reader

    // Results of the last build.
    float lengthU = 0.0f;
    std::shared_ptr<engine::Mesh> mesh;

    const std::vector<GroundPoint>& GroundPoints() const { return groundPoints_; }
    void SetGroundPoints(std::vector<GroundPoint> points) { groundPoints_ = std::move(points); }
    // The same, copied into the strip's own buffer (a pooled strip takes no heap block when it fits).
    void AssignGroundPoints(std::span<const GroundPoint> points) { groundPoints_.assign(points.begin(), points.end()); }
    const std::vector<glm::vec3>& Points() const { return points_; }
    // The closed outline given to the collider: top forwards, underside back.
    const std::vector<glm::vec2>& Outline() const { return outline_; }
    float Width() const { return width; }
    float Height() const { return height; }
    float InitialU() const { return initialU; }
    void SetInitialU(float u) { initialU = u; }
    float Steps() const { return steps; }
    bool StartTape() const { return startTape; }
    void SetStartTape(bool v) { startTape = v; }
    bool EndTape() const { return endTape; }
    void SetEndTape(bool v) { endTape = v; }

    void RecalculateGround();
    void RecalculateGround(std::vector<GroundPoint> groundPoints);
    void RecalculateGround(const std::vector<glm::vec3>& polyline);

    // Up-facing unit normal of segment i at t, from world points 0.05 either
    // side; (0, 0, 0) where the curve does not move.
    glm::vec3 CalculateNormal(int groundPointIndex, float t) const;
    // Nearest point of the polyline to p, world space; earlier segments win
    // ties; (inf, inf, inf) with fewer than two points. Does not allocate.
    glm::vec3 GetNearestPoint(const glm::vec3& point) const;
    static glm::vec3 FindNearestPointOnLine(const glm::vec3& origin, const glm::vec3& end, const glm::vec3& point);

    glm::vec3 GetGroundPointPos(int index) const;
    glm::vec3 GetGroundPointLeft(int index) const;
    glm::vec3 GetGroundPointRight(int index) const;

    void Reflect(engine::Fields& f) override;

private:
    engine::MeshFilter* MeshHolder();
    engine::PolygonCollider2D* Collider();
    engine::MeshCollider3D* DebrisCollider();

    std::vector<GroundPoint> groundPoints_;
    std::vector<glm::vec3> points_;
    std::vector<glm::vec3> polylineScratch_;
    std::vector<glm::vec2> outline_;
    engine::MeshFilter* meshFilter_ = nullptr;
    engine::PolygonCollider2D* polygonCollider_ = nullptr;
    engine::MeshCollider3D* meshCollider_ = nullptr;  // where 3D debris lands
};

}  // namespace Kestova
