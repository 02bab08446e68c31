// The Bullet world of one engine World and the Physics3D facade.
//   Pose helpers      object pose <-> Bullet transform
//   Physics3DWorld    stepping, write-back, layer filter, waking, queries
//   Physics3DSystem   the WorldSystem wrapper
//   Physics3D         static facade and the settings asset
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/pose_write_back.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/physics3d/bullet_blocks.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/physics3d_internal.h"
#include "engine/render/ray.h"

namespace engine {

// ---- pose helpers -----------------------------------------------------------

Pose3D ReadPose3D(const Transform& transform) { return {transform.position(), transform.rotation()}; }

btTransform ToBt(const Pose3D& pose) { return ToBt(pose.position, pose.rotation); }

bool PoseMoved(const Pose3D& pose, const glm::vec3& position, const glm::quat& rotation) {
    // Tolerances sit well above the rounding of a write-and-read-back (relative
    // to the size of the coordinates: the track runs far along x) and far below
    // anything code would move on purpose.
    constexpr float kPositionTolerance = 1e-5f;  // metres, per metre of coordinate
    constexpr float kRotationTolerance = 1e-5f;  // quaternion components: about 0.001 degrees
    glm::vec3 d = glm::abs(pose.position - position);
    glm::vec3 m = glm::max(glm::abs(pose.position), glm::abs(position));
    float scale = std::max(1.0f, std::max(m.x, std::max(m.y, m.z)));
    if (std::max(d.x, std::max(d.y, d.z)) > kPositionTolerance * scale) return true;
    auto largest = [](const glm::quat& q) {
        return std::max(std::max(std::abs(q.x), std::abs(q.y)), std::max(std::abs(q.z), std::abs(q.w)));
    };
    // q and -q are the same rotation.
    float same = std::min(largest(pose.rotation - rotation), largest(pose.rotation + rotation));
    return same > kRotationTolerance;
}

Rigidbody3D* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// ---- Physics3DWorld ---------------------------------------------------------

namespace {

// Contact materials mix as in 2D physics: friction sqrt(f1·f2), the larger
// bounciness; and the larger rolling friction, so a floor needs none.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return std::sqrt(std::max<btScalar>(0, a->getFriction() * b->getFriction()));
}
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}
btScalar CombinedRollingFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRollingFriction(), b->getRollingFriction());
}

}  // namespace

Physics3DWorld::BlocksFirst::BlocksFirst() { bullet_blocks::Install(); }

Physics3DWorld::Physics3DWorld()
    : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(this);
    world.setGravity(ToBt(gravity));
    // Static colliders only move when code moves them; SyncTransforms updates
    // their boxes then, so the world need not recompute every box each step.
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_numIterations = 10;
    // Bullet keeps the mixing rules in globals; every world sets the same ones.
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
    gCalculateCombinedRollingFrictionCallback = &CombinedRollingFriction;
    std::fill(std::begin(collides), std::end(collides), kAllLayers);
}

Physics3DWorld::~Physics3DWorld() {
    // Components have taken their objects out by now (the World destroys its
    // objects before its systems).
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(nullptr);
}

float Physics3DWorld::DampingFor(float perSecond) const {
    // Bullet scales velocity by (1 - d)^h each substep of h seconds; this d
    // makes that 1 / (1 + h·drag), the same damping as Box2D's.
    if (!(perSecond > 0.0f)) return 0.0f;
    float h = substepSeconds_;
    return std::clamp(1.0f - std::pow(1.0f + h * perSecond, -1.0f / h), 0.0f, 1.0f);
}

void Physics3DWorld::Step(float seconds) {
    if (!(seconds > 0.0f)) return;
    float h = seconds / static_cast<float>(substeps);
    if (h != substepSeconds_) {
        substepSeconds_ = h;
        for (Rigidbody3D* rb : bodies_) rb->ApplyDamping();
    }
    SyncTransforms();
    // With every body asleep a step changes nothing (Bullet moves only awake
    // bodies, and a body woken by code or by a moved neighbour is awake), so
    // it is skipped: most of a level's 3D bodies rest until the vehicle hits them.
    if (!AnyBodyAwake()) {
        for (Rigidbody3D* rb : bodies_) {
            rb->force_ = glm::vec3(0.0f);
            rb->torque_ = glm::vec3(0.0f);
        }
        return;
    }
    for (int i = 0; i < substeps; ++i) {
        // Bullet clears forces after every call; steady forces go in again each substep.
        for (Rigidbody3D* rb : bodies_) {
            if (rb->isKinematic_ || !rb->inWorld_) continue;
            if (rb->force_ != glm::vec3(0.0f)) rb->body_->applyCentralForce(ToBt(rb->force_));
            if (rb->torque_ != glm::vec3(0.0f)) rb->body_->applyTorque(ToBt(rb->torque_));
        }
        world.stepSimulation(h, 0, h);  // no internal accumulator: exactly one substep of h
    }
    for (Rigidbody3D* rb : bodies_) {
        rb->force_ = glm::vec3(0.0f);
        rb->torque_ = glm::vec3(0.0f);
    }
    WriteBack();
    // Bullet sweeps a body's box from the start of a substep to its predicted
    // end; contacts can leave it elsewhere, so queries refresh the boxes.
    aabbsStale_ = true;
}

