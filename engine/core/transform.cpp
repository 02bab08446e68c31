/*
 * Keeps position, rotation and scale relative to the parent and derives world values by walking up
 * the parent chain. World setters convert back into the parent's space before storing. The two
 * matrix getters keep their results and reuse them until worldChangeStamp() passes the stamp taken
 * when they were built, so code that changes local values or the parent calls Touch(). Changes of
 * parent or sibling order are also reported to the world, once the links are in place.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {

float Normalize360(float degrees) {
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below, while 450 gives 90.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // fmod can land on 360 after rounding a tiny negative value
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

}  // namespace

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Applied to a vector this turns about z first, then x, then y; EulerFromQuat relies on the
    // same order.
    return qy * qx * qz;
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; the rotation is Ry(b) * Rx(a) * Rz(c).
    auto M = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the element slightly past 1, where asin would return NaN.
    float sinA = std::clamp(-M(1, 2), -1.0f, 1.0f);
    float a = std::asin(sinA);
    float b, c;
    // The limit lies at a pitch of about 89.7 degrees; beyond it the elements used for b and c are
    // close to zero and their angles unreliable.
    if (std::abs(sinA) < 0.99999f) {
        c = std::atan2(M(1, 0), M(1, 1));
        b = std::atan2(M(0, 2), M(2, 2));
    } else {
        // Gimbal lock: only b ± c is defined; put it all in b.
        c = 0.0f;
        b = std::atan2(-M(2, 0), M(0, 0));
    }
    return {Normalize360(glm::degrees(a)), Normalize360(glm::degrees(b)), Normalize360(glm::degrees(c))};
}

glm::quat FromToRotation(const glm::vec3& a, const glm::vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return glm::identity<glm::quat>();
    glm::vec3 u = a / la, v = b / lb;
    float d = glm::dot(u, v);
    // Directions within about 0.08 degrees of each other count as equal.
    if (d > 0.999999f) return glm::identity<glm::quat>();
    if (d < -0.999999f) {
        // Opposite: any axis perpendicular to a will do.
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), u);
        // The first cross product vanishes when u lies along x, so the y axis steps in.
        if (glm::length(axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), u);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    return glm::rotation(u, v);
}

Transform::Transform(SceneObject& owner) : owner_(&owner) { Touch(); }

Transform::~Transform() = default;

std::shared_ptr<Life> Transform::LifeToken() const { return owner_->LifeToken(); }

void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Per-frame callers (interface sorting) must not allocate.
        int index = owner_->world().RootIndexOf(*owner_);
        return index < 0 ? 0 : index;
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    // The index counts positions after removal: in A, B, C, moving A to 1 leaves B, C and then
    // gives B, A, C.
    list.erase(std::find(list.begin(), list.end(), this));
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    owner_->world().HierarchyChanged(*owner_);
}

// The huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Resolves the path one part at a time. Empty parts are skipped, so "/A" equals "A" and an empty
// path returns this transform; "A/../B" enters A, climbs back and looks for B. Among living
// children with the same name the first wins, and climbing above the root gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            current = current->parent_;
            if (!current) return nullptr;
            continue;
        }
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->owner_->IsAlive() && child->owner_->name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as its own child; SetParent needs that to
    // refuse parenting to itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_ = nullptr;
    Touch();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // World values must be read before detaching, since afterwards they would be computed without
    // the old parent.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    Transform* old = parent_;
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // Undoes the new parent's scale: world scale 6 under a parent scale of 2 stores 3. A
        // parent scale near zero cannot be divided out, so the world value is stored as it is.
        auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }
    Touch();
    // Comes after the links and local values are final, so what runs from here sees the finished
    // move.
    owner_->world().ObjectParentChanged(*owner_, old);
    OnParentChanged();
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m = m * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Kept, not composed from the parent's kept matrix: the product runs from
    // this end as it always did, so the values are the same to the bit.
    if (worldChangeStamp() <= worldMatrixStamp_) return worldMatrix_;
    glm::mat4 m = localMatrix();
    // Each ancestor multiplies from the left, so a point passes through the local matrix first and
    // the root's last.
    for (const Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    worldMatrix_ = m;
    worldMatrixStamp_ = CurrentStamp();
    return m;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    if (worldChangeStamp() <= inverseMatrixStamp_) return inverseMatrix_;
    inverseMatrix_ = glm::inverse(localToWorldMatrix());
    inverseMatrixStamp_ = CurrentStamp();
    return inverseMatrix_;
}

glm::vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left: a parent
    // turned 90 degrees about y and a target of 120 store 30.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    Touch();
}

// Multiplies the scales per axis and ignores rotations, so under a rotated, unevenly scaled parent
// it only approximates what the matrix does.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// Applies rotation only, so the length is kept; TransformVector scales as well.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
    // With w at 0 the translation drops out, while rotation and scale still apply.
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 0.0f));
}

}  // namespace engine
