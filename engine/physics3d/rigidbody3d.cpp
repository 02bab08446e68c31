/*
 * Ties a scene object to a Bullet rigid body whose shape is a compound of the colliders attached
 * to it. Enabling creates the body, gathers the colliders below it and ends in RebuildShape, which
 * takes the body out of the world, works out mass centre and inertia, and puts it back. Bullet
 * places a body by its centre of mass and principal axes, so poses pass through principalPosition_
 * and principalRotation_ in both directions. Continuous forces gather in force_ and torque_, while
 * impulses change the velocity at once.
 */
#include "engine/physics3d/rigidbody3d.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/physics3d_internal.h"
#include "engine/physics3d/physics3d_system.h"

namespace engine {

namespace {

// Below these speeds for two seconds a body (with everything it touches)
// falls asleep. Bullet's own defaults (0.8 m/s, 1 rad/s) freeze cups that are
// still visibly rolling; lower values keep settled piles awake longer.
constexpr btScalar kSleepLinear = 0.05f;   // metres per second
constexpr btScalar kSleepAngular = 0.05f;  // radians per second (about 3 degrees per second)

// Turning a body without solid colliders: a 0.5 m ball's inertia per kilogram.
constexpr float kBareInertiaPerKilogram = 0.1f;  // kg·m² per kg

}  // namespace

Rigidbody3D::Rigidbody3D() = default;

Rigidbody3D::~Rigidbody3D() {
    // The world disables components before freeing them; this only guards
    // against a body outliving its component.
    if (body_ && physics_) DestroyBody();
}

// The lower bound given for mass is 0 itself, which Bullet reads as an immovable body; CreateBody
// replaces it with 1 kg.
void Rigidbody3D::Reflect(Fields& f) {
    f("mass", mass_, 0.0f, 1e6f)("isKinematic", isKinematic_)("useGravity", useGravity_)("drag", drag_, 0.0f, 1e4f)(
        "angularDrag", angularDrag_, 0.0f, 1e4f);
}

// physics_ must be set first, since CreateBody returns without doing anything while it is null.
void Rigidbody3D::OnEnabled() {
    physics_ = &world().GetOrAddSystem<Physics3DSystem>().internal();
    CreateBody();
}

void Rigidbody3D::OnDisabled() { DestroyBody(); }

void Rigidbody3D::OnDestroyed() {
    // Colliders still waiting for this body now belong to the next body up,
    // or become static.
    dying_ = true;
    // Runs over a copy, because detaching and attaching may change colliders_ during the loop.
    for (Collider3D* c : std::vector<Collider3D*>(colliders_)) {
        c->Detach();
        c->Attach();
    }
}

// ---- body life --------------------------------------------------------------

void Rigidbody3D::CreateBody() {
    if (body_ || !physics_) return;
    // Written as a negated comparison so that NaN is caught along with zero and negative masses.
    if (!(mass_ > 0.0f)) {
        LogWarning(Format("[Physics3D] Rigidbody3D on '{0}': mass {1} is not positive, using 1 kg", object().Path(),
                          mass_));
        mass_ = 1.0f;
    }
    compound_ = std::make_unique<btCompoundShape>();
    // The inertia of 1 is a placeholder until RebuildShape sets the real one. There is no motion
    // state, so poses are carried between object and body by explicit calls.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get(), btVector3(1, 1, 1));
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserIndex(kObjectBody);
    body_->setUserPointer(this);
    body_->setSleepingThresholds(kSleepLinear, kSleepAngular);

    // Colliders below that were waiting, or were static until this body
    // appeared, join it; the shape is built once for all of them.
    building_ = true;
    // Borrowed list: it keeps its capacity from body to body (pooled objects make theirs on every lend).
    std::vector<Collider3D*> found;
    found.swap(physics_->collidersScratch);
    object().GetComponentsInChildren(found);
    for (Collider3D* c : found) {
        if (!c->isActiveAndEnabled()) continue;
        c->Detach();
        c->Attach();
    }
    // Emptied before it goes back, so the shared list holds no collider pointers between uses but
    // keeps its capacity.
    found.clear();
    found.swap(physics_->collidersScratch);
    // Must be cleared before RebuildShape, which returns at once while it is set.
    building_ = false;
    physics_->AddBody(*this);
    RebuildShape();
    // A velocity set before the body existed is applied now, the angular one converted from
    // degrees. A kinematic body drops it, and the pending values are cleared either way.
    if (!isKinematic_) {
        body_->setLinearVelocity(ToBt(pendingVelocity_));
        body_->setAngularVelocity(ToBt(glm::radians(pendingAngularVelocity_)));
    }
    pendingVelocity_ = glm::vec3(0.0f);
    pendingAngularVelocity_ = glm::vec3(0.0f);
}

// The body goes before the compound it points to. Velocity is not saved: afterwards velocity()
// reads the pending value, which is zero unless set again. Calling this without a body does
// nothing.
void Rigidbody3D::DestroyBody() {
    if (!body_) return;
    RemoveFromWorld();
    physics_->RemoveBody(*this);
    body_.reset();
    compound_.reset();  // it only pointed at the colliders' shapes
    shapes_.clear();
    for (Collider3D* c : colliders_) c->BodyGone();
    force_ = glm::vec3(0.0f);
    torque_ = glm::vec3(0.0f);
}

// The layer is read from the object at entry and kept on the body as well as in layer_.
void Rigidbody3D::AddToWorld() {
    if (inWorld_ || !body_) return;
    layer_ = object().layer();
    body_->setUserIndex2(layer_);
    physics_->world.addRigidBody(body_.get());
    inWorld_ = true;
}

void Rigidbody3D::RemoveFromWorld() {
    if (!inWorld_) return;
    // Has to happen while the body is still in the world, as its contacts go with the removal.
    physics_->WakeNeighbours(*body_);  // whatever rested on it must not hang in the air
    physics_->world.removeRigidBody(body_.get());
    inWorld_ = false;
}

// Rebuilds the compound from the attached colliders, then mass properties, material and pose. The
// body is outside the world meanwhile, so Bullet never steps a half-built shape.
void Rigidbody3D::RebuildShape() {
    if (!body_ || building_) return;
    RemoveFromWorld();
    // Runs from the end because Bullet fills a removed slot with the last child; counting upwards
    // would skip some.
    for (int i = compound_->getNumChildShapes() - 1; i >= 0; --i) compound_->removeChildShapeByIndex(i);
    shapes_.clear();

    Pose3D frame = ReadPose3D(transform());
    btTransform toBody = ToBt(frame).inverse();
    std::vector<btScalar>& masses = physics_->massesScratch;
    masses.clear();
    float totalVolume = 0.0f;
    for (Collider3D* c : colliders_) {
        if (!c->shape_ || c->ownObject_) continue;  // waiting, or a trigger with an object of its own
        Pose3D pose = ReadPose3D(c->transform());
        // Child transforms are relative to the body's object. With the object at (1, 0, 0) and the
        // collider centre at (1, 2, 0), both unrotated, the child sits at (0, 2, 0).
        btTransform shapeWorld = ToBt(c->transform().TransformPoint(c->center_), pose.rotation);
        compound_->addChildShape(toBody * shapeWorld, c->shape_.get());
        shapes_.push_back(c);
        masses.push_back(c->volume_);
        totalVolume += c->volume_;
    }

    // Used as it stands when there are no solid shapes: a 2 kg body gets 0.2 kg·m² about each
    // axis, so torques can still turn it.
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia(1, 1, 1);
    inertia *= kBareInertiaPerKilogram * mass_;
    if (!shapes_.empty()) {
        // Mass is shared out by volume: 4 kg over volumes 1 and 3 gives 1 kg and 3 kg. If the
        // volumes add up to zero, the shares are equal, which avoids dividing by zero.
        for (btScalar& m : masses)
            m = totalVolume > 0.0f ? mass_ * m / totalVolume : mass_ / static_cast<btScalar>(masses.size());
        compound_->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        btTransform toPrincipal = principal.inverse();
        // Moves the children so that the compound's origin is the centre of mass. Two equal boxes
        // at x = 0 and x = 2 end up at -1 and 1 if the axes are not turned. The bounds are
        // recalculated once, after the loop.
        for (int i = 0; i < compound_->getNumChildShapes(); ++i)
            compound_->updateChildTransform(i, toPrincipal * compound_->getChildTransform(i), false);
        compound_->recalculateLocalAabb();
        // Flat or needle-like shapes have a zero moment; keep the solver away from dividing by it.
        btScalar floor = 1e-6f * mass_;
        inertia.setMax(btVector3(floor, floor, floor));
    }
    principalPosition_ = ToGlm(principal.getOrigin());
    principalRotation_ = glm::normalize(ToGlm(principal.getRotation()));
    inertia_ = ToGlm(inertia);
    body_->setCollisionShape(compound_.get());

    // These use the inertia and principal frame stored just above, so they come after them; the
    // body enters the world last, fully set up.
    ApplyMotionKind();
    ApplyDamping();
    ApplyMaterial();
    ReadPoseIntoBody(frame);
    AddToWorld();
}

void Rigidbody3D::ApplyMotionKind() {
    if (!body_) return;
    int flags = body_->getCollisionFlags();
    if (isKinematic_) {
        body_->setMassProps(0, btVector3(0, 0, 0));  // Bullet's kinematic bodies are massless
        // Writing back the flags read earlier also drops the static flag that setMassProps sets
        // for a zero mass.
        body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body_->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->setMassProps(mass_, ToBt(inertia_));
        body_->forceActivationState(ACTIVE_TAG);
        body_->setDeactivationTime(0);
    }
    int bodyFlags = body_->getFlags();
    // Bullet gives a dynamic body the world's gravity when it is added, unless this flag is set;
    // zeroing the gravity alone would not survive re-entry.
    if (useGravity_) {
        body_->setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(ToBt(physics_->gravity));
    } else {
        body_->setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
    body_->updateInertiaTensor();
    // Clears Bullet's own accumulators only; force_ and torque_ keep what they have gathered.
    body_->clearForces();
}

void Rigidbody3D::ApplyDamping() {
    if (body_) body_->setDamping(physics_->DampingFor(drag_), physics_->DampingFor(angularDrag_));
}

// Plain averages over the solid colliders, not weighted by size: frictions 0.2 and 0.6 give 0.4.
// Without solid colliders friction is 0.6 and the rest zero.
void Rigidbody3D::ApplyMaterial() {
    if (!body_) return;
    btScalar friction = 0.6f, bounciness = 0.0f, rolling = 0.0f;
    if (!shapes_.empty()) {
        friction = 0.0f;
        for (const Collider3D* c : shapes_) {
            friction += c->friction_;
            bounciness += c->bounciness_;
            rolling += c->rollingFriction_;
        }
        btScalar n = static_cast<btScalar>(shapes_.size());
        friction /= n;
        bounciness /= n;
        rolling /= n;
    }
    body_->setFriction(friction);
    body_->setRestitution(bounciness);
    body_->setRollingFriction(rolling);
}

// Converts an object pose to Bullet's centre-of-mass pose: an unrotated object at (5, 0, 0) with
// principalPosition_ (1, 0, 0) puts the body at (6, 0, 0). The synced and written records keep the
// object's pose, not the body's.
void Rigidbody3D::ReadPoseIntoBody(const Pose3D& pose) {
    btTransform xf = ToBt(pose) * ToBt(principalPosition_, principalRotation_);
    body_->setCenterOfMassTransform(xf);
    body_->setInterpolationWorldTransform(xf);  // a kinematic body gets no velocity from the jump
    body_->setInterpolationLinearVelocity(body_->getLinearVelocity());
    body_->setInterpolationAngularVelocity(body_->getAngularVelocity());
    syncedPosition_ = pose.position;
    syncedRotation_ = pose.rotation;
    writtenPosition_ = pose.position;
    writtenRotation_ = pose.rotation;
    // Outside the world the body has no broadphase entry to update and no contacts to wake.
    if (!inWorld_) return;
    physics_->world.updateSingleAabb(body_.get());
    if (!isKinematic_) body_->activate(true);
    physics_->WakeNeighbours(*body_);
}

// ---- settings ---------------------------------------------------------------

void Rigidbody3D::SetMass(float kilograms) {
    if (!(kilograms > 0.0f)) {
        LogError(Format("[Physics3D] Rigidbody3D on '{0}': mass must be positive (got {1})", object().Path(),
                        kilograms));
        return;
    }
    mass_ = kilograms;
    // Inertia depends on mass, so everything is worked out again. Without a body this does
    // nothing, and CreateBody picks up the new mass later.
    RebuildShape();
}

void Rigidbody3D::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (!body_) return;
    // Out and back in: Bullet sorts bodies into static and moving when they
    // enter, and old contacts must not carry over.
    RemoveFromWorld();
    ApplyMotionKind();
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    force_ = glm::vec3(0.0f);
    torque_ = glm::vec3(0.0f);
    // Added before the pose is read, the reverse of RebuildShape, so that ReadPoseIntoBody also
    // refreshes the bounds and wakes the neighbours.
    AddToWorld();
    ReadPoseIntoBody(ReadPose3D(transform()));
}

void Rigidbody3D::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    if (!body_) return;
    ApplyMotionKind();
    if (!isKinematic_) body_->activate(true);
}

