/*
 * Turns collider components into Bullet shapes and brings them into the simulation by one of two
 * routes. Attach looks for the nearest living Rigidbody3D: a solid collider that has one becomes
 * part of that body's compound shape, while a trigger, or a collider without a body, gets a static
 * collision object of its own. The shape classes only describe themselves to a ShapeSink3D, which
 * applies the world scale, checks the sizes and stores the result on the collider, or logs why it
 * could not. Geometry setters detach and attach again; friction and bounciness are changed in
 * place.
 */
#include "engine/physics3d/collider3d.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>
#include <limits>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/physics3d/physics3d_internal.h"
#include "engine/physics3d/physics3d_system.h"
#include "engine/physics3d/rigidbody3d.h"

namespace engine {

namespace {

// Bullet keeps a skin around convex shapes (4 cm by default) inside which
// contacts are already made; on pieces a few centimetres across that much
// skin would round boxes into pebbles, so it shrinks with the shape.
constexpr float kMargin = 0.04f;          // metres
constexpr float kMarginFraction = 0.2f;   // of the smallest half extent
constexpr float kHullMargin = 0.005f;     // hulls grow by their margin: keep it thin

// The full margin applies from a half extent of 0.2 m upwards. A half extent of 0.5 m gives
// min(0.04, 0.1) = 0.04 m, one of 0.05 m gives 0.01 m.
float MarginFor(float smallestHalfExtent) { return std::min(kMargin, kMarginFraction * smallestHalfExtent); }

}  // namespace

// ---- ShapeSink3D ------------------------------------------------------------

ShapeSink3D::ShapeSink3D(Collider3D& collider, bool onBody)
    : collider_(collider), onBody_(onBody), scale_(glm::abs(collider.transform().lossyScale())) {}

float ShapeSink3D::AxisScale(Axis3D axis) const {
    return axis == Axis3D::X ? scale_.x : (axis == Axis3D::Y ? scale_.y : scale_.z);
}

// Capsules and cylinders have a single radius, so uneven scale across the axis takes the larger
// factor: scale (1, 2, 3) along Y gives 3.
float ShapeSink3D::CrossScale(Axis3D axis) const {
    switch (axis) {
        case Axis3D::X: return std::max(scale_.y, scale_.z);
        case Axis3D::Y: return std::max(scale_.x, scale_.z);
        default: return std::max(scale_.x, scale_.y);
    }
}

// Takes ownership of the shape and is the only place in the sink that sets shape_; a builder that
// fails before reaching it leaves the collider without one. The user pointer leads from the shape
// back to its collider.
void ShapeSink3D::Keep(btCollisionShape* shape, float volume) {
    shape->setUserPointer(&collider_);
    collider_.shape_.reset(shape);
    collider_.volume_ = volume;
}

void ShapeSink3D::AddBox(const glm::vec3& halfExtents) {
    glm::vec3 e = halfExtents * scale_;
    // Written as a negated test so that NaN fails as well. The scale is already absolute, so a
    // mirrored object passes, but a negative authored size does not.
    if (!(e.x > 0.0f && e.y > 0.0f && e.z > 0.0f)) {
        Fail(Format("size must be positive (got {0} x {1} x {2} m after scale)", 2 * e.x, 2 * e.y, 2 * e.z));
        return;
    }
    auto* box = new btBoxShape(ToBt(e));
    box->setMargin(MarginFor(std::min(e.x, std::min(e.y, e.z))));  // keeps the outer size
    // The extents are halves, hence the factor 8: halves of 0.5 m make 1 cubic metre.
    Keep(box, 8.0f * e.x * e.y * e.z);
}

void ShapeSink3D::AddSphere(float radius) {
    // A Bullet sphere cannot become an ellipsoid, so the largest axis scale wins: radius 0.5 under
    // scale (1, 2, 1) becomes 1 m.
    float r = radius * std::max(scale_.x, std::max(scale_.y, scale_.z));
    if (!(r > 0.0f)) {
        Fail(Format("radius must be positive (got {0} m after scale)", r));
        return;
    }
    Keep(new btSphereShape(r), 4.0f / 3.0f * glm::pi<float>() * r * r * r);
}

void ShapeSink3D::AddCapsule(float radius, float height, Axis3D axis) {
    float r = radius * CrossScale(axis);
    float h = height * AxisScale(axis);
    // A height of zero is accepted here, because the two caps alone still form a ball.
    if (!(r > 0.0f) || !(h >= 0.0f)) {
        Fail(Format("radius and height must be positive (got {0} and {1} m after scale)", r, h));
        return;
    }
    // Bullet wants the distance between the cap centres, while height is measured over the caps.
    // Radius 0.5 and height 2 leave 1 m between; height 0.6 would give -0.4 and is raised to 0.
    float between = std::max(0.0f, h - 2.0f * r);  // a capsule shorter than its caps is a ball
    btCollisionShape* shape = axis == Axis3D::X   ? static_cast<btCollisionShape*>(new btCapsuleShapeX(r, between))
                              : axis == Axis3D::Y ? static_cast<btCollisionShape*>(new btCapsuleShape(r, between))
                                                  : static_cast<btCollisionShape*>(new btCapsuleShapeZ(r, between));
    float pi = glm::pi<float>();
    Keep(shape, pi * r * r * between + 4.0f / 3.0f * pi * r * r * r);
}

void ShapeSink3D::AddCylinder(float radius, float height, Axis3D axis) {
    float r = radius * CrossScale(axis);
    float half = 0.5f * height * AxisScale(axis);
    // Unlike a capsule, a cylinder of no length has no volume, so zero is refused.
    if (!(r > 0.0f) || !(half > 0.0f)) {
        Fail(Format("radius and height must be positive (got {0} and {1} m after scale)", r, 2 * half));
        return;
    }
    // Bullet takes half extents in x, y, z order, so the half length sits in the slot of the
    // chosen axis.
    btCylinderShape* shape = axis == Axis3D::X   ? new btCylinderShapeX(btVector3(half, r, r))
                             : axis == Axis3D::Y ? new btCylinderShape(btVector3(r, half, r))
                                                 : new btCylinderShapeZ(btVector3(r, r, half));
    shape->setMargin(MarginFor(std::min(r, half)));  // keeps the outer size
    Keep(shape, glm::pi<float>() * r * r * 2.0f * half);
}

void ShapeSink3D::AddConvexHull(std::span<const glm::vec3> points) {
    if (points.size() < 4) {
        Fail(Format("a hull needs at least 4 vertices (has {0})", points.size()));
        return;
    }
    // Starts inside out, so that the first point sets both corners.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    auto* hull = new btConvexHullShape();
    for (const glm::vec3& p : points) {
        glm::vec3 s = p * scale_;
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
        // Passing false puts off the bounding box update; recalcLocalAabb below does it once for
        // all points.
        hull->addPoint(ToBt(s), false);
    }
    glm::vec3 size = hi - lo;
    float volume = size.x * size.y * size.z;  // the box around it spreads the mass well enough
    // The limit is about the volume of a cube with 1 mm edges.
    if (!(volume > 1e-9f)) {
        // Keep has not run yet, so nothing else owns the hull.
        delete hull;
        Fail("the vertices are flat: a hull needs volume");
        return;
    }
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setMargin(kHullMargin);
    Keep(hull, volume);
}

void ShapeSink3D::AddTriangleMesh(std::span<const glm::vec3> vertices, std::span<const std::int32_t> triangles) {
    if (triangles.empty() || triangles.size() % 3 != 0) {
        Fail(Format("triangles must be a non-empty list of index triples (has {0} indices)", triangles.size()));
        return;
    }
    // Checked before anything is built, because the loop below uses the indices without further
    // tests.
    for (std::int32_t i : triangles)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
            Fail(Format("triangle index {0} is out of range (0..{1})", i, vertices.size()));
            return;
        }
    auto mesh = std::make_unique<btTriangleMesh>();
    for (std::size_t t = 0; t < triangles.size(); t += 3)
        mesh->addTriangle(ToBt(vertices[triangles[t]] * scale_), ToBt(vertices[triangles[t + 1]] * scale_),
                          ToBt(vertices[triangles[t + 2]] * scale_));
    auto* shape = new btBvhTriangleMeshShape(mesh.get(), true);
    // The Bullet shape only points at the triangle data and does not own it, so the collider holds
    // the mesh for as long as the shape lives.
    collider_.mesh_ = std::move(mesh);
    // A triangle surface encloses no defined volume, so it is recorded as zero.
    Keep(shape, 0.0f);
}