void Physics3DWorld::SyncTransforms() {
    for (Rigidbody3D* rb : bodies_) {
        if (!rb->inWorld_) continue;
        if (rb->object().layer() != rb->layer_) {
            rb->layer_ = rb->object().layer();
            rb->body_->setUserIndex2(rb->layer_);
            Refilter(*rb->body_);
        }
        Pose3D now = ReadPose3D(rb->transform());
        if (PoseMoved(now, rb->syncedPosition_, rb->syncedRotation_)) rb->ReadPoseIntoBody(now);
    }
    for (Collider3D* c : ownObjects_) {
        btCollisionObject& object = *c->ownObject_;
        if (c->object().layer() != c->layer_) {
            c->layer_ = c->object().layer();
            object.setUserIndex2(c->layer_);
            Refilter(object);
        }
        Pose3D now = ReadPose3D(c->transform());
        if (!PoseMoved(now, c->syncedPosition_, c->syncedRotation_)) continue;
        c->PlaceOwnObject();
        world.updateSingleAabb(&object);
        if (!c->isTrigger_) WakeNeighbours(object);  // what rested on it must fall or follow
    }
}

void Physics3DWorld::PrepareQuery() {
    SyncTransforms();
    if (aabbsStale_) {
        world.updateAabbs();  // active objects only
        aabbsStale_ = false;
    }
}

bool Physics3DWorld::AnyBodyAwake() const {
    for (const Rigidbody3D* rb : bodies_)
        if (rb->inWorld_ && rb->body_->isActive()) return true;
    return false;
}

void Physics3DWorld::WriteBack() {
    // What it guarantees: after every step, each dynamic body's object holds
    // the body's pose. An object is written only when its body moved in the
    // step or a written ancestor dragged it off its pose; the others are not
    // touched, so their transforms stay bit for bit what they were.
    // Parents first: a child body's world pose must be written after its
    // parent moved it, or the parent would drag it off its simulated pose.
    SortParentsFirst(bodies_);
    written_.Clear();
    for (Rigidbody3D* rb : bodies_) {
        if (rb->isKinematic_ || !rb->inWorld_) continue;
        Transform& t = rb->transform();
        // A sleeping body did not move, and SyncTransforms left its object on
        // its pose before the step: only a written ancestor can have moved it.
        if (!rb->body_->isActive() && !written_.AncestorWritten(t)) continue;
        btTransform objectXf =
            rb->body_->getWorldTransform() * ToBt(rb->principalPosition_, rb->principalRotation_).inverse();
        glm::vec3 position = ToGlm(objectXf.getOrigin());
        glm::quat rotation = glm::normalize(ToGlm(objectXf.getRotation()));
        if (position == rb->writtenPosition_ && rotation == rb->writtenRotation_ &&
            (!written_.AncestorWritten(t) || !PoseMoved(ReadPose3D(t), rb->syncedPosition_, rb->syncedRotation_)))
            continue;
        t.SetPosition(position);
        t.SetRotation(rotation);
        written_.Add(t);
        rb->writtenPosition_ = position;
        rb->writtenRotation_ = rotation;
        Pose3D readBack = ReadPose3D(t);
        rb->syncedPosition_ = readBack.position;
        rb->syncedRotation_ = readBack.rotation;
    }
}

void Physics3DWorld::SetGravity(const glm::vec3& g) {
    gravity = g;
    world.setGravity(ToBt(g));  // reaches awake bodies only
    for (Rigidbody3D* rb : bodies_) {
        if (!rb->body_ || rb->isKinematic_) continue;
        if (rb->useGravity_) rb->body_->setGravity(ToBt(g));
        rb->body_->activate(true);
    }
}

