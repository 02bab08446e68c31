/*
 * Mirrors a component's settings onto a Box2D body that lives from enable to disable. CreateBody
 * builds the body from the stored fields and the object's pose, gathers the colliders below it,
 * then sets the mass; DestroyBody undoes this. Setters store their value first and pass it on when
 * a body exists, so a change made while disabled reaches the next body. Velocities are the
 * exception: they go straight to a live body and are held as pending values without one. ApplyMass
 * has to run again after anything that resets Box2D's mass data, such as a change of type,
 * fixtures or fixed rotation.
 */
#include "engine/physics2d/rigidbody2d.h"

#include <algorithm>
#include <glm/trigonometric.hpp>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d_internal.h"
#include "engine/physics2d/physics2d_system.h"

namespace engine {

namespace {

b2BodyType ToB2Type(BodyType2D type) {
    switch (type) {
        case BodyType2D::Kinematic: return b2_kinematicBody;
        case BodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    // The world disables components before freeing them; this only guards
    // against a body outliving its component.
    if (body_ && physics_) DestroyBody();
}

// The mass range includes 0, which SetMass refuses; ApplyMass then falls back to the colliders'
// mass.
void Rigidbody2D::Reflect(Fields& f) {
    f("bodyType", bodyType_)("simulated", simulated_)("mass", mass_, 0.0f, 1e6f)("useAutoMass", useAutoMass_)(
        "linearDrag", linearDrag_, 0.0f, 1e4f)("angularDrag", angularDrag_, 0.0f, 1e4f)(
        "gravityScale", gravityScale_, -1e3f, 1e3f)(
        "fixedRotation", fixedRotation_)("collisionDetection", collisionDetection_)("interpolation", interpolation_);
}

void Rigidbody2D::OnEnabled() {
    physics_ = &world().GetOrAddSystem<Physics2DSystem>().internal();
    CreateBody();
}

void Rigidbody2D::OnDisabled() { DestroyBody(); }

void Rigidbody2D::OnDestroyed() {
    // Colliders still waiting for this body now belong to the next body up,
    // or become static ground.
    dying_ = true;
    // The loop walks a copy, so Detach and Attach are free to change colliders_ meanwhile.
    for (Collider2D* c : std::vector<Collider2D*>(colliders_)) {
        c->Detach();
        c->Attach();
    }
}

// Does nothing if a body exists or the component was never enabled. The order matters: the body
// must exist before colliders can join it, and their fixtures must exist before ApplyMass can
// measure them.
void Rigidbody2D::CreateBody() {
    if (body_ || !physics_) return;
    Pose2D pose = ReadPose(transform());
    b2BodyDef def;
    def.type = ToB2Type(bodyType_);
    def.position = ToB2(pose.position);
    def.angle = AngleToB2(pose.angle);
    def.linearVelocity = ToB2(pendingVelocity_);
    def.angularVelocity = AngularRateToB2(pendingAngularVelocity_);
    def.linearDamping = Damping2D(linearDrag_);
    def.angularDamping = Damping2D(angularDrag_);
    def.gravityScale = Bounded2D(gravityScale_, kMaxRate2D);
    def.fixedRotation = fixedRotation_;
    def.bullet = collisionDetection_ == CollisionDetectionMode2D::Continuous;
    def.enabled = simulated_;
    // Leads from a Box2D body back to its component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = physics_->world.CreateBody(&def);
    syncedPosition_ = pose.position;
    syncedAngle_ = pose.angle;
    writtenBodyPosition_ = pose.position;
    // In radians, read back from the body, whereas syncedAngle_ holds degrees.
    writtenBodyAngle_ = body_->GetAngle();

    // Colliders below that were waiting, or were static ground until this
    // body appeared, join it.
    // Borrowed list: it keeps its capacity from body to body (pooled objects make theirs on every lend).
    std::vector<Collider2D*> found;
    found.swap(physics_->collidersScratch);
    object().GetComponentsInChildren(found);
    for (Collider2D* c : found) {
        if (!c->isActiveAndEnabled()) continue;
        c->Detach();
        c->Attach();
    }
    // Cleared before it goes back, so the shared list keeps its capacity but no collider pointers
    // that could go stale.
    found.clear();
    found.swap(physics_->collidersScratch);
    ApplyMass();
    physics_->BodyCreated(*this);
}

void Rigidbody2D::DestroyBody() {
    if (!body_) return;
    physics_->BodyDestroying(*this);  // joints first: they point at the body
    // Box2D frees the fixtures together with the body, so the colliders are told while theirs
    // still exist.
    for (Collider2D* c : colliders_) c->BodyGone();
    physics_->world.DestroyBody(body_);
    body_ = nullptr;
    // The next body starts at rest unless a velocity is set before it is created.
    pendingVelocity_ = glm::vec2(0.0f);
    pendingAngularVelocity_ = 0.0f;
    hasMove_ = false;
    restoreVelocity_ = false;
}

void Rigidbody2D::RebuildColliders() {
    for (Collider2D* c : std::vector<Collider2D*>(colliders_)) {
        c->Detach();
        c->Attach();
    }
}

// Measures the fixtures, then scales their inertia to the wanted mass and moves it to the wanted
// centre. With mass_ 6 and fixtures of 2 kg centred at (1, 0) with inertia 5 about the origin, the
// central part is 5 - 2 = 3, scaled to 3 * 6 / 2 = 9, and Box2D receives 9 + 6 = 15 about the
// origin.
void Rigidbody2D::ApplyMass() {
    if (!body_ || bodyType_ != BodyType2D::Dynamic) return;
    body_->ResetMassData();  // from the fixtures at 1 kg/m²; 1 kg without any
    b2MassData area;
    body_->GetMassData(&area);
    bool authored = !useAutoMass_ && mass_ > 0.0f;
    // Warns once per component, since this runs again on many setter calls.
    if (!useAutoMass_ && !authored && !warnedMass_) {
        warnedMass_ = true;
        LogWarning(Format("[Physics2D] Rigidbody2D on '{0}': mass {1} is not positive, using the colliders' mass",
                          object().Path(), mass_));
    }
    float mass = authored ? mass_ : area.mass;
    // Box2D reports inertia about the body origin; rescale the part about the centroid.
    float central = std::max(0.0f, area.I - area.mass * b2Dot(area.center, area.center));
    if (area.mass > 0.0f) central *= mass / area.mass;
    b2Vec2 center = customCenter_ ? ToB2(center_) : area.center;
    b2MassData data;
    data.mass = mass;
    data.center = center;
    data.I = central + mass * b2Dot(center, center);
    body_->SetMassData(&data);
}

void Rigidbody2D::SetBodyType(BodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (physics_) physics_->MembershipChanged();
    if (!body_) return;
    body_->SetType(ToB2Type(type));
    // Polygon outlines are built differently for static and moving bodies.
    RebuildColliders();
    // Comes last because both the type change and the new fixtures can reset the mass data.
    ApplyMass();
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == simulated_) return;
    simulated_ = simulated;
    if (physics_) physics_->MembershipChanged();
    if (!body_) return;
    if (simulated) {
        // The object may have moved while the body was off. The pose is set before enabling, so
        // the body enters collision detection at its new place rather than the old one.
        Pose2D pose = ReadPose(transform());
        body_->SetTransform(ToB2(pose.position), AngleToB2(pose.angle));
        syncedPosition_ = pose.position;
        syncedAngle_ = pose.angle;
        writtenBodyPosition_ = pose.position;
        writtenBodyAngle_ = body_->GetAngle();
        body_->SetEnabled(true);
        body_->SetAwake(true);
    } else {
        body_->SetEnabled(false);
        // A move requested earlier must not take effect when simulation resumes.
        hasMove_ = false;
    }
}

// For a live dynamic body this is the mass in effect, which differs from mass_ when auto mass is
// on.
float Rigidbody2D::mass() const {
    return body_ && bodyType_ == BodyType2D::Dynamic ? body_->GetMass() : mass_;
}

void Rigidbody2D::SetMass(float kilograms) {
    // Written as a negation so that NaN is refused too.
    if (!(kilograms > 0.0f) || !std::isfinite(kilograms)) {
        LogError(Format("[Physics2D] Rigidbody2D on '{0}': mass must be positive (got {1})", object().Path(),
                        kilograms));
        return;
    }
    mass_ = kilograms;
    ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool automatic) {
    useAutoMass_ = automatic;
    ApplyMass();
}

// Box2D reports inertia about the body origin; this takes off the offset part to give it about the
// centre of mass. In the ApplyMass example, 15 - 6 * 1 gives back 9.
float Rigidbody2D::inertia() const {
    if (!body_) return 0.0f;
    b2Vec2 c = body_->GetLocalCenter();
    return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

void Rigidbody2D::SetLinearDrag(float perSecond) {
    linearDrag_ = perSecond;
    if (body_) body_->SetLinearDamping(Damping2D(perSecond));
}

void Rigidbody2D::SetAngularDrag(float perSecond) {
    angularDrag_ = perSecond;
    if (body_) body_->SetAngularDamping(Damping2D(perSecond));
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(Bounded2D(scale, kMaxRate2D));
        // A sleeping body is not integrated, so it would hang still under the new gravity.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (!body_) return;
    body_->SetFixedRotation(fixed);  // resets the mass data
    // Puts the authored mass and custom centre back.
    ApplyMass();
}

void Rigidbody2D::SetCollisionDetection(CollisionDetectionMode2D mode) {
    collisionDetection_ = mode;
    if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

glm::vec2 Rigidbody2D::velocity() const { return body_ ? ToGlm(body_->GetLinearVelocity()) : pendingVelocity_; }

void Rigidbody2D::SetVelocity(const glm::vec2& v) {
    if (body_) body_->SetLinearVelocity(ToB2(v));
    else pendingVelocity_ = v;
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? glm::degrees(body_->GetAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (body_) body_->SetAngularVelocity(AngularRateToB2(degreesPerSecond));
    else pendingAngularVelocity_ = degreesPerSecond;
}

// Includes the part due to spin; without a body only the pending linear velocity is returned.
glm::vec2 Rigidbody2D::GetPointVelocity(const glm::vec2& worldPoint) const {
    return body_ ? ToGlm(body_->GetLinearVelocityFromWorldPoint(ToB2(worldPoint))) : pendingVelocity_;
}

glm::vec2 Rigidbody2D::centerOfMass() const {
    if (body_) return ToGlm(body_->GetLocalCenter());
    return customCenter_ ? center_ : glm::vec2(0.0f);
}

void Rigidbody2D::SetCenterOfMass(const glm::vec2& local) {
    customCenter_ = true;
    center_ = local;
    ApplyMass();
}

void Rigidbody2D::ResetCenterOfMass() {
    customCenter_ = false;
    // ApplyMass starts again from the fixtures, which brings their own centre back.
    ApplyMass();
}

glm::vec2 Rigidbody2D::worldCenterOfMass() const {
    if (body_) return ToGlm(body_->GetWorldCenter());
    Pose2D pose = ReadPose(transform());
    glm::vec2 c = centerOfMass();
    float a = glm::radians(pose.angle);
    // Rotates the local centre, then offsets it: centre (1, 0) on an object at (2, 3) turned 90
    // degrees gives (2, 4).
    return pose.position + glm::vec2(std::cos(a) * c.x - std::sin(a) * c.y, std::sin(a) * c.x + std::cos(a) * c.y);
}

glm::vec2 Rigidbody2D::position() const {
    return body_ ? ToGlm(body_->GetPosition()) : ReadPose(transform()).position;
}

float Rigidbody2D::rotation() const { return body_ ? glm::degrees(body_->GetAngle()) : ReadPose(transform()).angle; }

// Ignored unless the body is dynamic and simulated. The true argument wakes a sleeping body, which
// would otherwise drop the force.
void Rigidbody2D::AddForce(const glm::vec2& force, ForceMode2D mode) {
    if (!body_ || !simulated_ || bodyType_ != BodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter(ForceToB2(force), true);
    else body_->ApplyForceToCenter(ForceToB2(force), true);
}

// A push off the centre of mass also turns the body: 10 N upwards applied 2 m to its right adds 20
// newton-metres.
void Rigidbody2D::AddForceAtPosition(const glm::vec2& force, const glm::vec2& worldPoint, ForceMode2D mode) {
    if (!body_ || !simulated_ || bodyType_ != BodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulse(ForceToB2(force), ToB2(worldPoint), true);
    else body_->ApplyForce(ForceToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_ || !simulated_ || bodyType_ != BodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(Bounded2D(torque, kMaxForce2D), true);
    else body_->ApplyTorque(Bounded2D(torque, kMaxForce2D), true);
}

// Only records the target, so the body stays put during the call and a later call replaces an
// unused target. Without a body the request is dropped.
void Rigidbody2D::MovePosition(const glm::vec2& worldPosition) {
    if (!body_) return;
    hasMove_ = true;
    moveTarget_ = worldPosition;
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

}  // namespace engine