void ShapeSink3D::Fail(std::string_view message) const {
    LogError(Format("[Physics3D] {0} on '{1}': {2}", collider_.TypeName(), collider_.object().Path(), message));
}

// ---- Collider3D -------------------------------------------------------------

Collider3D::Collider3D() = default;

Collider3D::~Collider3D() {
    // A collider still waiting for its body has rigidbody_ but no shape; it must detach too, or
    // the body's list would keep a dangling pointer.
    if (physics_ && (shape_ || rigidbody_)) Detach();
}

void Collider3D::Reflect(Fields& f) {
    f("isTrigger", isTrigger_)("center", center_, -1e5f, 1e5f)("friction", friction_, 0.0f, 1e3f)(
        "bounciness", bounciness_, 0.0f, 10.0f)("rollingFriction", rollingFriction_, 0.0f, 1e3f);
}

void Collider3D::OnEnabled() {
    physics_ = &world().GetOrAddSystem<Physics3DSystem>().internal();
    Attach();
}

void Collider3D::OnDisabled() { Detach(); }

// Expects a detached collider, since it adds itself to the body's list without looking for an
// earlier entry. A shape that cannot be built leaves the collider registered with its body but
// absent from the simulation.
void Collider3D::Attach() {
    // Nearest body up the hierarchy; one being destroyed no longer counts.
    rigidbody_ = nullptr;
    // The search starts at the collider's own object, so a body there wins over one on a parent.
    // The break leaves only the component loop; the outer loop then stops because rigidbody_ is
    // set.
    for (const Transform* t = &transform(); t && !rigidbody_; t = t->parent())
        for (const auto& c : t->object().components()) {
            auto* rb = dynamic_cast<Rigidbody3D*>(c.get());
            if (rb && rb->IsAlive() && !rb->dying_) {
                rigidbody_ = rb;
                break;
            }
        }
    if (rigidbody_) {
        // Listed before the body check, so the body knows of the collider even when it has nothing
        // to attach to yet.
        rigidbody_->colliders_.push_back(this);
        if (!rigidbody_->body_) return;  // waits for the body
        if (isTrigger_) {
            // Not part of the compound: an object of its own that follows this one.
            if (MakeShape(false)) MakeOwnObject();
        } else if (MakeShape(true)) {
            rigidbody_->RebuildShape();
        }
        return;
    }
    if (MakeShape(false)) MakeOwnObject();
}