void Physics3DWorld::AddBody(Rigidbody3D& body) { bodies_.push_back(&body); }

void Physics3DWorld::RemoveBody(Rigidbody3D& body) { std::erase(bodies_, &body); }

void Physics3DWorld::AddOwnObject(Collider3D& collider) { ownObjects_.push_back(&collider); }

void Physics3DWorld::RemoveOwnObject(Collider3D& collider) { std::erase(ownObjects_, &collider); }

void Physics3DWorld::WakeNeighbours(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const btBroadphasePair& pair = pairs[i];
        btBroadphaseProxy* other =
            pair.m_pProxy0 == proxy ? pair.m_pProxy1 : (pair.m_pProxy1 == proxy ? pair.m_pProxy0 : nullptr);
        if (other) static_cast<btCollisionObject*>(other->m_clientObject)->activate();  // no-op on static ones
    }
}

void Physics3DWorld::Refilter(btCollisionObject& object) {
    if (!object.getBroadphaseHandle()) return;
    WakeNeighbours(object);
    if (btRigidBody* body = btRigidBody::upcast(&object)) {
        world.removeRigidBody(body);
        world.addRigidBody(body);
    } else {
        int group = object.getBroadphaseHandle()->m_collisionFilterGroup;
        int mask = object.getBroadphaseHandle()->m_collisionFilterMask;
        world.removeCollisionObject(&object);
        world.addCollisionObject(&object, group, mask);
    }
    object.activate();
}

void Physics3DWorld::RefilterAll() {
    // Copy first: re-adding reorders Bullet's list.
    std::vector<btCollisionObject*> objects;
    btCollisionObjectArray& all = world.getCollisionObjectArray();
    objects.reserve(static_cast<std::size_t>(all.size()));
    for (int i = 0; i < all.size(); ++i) objects.push_back(all[i]);
    for (btCollisionObject* object : objects) Refilter(*object);
}

bool Physics3DWorld::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    if (!a || !b) return false;
    // Triggers only answer queries; static and kinematic things never push each other.
    if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    int la = a->getUserIndex2();
    int lb = b->getUserIndex2();
    if (la < 0 || la >= kLayerCount || lb < 0 || lb >= kLayerCount) return true;
    return (collides[la] & LayerBit(lb)) != 0;
}

Collider3D* Physics3DWorld::QueryCollider(const btCollisionObject* object, int childIndex, LayerMask mask) const {
    if (!object) return nullptr;
    Collider3D* c = nullptr;
    if (object->getUserIndex() == kObjectCollider) {
        c = static_cast<Collider3D*>(object->getUserPointer());
    } else if (object->getUserIndex() == kObjectBody) {
        const btCollisionShape* shape = object->getCollisionShape();
        if (!shape || !shape->isCompound()) return nullptr;
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        c = static_cast<Collider3D*>(compound->getChildShape(childIndex)->getUserPointer());
    }
    if (!c) return nullptr;
    if (!(mask & LayerBit(c->object().layer()))) return nullptr;
    if (c->isTrigger_ && !queriesHitTriggers) return nullptr;
    return c;
}

