#pragma once
// TrailRenderer: a ribbon behind its moving object (the fan booster's air
// trails). Each late update it drops the points older than "time" and, while
// emitting, adds the object's world position once it is at least
// minVertexDistance from the last point; the ribbon runs from the object
// through the points, turned to face the camera. Width and colour follow a
// point's age: startWidth and colorGradient(0) at the object, endWidth and
// colorGradient(1) when it is "time" seconds old, so the tail thins and
// fades. Unlit and alpha blended. Authored like
//   {"type": "TrailRenderer", "time": 0.4, "startWidth": 0.2, "endWidth": 0,
//    "minVertexDistance": 0.05,
//    "colorGradient": {"alphaKeys": [{"alpha": 0.8, "time": 0}, {"alpha": 0, "time": 1}]}}
// Units: world units and seconds (scaled time). A trail that is disabled or
// deactivated forgets its points, so a pooled object starts clean.
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/gradient.h"
#include "engine/render/camera_meshes.h"
#include "engine/render/render_system.h"

namespace engine {

class Mesh;
class Texture;

class TrailRenderer : public Component, public DrawItemSource {
public:
    // ---- authored ----
    float time = 5.0f;               // seconds a point lives
    float startWidth = 1.0f;         // world units, at the object
    float endWidth = 0.0f;           // world units, at the oldest end
    float minVertexDistance = 0.1f;  // world units between recorded points
    Gradient colorGradient;          // over the age, 0 new .. 1 oldest
    bool emitting = true;            // off: no new points, the old ones age out

    struct Point {
        glm::vec3 position{0.0f};
        double birth = 0.0;  // scaled world time when recorded
    };

    TrailRenderer();
    ~TrailRenderer() override;

    // Forgets every point.
    void Clear();
    int pointCount() const { return static_cast<int>(points_.size()); }
    // Oldest first; valid until the next late update or Clear.
    const std::vector<Point>& points() const { return points_; }

    void Reflect(Fields& fields) override;

    // DrawItemSource
    const Component& drawOwner() const override { return *this; }
    bool DrawBounds(glm::vec3& min, glm::vec3& max) const override;
    void AppendDrawItems(const Camera& camera, std::vector<DrawItem>& items) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateUpdate() override;

private:
    // The ribbon's spine, oldest first: the points, then the object while emitting.
    void Spine(std::vector<glm::vec3>& positions, std::vector<float>& ages) const;
    const Texture& GradientTexture();

    std::vector<Point> points_;
    double now_ = 0.0;
    CameraMeshes meshes_;
    std::vector<glm::vec3> spine_;
    std::vector<float> ages_;
    std::shared_ptr<Texture> gradientTexture_;
    Gradient bakedGradient_;
};

}  // namespace engine