void Collider3D::Detach() {
    // Must be read before DropOwnObject clears ownObject_; afterwards a trigger on a body would
    // look like a part of the compound.
    bool inCompound = rigidbody_ && shape_ && !ownObject_;
    DropOwnObject();
    if (Rigidbody3D* rb = rigidbody_) {
        // The link and the list entry go before RebuildShape, so that the new compound is made
        // without this collider.
        rigidbody_ = nullptr;
        std::erase(rb->colliders_, this);
        if (inCompound) rb->RebuildShape();  // before the shape it points at goes
    }
    // The shape refers to the mesh, so it is released first.
    shape_.reset();
    mesh_.reset();
}

// Unlike Detach, this keeps rigidbody_ and the entry in the body's list: the collider stays
// attached and loses only its shape and its own object.
void Collider3D::BodyGone() {
    DropOwnObject();
    shape_.reset();
    mesh_.reset();
}

// Clears the old result first, so a failed or empty build returns false instead of passing off the
// previous shape. onBody is true only for parts of a compound; a trigger on a body is built with
// false.
bool Collider3D::MakeShape(bool onBody) {
    shape_.reset();
    mesh_.reset();
    volume_ = 0.0f;
    ShapeSink3D sink(*this, onBody);
    BuildShape(sink);
    return shape_ != nullptr;
}