void Rigidbody3D::SetDrag(float perSecond) {
    // With 0 as the first argument, std::max turns NaN as well as negative values into 0.
    drag_ = std::max(0.0f, perSecond);
    ApplyDamping();
}

void Rigidbody3D::SetAngularDrag(float perSecond) {
    angularDrag_ = std::max(0.0f, perSecond);
    ApplyDamping();
}

// ---- state ------------------------------------------------------------------

glm::vec3 Rigidbody3D::velocity() const {
    if (!body_) return pendingVelocity_;
    return isKinematic_ ? glm::vec3(0.0f) : ToGlm(body_->getLinearVelocity());
}

void Rigidbody3D::SetVelocity(const glm::vec3& v) {
    if (!body_) {
        pendingVelocity_ = v;
        return;
    }
    if (isKinematic_) return;
    body_->setLinearVelocity(ToBt(v));
    // Setting zero does not wake a sleeping body, so code may do it every step without keeping a
    // pile awake.
    if (v != glm::vec3(0.0f)) body_->activate(true);
}

glm::vec3 Rigidbody3D::angularVelocity() const {
    if (!body_) return pendingAngularVelocity_;
    return isKinematic_ ? glm::vec3(0.0f) : glm::degrees(ToGlm(body_->getAngularVelocity()));
}