void Physics3DWorld::Ray(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                         bool all, std::vector<RaycastHit>& hits) {
    hits.clear();
    float length = glm::length(direction);
    if (!(length > 0.0f) || !std::isfinite(length)) {
        LogError("[Physics3D] Raycast: the direction must be a non-zero vector");
        return;
    }
    if (!(maxDistance >= 0.0f)) return;  // negative or NaN: nothing to meet
    float distance = std::min(maxDistance, Physics3DSystem::kUnlimited);
    if (distance == 0.0f || mask == 0) return;
    PrepareQuery();
    glm::vec3 unit = direction / length;
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + unit * distance);

    struct Callback final : btCollisionWorld::RayResultCallback {
        const Physics3DWorld& physics;
        LayerMask mask;
        bool all;
        btVector3 from, to;
        float distance;
        std::vector<RaycastHit>& hits;
        Callback(const Physics3DWorld& p, LayerMask m, bool a, const btVector3& f, const btVector3& t, float d,
                 std::vector<RaycastHit>& h)
            : physics(p), mask(m), all(a), from(f), to(t), distance(d), hits(h) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            // Bodies are judged per child shape below.
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (object->getUserIndex() == kObjectCollider) return physics.QueryCollider(object, -1, mask) != nullptr;
            return object->getUserIndex() == kObjectBody;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider3D* c = physics.QueryCollider(r.m_collisionObject, child, mask);
            if (!c) return m_closestHitFraction;  // filtered out: keep looking as far as before
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            RaycastHit hit;
            hit.collider = c;
            hit.point = ToGlm(from.lerp(to, r.m_hitFraction));
            hit.normal = n.fuzzyZero() ? glm::vec3(0.0f) : ToGlm(n.normalized());
            hit.distance = static_cast<float>(r.m_hitFraction) * distance;
            if (all) {
                // One hit per collider (a mesh may report its entry and exit), the nearest.
                auto same = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& h) { return h.collider == c; });
                if (same == hits.end()) hits.push_back(hit);
                else if (hit.distance < same->distance) *same = hit;
                return m_closestHitFraction;
            }
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            if (hits.empty()) hits.push_back(hit);
            else hits.front() = hit;
            return r.m_hitFraction;
        }
    } callback(*this, mask, all, from, to, distance, hits);
    world.rayTest(from, to, callback);
    if (all)
        std::stable_sort(hits.begin(), hits.end(),
                         [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

int Physics3DWorld::Overlap(const glm::vec3& center, float radius, LayerMask mask, std::span<Collider3D*> results) {
    if (results.empty() || !(radius >= 0.0f) || mask == 0) return 0;
    PrepareQuery();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

    struct Callback final : btCollisionWorld::ContactResultCallback {
        const Physics3DWorld& physics;
        const btCollisionObject* probe;
        LayerMask mask;
        std::span<Collider3D*> results;
        int count = 0;
        Callback(const Physics3DWorld& p, const btCollisionObject* pr, LayerMask m, std::span<Collider3D*> r)
            : physics(p), probe(pr), mask(m), results(r) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (count >= static_cast<int>(results.size())) return false;
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (object->getUserIndex() == kObjectCollider) return physics.QueryCollider(object, -1, mask) != nullptr;
            return object->getUserIndex() == kObjectBody;
        }
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int indexA,
                                 const btCollisionObjectWrapper* b, int, int indexB) override {
            bool probeIsA = a->getCollisionObject() == probe;
            const btCollisionObject* other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
            Collider3D* c = physics.QueryCollider(other, probeIsA ? indexB : indexA, mask);
            if (!c || count >= static_cast<int>(results.size())) return 0;
            for (int i = 0; i < count; ++i)
                if (results[static_cast<std::size_t>(i)] == c) return 0;
            results[static_cast<std::size_t>(count++)] = c;
            return 0;
        }
    } callback(*this, &probe, mask, results);
    world.contactTest(&probe, callback);
    return callback.count;
}

// ---- Physics3DSystem --------------------------------------------------------

Physics3DSystem::Physics3DSystem() : impl_(std::make_unique<Physics3DWorld>()) {}

Physics3DSystem::~Physics3DSystem() = default;

void Physics3DSystem::FixedStep(World& world) { impl_->Step(world.time().fixedDeltaTime); }

glm::vec3 Physics3DSystem::gravity() const { return impl_->gravity; }

void Physics3DSystem::SetGravity(const glm::vec3& gravity) {
    impl_->SetGravity(gravity);
}

int Physics3DSystem::substeps() const { return impl_->substeps; }

void Physics3DSystem::SetSubsteps(int substeps) {
    if (substeps < 1 || substeps > 16) {
        LogError(Format("[Physics3D] SetSubsteps: substeps must be 1..16 (got {0})", substeps));
        return;
    }
    impl_->substeps = substeps;
}

int Physics3DSystem::solverIterations() const { return impl_->world.getSolverInfo().m_numIterations; }

void Physics3DSystem::SetSolverIterations(int iterations) {
    if (iterations < 1 || iterations > 100) {
        LogError(Format("[Physics3D] SetSolverIterations: iterations must be 1..100 (got {0})", iterations));
        return;
    }
    impl_->world.getSolverInfo().m_numIterations = iterations;
}

bool Physics3DSystem::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
void Physics3DSystem::SetQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }

namespace {

bool SetPair(LayerMask* rows, int a, int b, bool collide) {
    LayerMask before = rows[a];
    if (collide) {
        rows[a] |= LayerBit(b);
        rows[b] |= LayerBit(a);
    } else {
        rows[a] &= ~LayerBit(b);
        rows[b] &= ~LayerBit(a);
    }
    return rows[a] != before;
}

}  // namespace

void Physics3DSystem::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        LogError(Format("[Physics3D] SetLayerCollision: layers must be 0..31 (got {0}, {1})", a, b));
        return;
    }
    if (SetPair(impl_->collides, a, b, collide)) impl_->RefilterAll();
}

