#pragma once
// Shapes of the 3D simulation. A collider attaches to the nearest Rigidbody3D
// among its object and its parents and becomes part of that body's compound
// shape; without one it is static (a floor, a ground strip, a pick target)
// and follows its object when code moves it. While the body's component is
// disabled the collider waits without shape.
//
// Size: authored values in the object's units, scaled by the object's world
// scale when the shape is built (on enable or Rebuild()); later scale
// changes, and moving a child collider relative to its body, need Rebuild().
//
// Layer: ray casts and overlaps test the collider's own object's layer at the
// time of the query; in the simulation a body collides as its Rigidbody3D
// object's layer and a static collider as its own, with the layer matrix of
// Physics3D (an object's new layer takes effect at the next step).
//
// Triggers (isTrigger) take no part in the simulation (no contacts, no mass)
// but ray casts and overlaps find them, so they serve as pick targets.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/pose_write_back.h"
#include "engine/physics3d/physics3d_types.h"

class btCollisionObject;
class btCollisionShape;
class btStridingMeshInterface;

namespace engine {

class Physics3DWorld;
class Rigidbody3D;
class ShapeSink3D;

class Collider3D : public Component {
public:
    Collider3D();
    ~Collider3D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Shape centre in the object's local units (scaled with the object).
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    // Coulomb friction (0 = ice) and bounciness (0 = no bounce, 1 = elastic);
    // two touching colliders use sqrt(f1·f2) and the larger bounciness, as in
    // 2D. A body uses the mean of its solid colliders' values.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    // Resistance to rolling, metres (the lever arm of the contact force that
    // brakes the roll): 0 rolls on for ever, 0.01 stops a cup rolling on its
    // side within a metre or so. Two touching colliders use the larger value.
    float rollingFriction() const { return rollingFriction_; }
    void SetRollingFriction(float metres);

    // The body this collider is part of; null for a static collider or while
    // it is not live.
    Rigidbody3D* attachedRigidbody() const { return rigidbody_; }
    // True while the collider has its shape in the simulation.
    bool hasShape() const { return shape_ != nullptr; }

    // Builds the shape again from the current fields and the object's scale
    // and placement.
    void Rebuild();

    void Reflect(Fields& f) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    // Makes the shape in the object's units (before scale); the sink applies
    // the object's scale and tells whether the shape goes into a moving body
    // (where only convex shapes work).
    virtual void BuildShape(ShapeSink3D& sink) const = 0;

private:
    friend class Physics3DWorld;
    friend class Rigidbody3D;
    friend class ShapeSink3D;
    void Attach();
    void Detach();
    void BodyGone();  // its body went away: drop the shape, keep waiting
    bool MakeShape(bool onBody);
    void MakeOwnObject();
    void DropOwnObject();
    void PlaceOwnObject();

    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    float rollingFriction_ = 0.0f;

    // Run-time state.
    Physics3DWorld* physics_ = nullptr;
    Rigidbody3D* rigidbody_ = nullptr;                  // the body it belongs to (attached)
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btStridingMeshInterface> mesh_;     // triangles of a static mesh shape
    std::unique_ptr<btCollisionObject> ownObject_;      // static colliders and triggers
    float volume_ = 0.0f;                               // cubic metres, spreads the body's mass
    int layer_ = 0;                                     // the layer the broadphase last saw
    glm::vec3 syncedPosition_{0.0f};                    // own object: the object pose last read
    glm::quat syncedRotation_ = glm::identity<glm::quat>();
    TransformReadStamp poseRead_;  // own object: when the pose last agreed with the synced one
};

// A box of the given size (object units) around the centre.
class BoxCollider3D : public Collider3D {
public:
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);
    void Reflect(Fields& f) override;

protected:
    void BuildShape(ShapeSink3D& sink) const override;

private:
    glm::vec3 size_{1.0f, 1.0f, 1.0f};
};

// A sphere; the radius scales with the largest of the object's scales.
class SphereCollider3D : public Collider3D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    void Reflect(Fields& f) override;

protected:
    void BuildShape(ShapeSink3D& sink) const override;

private:
    float radius_ = 0.5f;
};

// A capsule along an axis of the object: height from tip to tip (caps
// included, at least twice the radius). The radius scales with the larger
// scale across the axis, the height with the scale along it.
class CapsuleCollider3D : public Collider3D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    Axis3D direction() const { return direction_; }
    void SetDirection(Axis3D axis);
    void Reflect(Fields& f) override;

protected:
    void BuildShape(ShapeSink3D& sink) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis3D direction_ = Axis3D::Y;
};

// A cylinder along an axis of the object (y by default: a cup standing up),
// flat ends; scaled as the capsule.
class CylinderCollider3D : public Collider3D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    Axis3D direction() const { return direction_; }
    void SetDirection(Axis3D axis);
    void Reflect(Fields& f) override;

protected:
    void BuildShape(ShapeSink3D& sink) const override;

private:
    float radius_ = 0.5f;
    float height_ = 1.0f;
    Axis3D direction_ = Axis3D::Y;
};

// A triangle mesh (object units; three indices per triangle). On a body, or
// with convex set, the shape is the convex hull of the vertices (triangles
// optional); otherwise a static collider keeps the exact triangles.
class MeshCollider3D : public Collider3D {
public:
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<std::int32_t>& triangles() const { return triangles_; }
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::int32_t> triangles);
    // The same, copied into the collider's own buffers (no allocation when they fit).
    void AssignMesh(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> triangles);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);
    void Reflect(Fields& f) override;

protected:
    void BuildShape(ShapeSink3D& sink) const override;

private:
    std::vector<glm::vec3> vertices_;
    std::vector<std::int32_t> triangles_;
    bool convex_ = false;
};

}  // namespace engine