// Needs a shape already made by MakeShape, as the object only borrows it.
void Collider3D::MakeOwnObject() {
    ownObject_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *ownObject_;
    o.setCollisionShape(shape_.get());
    o.setUserIndex(kObjectCollider);
    o.setUserPointer(this);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // The trigger still takes part in overlap detection, but Bullet does not push anything away
    // from it.
    if (isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setFriction(friction_);
    o.setRestitution(bounciness_);
    o.setRollingFriction(rollingFriction_);
    layer_ = object().layer();
    o.setUserIndex2(layer_);
    // Placed before it is added, because the world computes the broadphase box from the transform
    // at that point.
    PlaceOwnObject();
    // The exclusive or removes the static bit from the mask, so these objects ask for no pairs
    // with one another.
    physics_->world.addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                                       btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    physics_->AddOwnObject(*this);
}

void Collider3D::DropOwnObject() {
    if (!ownObject_) return;
    physics_->RemoveOwnObject(*this);
    if (!isTrigger_) physics_->WakeNeighbours(*ownObject_);  // what rested on it falls
    // The world holds a plain pointer to the object, so it has to be removed before the object is
    // deleted.
    physics_->world.removeCollisionObject(ownObject_.get());
    ownObject_.reset();
}

// The synced pose is that of the scene object, while Bullet gets the point where center_ lands. An
// unscaled, unrotated object at (10, 0, 0) with center (1, 0, 0) is synced at x = 10 and placed at
// x = 11.
void Collider3D::PlaceOwnObject() {
    Pose3D pose = ReadPose3D(transform());
    syncedPosition_ = pose.position;
    syncedRotation_ = pose.rotation;
    btTransform xf = ToBt(transform().TransformPoint(center_), pose.rotation);
    ownObject_->setWorldTransform(xf);
    ownObject_->setInterpolationWorldTransform(xf);
}

void Collider3D::Rebuild() {
    // Before the first enable, or while disabled, the new setting is only stored; OnEnabled builds
    // from it later.
    if (!physics_ || !isActiveAndEnabled()) return;
    // Detaching first also keeps the collider from being listed twice on its body, and Attach
    // searches for the nearest body anew.
    Detach();
    Attach();
}

void Collider3D::SetIsTrigger(bool trigger) {
    // A real change can move the collider between the compound and an object of its own, which
    // takes a full rebuild.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    Rebuild();
}

void Collider3D::SetCenter(const glm::vec3& center) {
    center_ = center;
    Rebuild();
}

void Collider3D::SetFriction(float friction) {
    friction_ = std::max(0.0f, friction);
    // The own object is tested first because a trigger on a body has both, and its material sits
    // on its own object.
    if (ownObject_) ownObject_->setFriction(friction_);
    else if (rigidbody_) rigidbody_->ApplyMaterial();
}

void Collider3D::SetBounciness(float bounciness) {
    // A restitution above 1 would add energy at each bounce, so 1.5 is stored as 1.
    bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
    if (ownObject_) ownObject_->setRestitution(bounciness_);
    else if (rigidbody_) rigidbody_->ApplyMaterial();
}

void Collider3D::SetRollingFriction(float metres) {
    rollingFriction_ = std::max(0.0f, metres);
    if (ownObject_) ownObject_->setRollingFriction(rollingFriction_);
    else if (rigidbody_) rigidbody_->ApplyMaterial();
}

// ---- shapes -----------------------------------------------------------------

void BoxCollider3D::Reflect(Fields& f) {
    // The base call adds the fields shared by all colliders, such as isTrigger and center.
    Collider3D::Reflect(f);
    f("size", size_, 0.0f, 1e4f);
}

void BoxCollider3D::SetSize(const glm::vec3& size) {
    size_ = size;
    Rebuild();
}

// size_ holds full edge lengths and the sink takes halves: an edge of 1 m is passed as 0.5.
void BoxCollider3D::BuildShape(ShapeSink3D& sink) const { sink.AddBox(size_ * 0.5f); }

void SphereCollider3D::Reflect(Fields& f) {
    Collider3D::Reflect(f);
    f("radius", radius_, 0.0f, 1e4f);
}

void SphereCollider3D::SetRadius(float radius) {
    radius_ = radius;
    Rebuild();
}

void SphereCollider3D::BuildShape(ShapeSink3D& sink) const { sink.AddSphere(radius_); }

void CapsuleCollider3D::Reflect(Fields& f) {
    Collider3D::Reflect(f);
    f("radius", radius_, 0.0f, 1e4f)("height", height_, 0.0f, 1e4f)("direction", direction_);
}

void CapsuleCollider3D::SetRadius(float radius) {
    radius_ = radius;
    Rebuild();
}

void CapsuleCollider3D::SetHeight(float height) {
    height_ = height;
    Rebuild();
}

void CapsuleCollider3D::SetDirection(Axis3D axis) {
    direction_ = axis;
    Rebuild();
}

void CapsuleCollider3D::BuildShape(ShapeSink3D& sink) const { sink.AddCapsule(radius_, height_, direction_); }

void CylinderCollider3D::Reflect(Fields& f) {
    Collider3D::Reflect(f);
    f("radius", radius_, 0.0f, 1e4f)("height", height_, 0.0f, 1e4f)("direction", direction_);
}

void CylinderCollider3D::SetRadius(float radius) {
    radius_ = radius;
    Rebuild();
}

void CylinderCollider3D::SetHeight(float height) {
    height_ = height;
    Rebuild();
}

void CylinderCollider3D::SetDirection(Axis3D axis) {
    direction_ = axis;
    Rebuild();
}

void CylinderCollider3D::BuildShape(ShapeSink3D& sink) const { sink.AddCylinder(radius_, height_, direction_); }

void MeshCollider3D::Reflect(Fields& f) {
    Collider3D::Reflect(f);
    f("vertices", vertices_)("triangles", triangles_)("convex", convex_);
}

// The indices are not checked here but when a triangle mesh is built from them; a hull ignores
// them.
void MeshCollider3D::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::int32_t> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    Rebuild();
}

// Copies into the existing vectors, so refilling a mesh of similar size can reuse their memory. An
// index too large for the signed type turns negative (4294967295 becomes -1) and is refused by the
// range check in AddTriangleMesh.
void MeshCollider3D::AssignMesh(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> triangles) {
    vertices_.assign(vertices.begin(), vertices.end());
    triangles_.resize(triangles.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) triangles_[i] = static_cast<std::int32_t>(triangles[i]);
    Rebuild();
}

void MeshCollider3D::SetConvex(bool convex) {
    convex_ = convex;
    Rebuild();
}

void MeshCollider3D::BuildShape(ShapeSink3D& sink) const {
    // No mesh yet is normal for a collider that code fills in later.
    if (vertices_.empty()) return;
    // Bullet's BVH triangle mesh is meant for objects that do not move dynamically, so a part of a
    // body's compound becomes a hull even when convex_ is off.
    if (convex_ || sink.onBody()) sink.AddConvexHull(vertices_);
    else sink.AddTriangleMesh(vertices_, triangles_);
}

}  // namespace engine