bool Physics3DSystem::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (impl_->collides[a] & LayerBit(b)) == 0;
}

LayerMask Physics3DSystem::CollisionMask(int layer) const {
    return layer >= 0 && layer < kLayerCount ? impl_->collides[layer] : 0u;
}

void Physics3DSystem::ApplySettings(const PhysicsSettings3D& settings) {
    SetGravity(settings.gravity);
    SetSubsteps(settings.substeps);
    SetSolverIterations(settings.solverIterations);
    SetQueriesHitTriggers(settings.queriesHitTriggers);
    std::fill(std::begin(impl_->collides), std::end(impl_->collides), kAllLayers);
    for (std::size_t i = 0; i < settings.ignore.size(); ++i) {
        const auto& pair = settings.ignore[i];
        if (pair.size() != 2 || pair[0] < 0 || pair[0] >= kLayerCount || pair[1] < 0 || pair[1] >= kLayerCount) {
            LogError(Format("[Physics3D] {0}: ignore entry {1} must be two layers 0..31", settings.assetName(), i));
            continue;
        }
        SetPair(impl_->collides, pair[0], pair[1], false);
    }
    impl_->RefilterAll();
}

RaycastHit Physics3DSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    LayerMask layerMask) {
    std::vector<RaycastHit>& hits = impl_->rayScratch;  // holds one hit at most: allocated once
    impl_->Ray(origin, direction, maxDistance, layerMask, false, hits);
    return hits.empty() ? RaycastHit{} : hits.front();
}

int Physics3DSystem::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, std::vector<RaycastHit>& hits,
                                float maxDistance, LayerMask layerMask) {
    impl_->Ray(origin, direction, maxDistance, layerMask, true, hits);
    return static_cast<int>(hits.size());
}

int Physics3DSystem::OverlapSphere(const glm::vec3& center, float radius, std::span<Collider3D*> results,
                                   LayerMask layerMask) {
    return impl_->Overlap(center, radius, layerMask, results);
}

void Physics3DSystem::SyncTransforms() { impl_->SyncTransforms(); }

int Physics3DSystem::bodyCount() const {
    int count = 0;
    const btCollisionObjectArray& all = impl_->world.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i)
        if (all[i]->getUserIndex() == kObjectBody) ++count;
    return count;
}

int Physics3DSystem::collisionObjectCount() const { return impl_->world.getNumCollisionObjects(); }

// ---- Physics3D facade and settings -----------------------------------------

void PhysicsSettings3D::Reflect(Fields& f) {
    f("gravity", gravity)("ignore", ignore)("substeps", substeps)("solverIterations", solverIterations)(
        "queriesHitTriggers", queriesHitTriggers);
}

Physics3DSystem* Physics3D::System() {
    World* world = World::Current();
    return world ? &world->GetOrAddSystem<Physics3DSystem>() : nullptr;
}

glm::vec3 Physics3D::gravity() {
    Physics3DSystem* s = System();
    return s ? s->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics3D::SetGravity(const glm::vec3& g) {
    if (Physics3DSystem* s = System()) s->SetGravity(g);
}

void Physics3D::SetLayerCollision(int a, int b, bool collide) {
    if (Physics3DSystem* s = System()) s->SetLayerCollision(a, b, collide);
}

bool Physics3D::GetIgnoreLayerCollision(int a, int b) {
    Physics3DSystem* s = System();
    return s && s->GetIgnoreLayerCollision(a, b);
}

void Physics3D::ApplySettings(const PhysicsSettings3D& settings) {
    if (Physics3DSystem* s = System()) s->ApplySettings(settings);
}

RaycastHit Physics3D::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              LayerMask layerMask) {
    Physics3DSystem* s = System();
    return s ? s->Raycast(origin, direction, maxDistance, layerMask) : RaycastHit{};
}

RaycastHit Physics3D::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask);
}

int Physics3D::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, std::vector<RaycastHit>& hits,
                          float maxDistance, LayerMask layerMask) {
    hits.clear();
    Physics3DSystem* s = System();
    return s ? s->RaycastAll(origin, direction, hits, maxDistance, layerMask) : 0;
}

int Physics3D::OverlapSphere(const glm::vec3& center, float radius, std::span<Collider3D*> results,
                             LayerMask layerMask) {
    Physics3DSystem* s = System();
    return s ? s->OverlapSphere(center, radius, results, layerMask) : 0;
}

}  // namespace engine
