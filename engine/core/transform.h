#pragma once
// Position, rotation and scale of a scene object relative to its parent, and
// the parent/child hierarchy. Units are world units; angles in degrees.
// Euler angles (x, y, z) rotate about z first, then x, then y; angles read
// back lie in [0, 360). right/up/forward are the rotated +x/+y/+z axes.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class SceneObject;
class Fields;

glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);
// Shortest rotation taking direction a onto direction b; identity when either is zero.
glm::quat FromToRotation(const glm::vec3& a, const glm::vec3& b);

class Transform {
public:
    explicit Transform(SceneObject& owner);
    virtual ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }
    std::shared_ptr<Life> LifeToken() const;

    // Hierarchy
    Transform* parent() const { return parent_; }
    // Re-parents; null means the scene root. With worldPositionStays the world
    // pose is kept, otherwise the local values are. Refuses cycles.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Child by path of names joined by '/', e.g. "Body/Wheel"; null if none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    Transform& root();

    // Local values
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Touch();
    }
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    // Puts back a local pose read earlier from localPosition() and localRotation(), bit for bit
    // (SetLocalRotation normalises): drawn poses are undone with it.
    void RestoreLocalPose(const glm::vec3& position, const glm::quat& rotation) {
        localPosition_ = position;
        localRotation_ = rotation;
        Touch();
    }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Touch();
    }
    glm::vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    // World values
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    glm::vec3 lossyScale() const;

    glm::vec3 right() const;
    glm::vec3 up() const;
    glm::vec3 forward() const;
    // Turns the object so its up axis points along the direction (world).
    void SetUp(const glm::vec3& direction) { SetRotation(FromToRotation(glm::vec3(0, 1, 0), direction)); }

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;  // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    glm::vec3 TransformVector(const glm::vec3& local) const;  // rotation and scale

    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
    // Rotates by Euler degrees about the local axes.
    void Rotate(const glm::vec3& degrees) { SetLocalRotation(localRotation_ * QuatFromEuler(degrees)); }

    // Change stamps, so per-step readers (physics syncing object poses into
    // bodies) skip objects nobody moved instead of recomputing world poses.
    // Every write of a local value or of the parent takes a new stamp from one
    // counter that only grows. The world pose, scale and matrix can have
    // changed since CurrentStamp() returned s only if worldChangeStamp() > s.
    static std::uint64_t CurrentStamp() { return stampCounter_; }
    std::uint64_t worldChangeStamp() const {
        std::uint64_t stamp = stamp_;
        for (const Transform* t = parent_; t; t = t->parent_) stamp = stamp > t->stamp_ ? stamp : t->stamp_;
        return stamp;
    }

    // Derived kinds with authored values of their own (the interface's rect
    // transform) list them here; loaders and the cloner write them through it
    // and call FieldsChanged() afterwards. Registered with
    // TypeRegistry::AddTransform under an object key.
    virtual void Reflect(Fields& fields) {}
    virtual void FieldsChanged() {}

protected:
    // Called after the parent changed (derived transforms recompute layout).
    virtual void OnParentChanged() {}

private:
    friend class SceneObject;
    friend class World;
    void DetachFromParent();
    void Touch() { stamp_ = ++stampCounter_; }

    inline static std::uint64_t stampCounter_ = 0;
    std::uint64_t stamp_ = 0;
    // The world matrix and its inverse as last computed, valid while no stamp
    // of the chain is newer (every transform's stamp is above 0): children,
    // queries and write-backs read the same parent matrices many times a step.
    mutable std::uint64_t worldMatrixStamp_ = 0;
    mutable std::uint64_t inverseMatrixStamp_ = 0;
    mutable glm::mat4 worldMatrix_{1.0f};
    mutable glm::mat4 inverseMatrix_{1.0f};
    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_ = glm::identity<glm::quat>();
    glm::vec3 localScale_{1.0f};
};

}  // namespace engine
