#pragma once
// Shapes of the 2D simulation. A collider attaches to the nearest Rigidbody2D
// among its object and its parents; without one it is static ground (an
// implicit static body at the collider's own pose, which follows the object
// when code moves it). While that body's component is disabled the collider
// waits without shape. The shape is built in metres from the authored values
// with the object's scale (x, y) when the collider is enabled or rebuilt;
// later scale changes need Rebuild().
//
// The collider's layer is its object's layer (read when contacts are made);
// the layer matrix of Physics2D decides which layers meet. Triggers
// (isTrigger) report OnTriggerEnter2D to both objects and never push; they
// add no mass. As in Box2D, contacts (triggers included) need at least one
// dynamic body: static ground and kinematic bodies never meet each other.
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics2d/physics2d_types.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
class Physics2DWorld;
class ShapeSink;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Shape centre offset in the object's local units (scaled with the object).
    const glm::vec2& offset() const { return offset_; }
    void SetOffset(const glm::vec2& offset);
    // Coulomb friction (0 = ice) and bounciness (0 = no bounce, 1 = elastic);
    // two touching colliders use sqrt(f1·f2) and the larger bounciness.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The body this collider is part of; null for static ground or while it
    // is not live.
    Rigidbody2D* attachedRigidbody() const;
    // True while some collider on a layer of the mask touches this one
    // (contacts of the last step, triggers included), not just bounding boxes.
    bool IsTouchingLayers(LayerMask layerMask = kAllLayers) const;
    bool IsTouching(const Collider2D& other) const;
    // The nearest point of the shape to a world point; the point itself when
    // it lies inside (or when the collider has no shape now).
    glm::vec2 ClosestPoint(const glm::vec2& worldPoint) const;
    // True when the shape contains or touches the circle (metres, world).
    bool OverlapsCircle(const glm::vec2& center, float radius) const;
    // True while the collider has its Box2D shape in the world.
    bool hasShape() const { return !fixtures_.empty(); }
    // Pieces of the current shape (a split polygon has several; a loop of edges is one).
    int shapeCount() const { return isEdgeLoop() ? 1 : static_cast<int>(fixtures_.size()); }
    // True when the shape was built as a closed loop of edges.
    bool isEdgeLoop() const { return !loop_.empty(); }

    // Scales below this (e.g. a part popping in from 0) build no shape yet.
    static constexpr float kMinimumBuildScale = 1e-3f;
    // A scale change beyond this rebuilds the shape before the next step.
    static constexpr float kScaleTolerance = 1e-4f;
    // True when the object's scale differs from the one the shape was built with.
    bool ScaleChanged() const;
    // Builds the shape again from the current fields and the object's scale.
    void Rebuild();

    void Reflect(Fields& f) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    // A new parent may bring a new nearest body: attach to it.
    void OnHierarchyChanged() override;
    // Collider-local outline in the object's units (before scale); the sink
    // maps it into the body's frame and makes the fixtures.
    virtual void BuildShapes(ShapeSink& sink) const = 0;

private:
    friend class Rigidbody2D;
    friend class Physics2DWorld;
    friend class ShapeSink;
    void Attach();
    void Detach();
    void BodyGone();  // its body was destroyed: forget the fixtures, keep waiting
    void Build(b2Body& body, bool staticBody, const glm::vec2& framePosition, float frameAngle);
    void DestroyFixtures();
    void ResetContactMaterials();
    bool OverlapsCircleNow(const glm::vec2& center, float radius) const;  // without syncing poses first
    b2Body* targetBody() const;

    bool isTrigger_ = false;
    glm::vec2 offset_{0.0f};
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;

    // Run-time state.
    Physics2DWorld* physics_ = nullptr;
    Rigidbody2D* rigidbody_ = nullptr;  // the body it belongs to (attached)
    b2Body* ownBody_ = nullptr;         // implicit static body
    std::vector<b2Fixture*> fixtures_;
    // A closed edge outline (body frame, counter-clockwise): the edges have
    // no inside, so queries test the inside against this.
    std::vector<glm::vec2> loop_;
    glm::vec2 syncedPosition_{0.0f};  // own static body: last pose read from the object
    float syncedAngle_ = 0.0f;
    glm::vec2 builtScale_{1.0f};  // the object's scale (x, y) when the shape was built
};

// A rectangle of the given size (object units) centred on the offset.
class BoxCollider2D : public Collider2D {
public:
    const glm::vec2& size() const { return size_; }
    void SetSize(const glm::vec2& size);
    void Reflect(Fields& f) override;

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    glm::vec2 size_{1.0f, 1.0f};
};

// A circle; the radius scales with the larger of the object's x and y scales.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    void Reflect(Fields& f) override;

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    float radius_ = 0.5f;
};

// A closed outline (object units, either winding, offset added; the last
// point joins the first). How it is built:
//   - convex with at most 8 corners: one solid polygon, on any body;
//   - otherwise on a static body (or static ground): a closed loop of edges, so
//     a concave ground strip collides smoothly along its surface without
//     catching on inner seams. Edges have no inside, solid from outside:
//     something already inside the outline is not pushed out;
//   - otherwise (dynamic or kinematic body): split into convex pieces of at
//     most 8 corners (ear clipping, then merging neighbours).
// The outline must not cross itself; a degenerate outline (fewer than three
// distinct corners, no area) is refused with an error and gives no shape.
class PolygonCollider2D : public Collider2D {
public:
    const std::vector<glm::vec2>& points() const { return points_; }
    void SetPath(std::vector<glm::vec2> points);
    // The same, copied into the path's own buffer (no allocation when it fits).
    void AssignPath(std::span<const glm::vec2> points);
    void Reflect(Fields& f) override;

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    std::vector<glm::vec2> points_;
    // The last split into convex pieces and the outline it was made from.
    mutable std::vector<glm::vec2> decomposedFrom_;
    mutable std::vector<std::vector<glm::vec2>> pieces_;
    mutable bool decomposed_ = false;
};

}  // namespace engine