void Rigidbody3D::SetAngularVelocity(const glm::vec3& degreesPerSecond) {
    if (!body_) {
        pendingAngularVelocity_ = degreesPerSecond;
        return;
    }
    if (isKinematic_) return;
    body_->setAngularVelocity(ToBt(glm::radians(degreesPerSecond)));
    if (degreesPerSecond != glm::vec3(0.0f)) body_->activate(true);
}

glm::vec3 Rigidbody3D::GetPointVelocity(const glm::vec3& worldPoint) const {
    if (!body_ || isKinematic_) return velocity();
    // Adds the spin's share to the linear velocity: 2 rad/s about z at a point 1 m along x from
    // the centre of mass adds 2 m/s along y.
    return ToGlm(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

glm::vec3 Rigidbody3D::centerOfMass() const { return principalPosition_; }

glm::vec3 Rigidbody3D::worldCenterOfMass() const {
    if (body_) return ToGlm(body_->getCenterOfMassPosition());
    return transform().position() + transform().rotation() * principalPosition_;
}

// Moments about the principal axes, which may be turned against the object's own. A kinematic body
// still reports them, although Bullet holds it as massless.
glm::vec3 Rigidbody3D::inertiaTensor() const { return inertia_; }

glm::vec3 Rigidbody3D::position() const {
    if (!body_) return transform().position();
    // Undoes the offset added in ReadPoseIntoBody: a body at (6, 0, 0) with offset (1, 0, 0) gives
    // (5, 0, 0), if unrotated.
    return ToGlm((body_->getWorldTransform() * ToBt(principalPosition_, principalRotation_).inverse()).getOrigin());
}

glm::quat Rigidbody3D::rotation() const {
    if (!body_) return transform().rotation();
    return glm::normalize(
        ToGlm((body_->getWorldTransform() * ToBt(principalPosition_, principalRotation_).inverse()).getRotation()));
}

// ---- forces -----------------------------------------------------------------

void Rigidbody3D::AddForce(const glm::vec3& force, ForceMode3D mode) {
    if (!body_ || !inWorld_ || isKinematic_) return;
    switch (mode) {
        case ForceMode3D::Force: force_ += force; break;
        // Scaled by mass to become a force: 3 m/s² on 2 kg adds 6 N to the sum.
        case ForceMode3D::Acceleration: force_ += force * mass_; break;
        case ForceMode3D::Impulse: body_->applyCentralImpulse(ToBt(force)); break;
        case ForceMode3D::VelocityChange: body_->applyCentralImpulse(ToBt(force * mass_)); break;
    }
    body_->activate(true);
}

void Rigidbody3D::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode3D mode) {
    if (!body_ || !inWorld_ || isKinematic_) return;
    glm::vec3 arm = worldPoint - ToGlm(body_->getCenterOfMassPosition());
    glm::vec3 f = mode == ForceMode3D::Acceleration || mode == ForceMode3D::VelocityChange ? force * mass_ : force;
    switch (mode) {
        case ForceMode3D::Force:
        case ForceMode3D::Acceleration:
            force_ += f;
            // A force off the centre also turns the body: 10 N along y, 1 m out along x, gives 10
            // N·m about z.
            torque_ += glm::cross(arm, f);
            break;
        case ForceMode3D::Impulse:
        case ForceMode3D::VelocityChange: body_->applyImpulse(ToBt(f), ToBt(arm)); break;
    }
    body_->activate(true);
}

void Rigidbody3D::AddImpulse(const glm::vec3& impulse, const glm::vec3& worldPoint) {
    AddForceAtPosition(impulse, worldPoint, ForceMode3D::Impulse);
}

void Rigidbody3D::AddTorque(const glm::vec3& torque, ForceMode3D mode) {
    if (!body_ || !inWorld_ || isKinematic_) return;
    switch (mode) {
        case ForceMode3D::Force: torque_ += torque; break;
        case ForceMode3D::Impulse: body_->applyTorqueImpulse(ToBt(torque)); break;
        case ForceMode3D::VelocityChange:
            // Added straight to the spin, so inertia plays no part.
            body_->setAngularVelocity(body_->getAngularVelocity() + ToBt(glm::radians(torque)));
            break;
        case ForceMode3D::Acceleration: {
            // The torque that gives this angular acceleration about the body's current axes.
            btMatrix3x3 inertiaWorld = body_->getInvInertiaTensorWorld().inverse();
            torque_ += ToGlm(inertiaWorld * ToBt(glm::radians(torque)));
            break;
        }
    }
    body_->activate(true);
}

// An object without a body counts as awake.
bool Rigidbody3D::IsSleeping() const {
    return body_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody3D::WakeUp() {
    if (body_ && !isKinematic_) body_->activate(true);
}

}  // namespace engine
