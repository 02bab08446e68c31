// The Box2D world of one engine World and the Physics2D facade.
//   Pose helpers      object pose <-> 2D pose
//   ShapeSink         collider outlines -> fixtures
//   Physics2DWorld    stepping, write-back, triggers, layer filter, queries
//   Physics2DSystem   the WorldSystem wrapper
//   Physics2D         static facade and the settings asset
#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/pose_write_back.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/physics2d_internal.h"
#include "engine/physics2d/polygon2d_internal.h"

namespace engine {

// ---- pose helpers -----------------------------------------------------------

Pose2D ReadPose(const Transform& transform) {
    glm::vec3 p = transform.position();
    return {{p.x, p.y}, transform.eulerAngles().z};
}

void WritePose(Transform& transform, const glm::vec2& position, float degrees) {
    glm::vec3 p = transform.position();
    transform.SetPosition({position.x, position.y, p.z});
    glm::vec3 euler = transform.eulerAngles();
    euler.z = degrees;
    transform.SetEulerAngles(euler);
}

bool PoseMoved(const Pose2D& pose, const glm::vec2& position, float degrees) {
    // Tolerances sit well above the rounding of a write-and-read-back and far
    // below anything code would move on purpose.
    constexpr float kPositionTolerance = 1e-5f;  // metres
    constexpr float kAngleTolerance = 1e-3f;     // degrees
    if (std::abs(pose.position.x - position.x) > kPositionTolerance ||
        std::abs(pose.position.y - position.y) > kPositionTolerance)
        return true;
    float d = std::fmod(std::abs(pose.angle - degrees), 360.0f);
    return std::min(d, 360.0f - d) > kAngleTolerance;
}

// ---- ShapeSink --------------------------------------------------------------

ShapeSink::ShapeSink(Collider2D& collider, b2Body& body, bool staticBody, const glm::vec2& framePosition,
                     float frameAngle)
    : collider_(collider),
      body_(body),
      staticBody_(staticBody),
      framePosition_(framePosition),
      frameCos_(std::cos(glm::radians(frameAngle))),
      frameSin_(std::sin(glm::radians(frameAngle))) {}

glm::vec2 ShapeSink::ToBody(const glm::vec2& local) const {
    glm::vec3 w = collider_.transform().TransformPoint({local.x, local.y, 0.0f});
    glm::vec2 d = glm::vec2(w.x, w.y) - framePosition_;
    return {frameCos_ * d.x + frameSin_ * d.y, -frameSin_ * d.x + frameCos_ * d.y};
}

float ShapeSink::ScaleRadius(float radius) const {
    glm::vec3 s = collider_.transform().lossyScale();
    return radius * std::max(std::abs(s.x), std::abs(s.y));
}

b2Fixture* ShapeSink::Make(const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.friction = collider_.friction_;
    def.restitution = collider_.bounciness_;
    def.density = 1.0f;  // kilograms per square metre; the body rescales to its authored mass
    def.isSensor = collider_.isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider_);
    b2Fixture* fixture = body_.CreateFixture(&def);
    collider_.fixtures_.push_back(fixture);
    return fixture;
}

namespace {
bool WithinShapeReach(const glm::vec2& p) { return std::abs(p.x) <= kMaxShape2D && std::abs(p.y) <= kMaxShape2D; }
}  // namespace

void ShapeSink::AddCircle(const glm::vec2& center, float radius) {
    if (!(radius > b2_linearSlop)) {
        Fail(Format("radius {0} m is too small", radius));
        return;
    }
    if (!(radius <= kMaxShape2D) || !WithinShapeReach(center)) {
        Fail(Format("a circle of radius {0} m at ({1}, {2}) is too large or too far", radius, center.x, center.y));
        return;
    }
    b2CircleShape shape;
    shape.m_p = ToB2(center);
    shape.m_radius = radius;
    Make(shape);
}

void ShapeSink::AddPolygon(std::span<const glm::vec2> corners) {
    // Box2D silently replaces a polygon it cannot hull by a unit box, so
    // anything it would choke on is refused here.
    if (corners.size() < 3 || corners.size() > b2_maxPolygonVertices) {
        Fail(Format("a convex piece needs 3 to {0} corners, got {1}", b2_maxPolygonVertices, corners.size()));
        return;
    }
    if (!std::all_of(corners.begin(), corners.end(), WithinShapeReach)) {
        Fail("a corner is too far from the body (or not a number)");
        return;
    }
    for (std::size_t i = 0; i < corners.size(); ++i)
        for (std::size_t j = i + 1; j < corners.size(); ++j)
            if (glm::distance(corners[i], corners[j]) < b2_linearSlop) {
                Fail("two corners are closer than 5 mm");
                return;
            }
    if (polygon2d::SignedArea(corners) < 1e-6f) {
        Fail("the shape has no area");
        return;
    }
    b2Vec2 v[b2_maxPolygonVertices];
    for (std::size_t i = 0; i < corners.size(); ++i) v[i] = ToB2(corners[i]);
    b2PolygonShape shape;
    shape.Set(v, static_cast<int32>(corners.size()));
    Make(shape);
}

void ShapeSink::AddLoop(std::span<const glm::vec2> outline) {
    if (outline.size() < 3) {
        Fail("an outline needs at least 3 corners");
        return;
    }
    if (!std::all_of(outline.begin(), outline.end(), WithinShapeReach)) {
        Fail("a corner is too far from the body (or not a number)");
        return;
    }
    // One-sided edges with their neighbours as ghost corners, as a closed
    // chain makes them (they collide the same); unlike a chain's corner array,
    // which Box2D takes from the heap, edges come from its block allocator, so
    // a pooled strip rebuilt with another outline takes no heap block.
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        b2EdgeShape edge;
        edge.SetOneSided(ToB2(outline[(i + n - 1) % n]), ToB2(outline[i]), ToB2(outline[(i + 1) % n]),
                         ToB2(outline[(i + 2) % n]));
        Make(edge);
    }
    collider_.loop_.assign(outline.begin(), outline.end());
}

std::vector<glm::vec2>& ShapeSink::MappedBuffer() const { return collider_.physics_->mappedScratch; }
std::vector<glm::vec2>& ShapeSink::OutlineBuffer() const { return collider_.physics_->outlineScratch; }

void ShapeSink::Fail(std::string_view message) const {
    LogError(Format("[Physics2D] {0} on '{1}': {2}", collider_.TypeName(), collider_.object().Path(), message));
}

// ---- Physics2DWorld ---------------------------------------------------------

Physics2DWorld::Physics2DWorld() : world(b2Vec2(0.0f, -9.81f)) {
    world.SetContactFilter(this);
    world.SetContactListener(this);
    world.SetDestructionListener(this);
    world.SetAllowSleeping(true);
    // Time of impact against static bodies: fast wheels do not tunnel into the ground.
    world.SetContinuousPhysics(true);
    std::fill(std::begin(collides), std::end(collides), kAllLayers);
    // More than ever touch at once (a vehicle's colliders against coins, the finish, the floor).
    sensorTouches_.reserve(64);
    pendingEnters_.reserve(32);
    deliveringEnters_.reserve(32);
}

Physics2DWorld::~Physics2DWorld() {
    // Components have let go of their bodies by now (the World destroys its
    // objects before its systems); the b2World frees whatever is left.
    world.SetContactListener(nullptr);
    world.SetDestructionListener(nullptr);
}

void Physics2DWorld::Step(World& engineWorld, float seconds) {
    if (!(seconds > 0.0f)) return;
    lastStep_ = seconds;
    SyncTransforms();
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->hasMove_) continue;
        rb->hasMove_ = false;
        if (!rb->simulated_) continue;
        b2Body* body = rb->body_;
        if (rb->bodyType_ == BodyType2D::Kinematic) {
            rb->savedVelocity_ = ToGlm(body->GetLinearVelocity());
            rb->restoreVelocity_ = true;
            body->SetLinearVelocity(ToB2((rb->moveTarget_ - ToGlm(body->GetPosition())) / seconds));
        } else {
            body->SetTransform(ToB2(rb->moveTarget_), body->GetAngle());
            body->SetAwake(true);
        }
    }
    RememberPreviousPoses();
    world.Step(seconds, velocityIterations, positionIterations);
    for (Rigidbody2D* rb : bodies_)
        if (rb->restoreVelocity_) {
            rb->restoreVelocity_ = false;
            rb->body_->SetLinearVelocity(ToB2(rb->savedVelocity_));
        }
    WriteBack();
    DispatchTriggers(engineWorld);
}

void Physics2DWorld::SyncTransforms() {
    // Shapes follow scale changes (parts grow in from 0 and shrink away):
    // rebuilding edits the lists walked here, so collect first.
    std::vector<Collider2D*>& rescaled = rescaleScratch_;
    rescaled.clear();
    // Objects whose transforms took no stamp since they last agreed are not read.
    auto scaleChanged = [&](Collider2D* collider) {
        if (collider->scaleRead_.Unchanged(collider->transform())) return;
        if (collider->ScaleChanged()) rescaled.push_back(collider);
        else collider->scaleRead_.Mark();
    };
    for (Rigidbody2D* rb : bodies_)
        for (Collider2D* collider : rb->colliders_) scaleChanged(collider);
    for (Collider2D* collider : staticColliders_) scaleChanged(collider);
    for (Collider2D* collider : rescaled) collider->Rebuild();
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->simulated_) continue;
        if (rb->poseRead_.Unchanged(rb->transform())) continue;
        Pose2D now = ReadPose(rb->transform());
        rb->poseRead_.Mark();
        if (!PoseMoved(now, rb->syncedPosition_, rb->syncedAngle_)) continue;
        rb->body_->SetTransform(ToB2(now.position), AngleToB2(now.angle));
        rb->body_->SetAwake(true);
        rb->syncedPosition_ = now.position;
        rb->syncedAngle_ = now.angle;
        rb->writtenBodyPosition_ = ToGlm(rb->body_->GetPosition());
        rb->writtenBodyAngle_ = rb->body_->GetAngle();
    }
    for (Collider2D* collider : staticColliders_) {
        if (collider->poseRead_.Unchanged(collider->transform())) continue;
        Pose2D now = ReadPose(collider->transform());
        collider->poseRead_.Mark();
        if (!PoseMoved(now, collider->syncedPosition_, collider->syncedAngle_)) continue;
        collider->ownBody_->SetTransform(ToB2(now.position), AngleToB2(now.angle));
        collider->syncedPosition_ = now.position;
        collider->syncedAngle_ = now.angle;
    }
}

void Physics2DWorld::WriteBack() {
    // What it guarantees: after every step, each simulated non-static body's
    // object holds the body's pose (x, y, z rotation; z and the x/y rotations
    // kept). An object is written only when its body moved in the step or a
    // written ancestor dragged it off its pose; the others are not touched, so
    // their transforms stay bit for bit what they were.
    // Parents first: a child body's world pose must be written after its
    // parent moved it, or the parent would drag it off its simulated pose.
    SortParentsFirst(bodies_);
    written_.Clear();
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->simulated_ || rb->bodyType_ == BodyType2D::Static) continue;
        glm::vec2 position = ToGlm(rb->body_->GetPosition());
        float angle = rb->body_->GetAngle();
        Transform& t = rb->transform();
        // SyncTransforms left every object on its body's pose before the step,
        // so only a written ancestor can have moved it since.
        if (position == rb->writtenBodyPosition_ && angle == rb->writtenBodyAngle_ &&
            (!written_.AncestorWritten(t) || !PoseMoved(ReadPose(t), rb->syncedPosition_, rb->syncedAngle_)))
            continue;
        WritePose(t, position, glm::degrees(angle));
        written_.Add(t);
        rb->writtenBodyPosition_ = position;
        rb->writtenBodyAngle_ = angle;
        Pose2D readBack = ReadPose(t);
        rb->syncedPosition_ = readBack.position;
        rb->syncedAngle_ = readBack.angle;
        rb->poseRead_.Mark();
    }
}

void Physics2DWorld::DispatchTriggers(World& engineWorld) {
    if (pendingEnters_.empty()) return;
    // Handlers run outside the step, so no enter is added while these are delivered.
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>>& queue = deliveringEnters_;
    queue.swap(pendingEnters_);
    // Handlers may disable, deactivate or destroy anything: every pair and
    // every receiver is checked again right before its call.
    auto deliver = [&](const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
        Collider2D* own = self.Get();
        if (!own || !other) return;
        std::vector<Ref<Component>>& receivers = receiversScratch_;
        receivers.clear();
        for (const auto& c : own->object().components()) receivers.emplace_back(c.get());
        for (const Ref<Component>& receiver : receivers) {
            if (!self || !other) return;
            Component* c = receiver.Get();
            if (c && c->isActiveAndEnabled()) engineWorld.SendTriggerEnter2D(*c, *other.Get());
        }
    };
    for (const auto& [a, b] : queue) {
        deliver(a, b);
        deliver(b, a);
    }
    queue.clear();
    receiversScratch_.clear();
}

void Physics2DWorld::BodyCreated(Rigidbody2D& body) {
    bodies_.push_back(&body);
    // A copy (creating a joint edits the list), borrowed so it keeps its capacity.
    std::vector<WheelJoint2D*> joints;
    joints.swap(jointsScratch_);
    joints.assign(joints_.begin(), joints_.end());
    for (WheelJoint2D* joint : joints)
        if (!joint->joint_) joint->TryCreate();
    joints.clear();
    joints.swap(jointsScratch_);
}

void Physics2DWorld::BodyDestroying(Rigidbody2D& body) {
    for (WheelJoint2D* joint : joints_)
        if (joint->joint_ && (joint->ownBody_ == &body || joint->jointedBody_ == &body)) joint->DestroyJoint();
    std::erase(bodies_, &body);
}

void Physics2DWorld::AddStaticCollider(Collider2D& collider) { staticColliders_.push_back(&collider); }

void Physics2DWorld::AddLoopCollider(Collider2D& collider) { loopColliders_.push_back(&collider); }

void Physics2DWorld::RemoveCollider(Collider2D& collider) {
    std::erase(staticColliders_, &collider);
    std::erase(loopColliders_, &collider);
    std::erase_if(sensorTouches_, [&](const SensorTouch& touch) {
        return touch.pair.first == &collider || touch.pair.second == &collider;
    });
}

void Physics2DWorld::JointEnabled(WheelJoint2D& joint) { joints_.push_back(&joint); }

void Physics2DWorld::JointDisabled(WheelJoint2D& joint) { std::erase(joints_, &joint); }

void Physics2DWorld::RefilterAll() {
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

bool Physics2DWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    int la = ColliderOf(a)->object().layer();
    int lb = ColliderOf(b)->object().layer();
    if (la < 0 || la >= kLayerCount || lb < 0 || lb >= kLayerCount) return true;
    return (collides[la] & LayerBit(lb)) != 0;
}

void Physics2DWorld::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    const std::pair<Collider2D*, Collider2D*> pair = std::minmax(a, b);
    for (SensorTouch& touch : sensorTouches_)
        if (touch.pair == pair) {
            ++touch.count;
            return;
        }
    sensorTouches_.push_back({pair, 1});
    pendingEnters_.emplace_back(a, b);
}

void Physics2DWorld::EndContact(b2Contact* contact) {
    // Also called outside the step, when fixtures or bodies go away.
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    const std::pair<Collider2D*, Collider2D*> pair = std::minmax(ColliderOf(fa), ColliderOf(fb));
    for (std::size_t i = 0; i < sensorTouches_.size(); ++i)
        if (sensorTouches_[i].pair == pair) {
            if (--sensorTouches_[i].count <= 0) {
                sensorTouches_[i] = sensorTouches_.back();
                sensorTouches_.pop_back();
            }
            return;
        }
}

void Physics2DWorld::SayGoodbye(b2Joint* joint) {
    // Box2D removes joints with their bodies; the component waits for new ones.
    if (auto* component = reinterpret_cast<WheelJoint2D*>(joint->GetUserData().pointer)) {
        component->joint_ = nullptr;
        component->ownBody_ = nullptr;
        component->jointedBody_ = nullptr;
    }
}

int Physics2DWorld::Overlap(const glm::vec2& center, float radius, LayerMask mask, std::span<Collider2D*> results) {
    if (results.empty() || !(radius >= 0.0f)) return 0;
    SyncTransforms();
    int count = 0;
    auto consider = [&](Collider2D* c, const b2Fixture* fixture, int child) {
        if (count >= static_cast<int>(results.size())) return false;
        if (!(mask & LayerBit(c->object().layer()))) return true;
        if (c->isTrigger_ && !queriesHitTriggers) return true;
        for (int i = 0; i < count; ++i)
            if (results[static_cast<std::size_t>(i)] == c) return true;
        if (c->OverlapsCircleNow(center, radius, fixture, child)) results[static_cast<std::size_t>(count++)] = c;
        return count < static_cast<int>(results.size());
    };
    // b2World::QueryAABB's own walk of the broad phase, which also tells which
    // child of a fixture (an edge of a chain) was found.
    struct Query {
        const b2BroadPhase& broadPhase;
        decltype(consider)& visit;
        bool QueryCallback(int32 proxyId) {
            const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
            return visit(ColliderOf(proxy->fixture), proxy->fixture, proxy->childIndex);
        }
    };
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    Query query{broadPhase, consider};
    b2AABB box;
    box.lowerBound = ToB2(center - glm::vec2(radius));
    box.upperBound = ToB2(center + glm::vec2(radius));
    broadPhase.Query(&query, box);
    // A circle deep inside an edge loop is far from every edge's box.
    for (Collider2D* c : loopColliders_) {
        b2Body* body = c->targetBody();
        if (!body || !body->IsEnabled()) continue;
        if (!consider(c, nullptr, 0)) break;
    }
    return count;
}

// ---- Physics2DSystem --------------------------------------------------------

Physics2DSystem::Physics2DSystem() : impl_(std::make_unique<Physics2DWorld>()) {}

Physics2DSystem::~Physics2DSystem() = default;

void Physics2DSystem::FixedStep(World& world) { impl_->Step(world, world.time().fixedDeltaTime); }

void Physics2DSystem::BeginDraw(World& world) { impl_->ShowDrawnPoses(static_cast<float>(world.fixedStepFraction())); }

void Physics2DSystem::EndDraw(World&) { impl_->RestoreTruePoses(); }

glm::vec2 Physics2DSystem::gravity() const { return ToGlm(impl_->world.GetGravity()); }

void Physics2DSystem::SetGravity(const glm::vec2& gravity) {
    impl_->world.SetGravity(ToB2(gravity));
    for (b2Body* body = impl_->world.GetBodyList(); body; body = body->GetNext()) body->SetAwake(true);
}

int Physics2DSystem::velocityIterations() const { return impl_->velocityIterations; }
int Physics2DSystem::positionIterations() const { return impl_->positionIterations; }

void Physics2DSystem::SetIterations(int velocityIterations, int positionIterations) {
    if (velocityIterations < 1 || positionIterations < 1) {
        LogError(Format("[Physics2D] SetIterations: iterations must be at least 1 (got {0}, {1})", velocityIterations,
                        positionIterations));
        return;
    }
    impl_->velocityIterations = velocityIterations;
    impl_->positionIterations = positionIterations;
}

bool Physics2DSystem::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
void Physics2DSystem::SetQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }

void Physics2DSystem::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        LogError(Format("[Physics2D] SetLayerCollision: layers must be 0..31 (got {0}, {1})", a, b));
        return;
    }
    LayerMask* rows = impl_->collides;
    if (collide) {
        rows[a] |= LayerBit(b);
        rows[b] |= LayerBit(a);
    } else {
        rows[a] &= ~LayerBit(b);
        rows[b] &= ~LayerBit(a);
    }
    impl_->RefilterAll();
}

bool Physics2DSystem::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (impl_->collides[a] & LayerBit(b)) == 0;
}

LayerMask Physics2DSystem::CollisionMask(int layer) const {
    return layer >= 0 && layer < kLayerCount ? impl_->collides[layer] : 0u;
}

void Physics2DSystem::ApplySettings(const PhysicsSettings2D& settings) {
    SetGravity(settings.gravity);
    SetIterations(settings.velocityIterations, settings.positionIterations);
    SetQueriesHitTriggers(settings.queriesHitTriggers);
    std::fill(std::begin(impl_->collides), std::end(impl_->collides), kAllLayers);
    for (std::size_t i = 0; i < settings.ignore.size(); ++i) {
        const auto& pair = settings.ignore[i];
        if (pair.size() != 2 || pair[0] < 0 || pair[0] >= kLayerCount || pair[1] < 0 || pair[1] >= kLayerCount) {
            LogError(Format("[Physics2D] {0}: ignore entry {1} must be two layers 0..31", settings.assetName(), i));
            continue;
        }
        SetLayerCollision(pair[0], pair[1], false);
    }
    impl_->RefilterAll();
}

Collider2D* Physics2DSystem::OverlapCircle(const glm::vec2& center, float radius, LayerMask layerMask) {
    Collider2D* hit[1] = {nullptr};
    return impl_->Overlap(center, radius, layerMask, hit) > 0 ? hit[0] : nullptr;
}

int Physics2DSystem::OverlapCircle(const glm::vec2& center, float radius, std::span<Collider2D*> results,
                                   LayerMask layerMask) {
    return impl_->Overlap(center, radius, layerMask, results);
}

void Physics2DSystem::SyncTransforms() { impl_->SyncTransforms(); }

int Physics2DSystem::bodyCount() const { return impl_->world.GetBodyCount(); }

// ---- Physics2D facade and settings -----------------------------------------

void PhysicsSettings2D::Reflect(Fields& f) {
    f("gravity", gravity)("ignore", ignore)("velocityIterations", velocityIterations)(
        "positionIterations", positionIterations)("queriesHitTriggers", queriesHitTriggers);
}

Physics2DSystem* Physics2D::System() {
    World* world = World::Current();
    return world ? &world->GetOrAddSystem<Physics2DSystem>() : nullptr;
}

glm::vec2 Physics2D::gravity() {
    Physics2DSystem* s = System();
    return s ? s->gravity() : glm::vec2(0.0f, -9.81f);
}

void Physics2D::SetGravity(const glm::vec2& g) {
    if (Physics2DSystem* s = System()) s->SetGravity(g);
}

void Physics2D::SetLayerCollision(int a, int b, bool collide) {
    if (Physics2DSystem* s = System()) s->SetLayerCollision(a, b, collide);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    Physics2DSystem* s = System();
    return s && s->GetIgnoreLayerCollision(a, b);
}

void Physics2D::ApplySettings(const PhysicsSettings2D& settings) {
    if (Physics2DSystem* s = System()) s->ApplySettings(settings);
}

Collider2D* Physics2D::OverlapCircle(const glm::vec2& center, float radius, LayerMask layerMask) {
    Physics2DSystem* s = System();
    return s ? s->OverlapCircle(center, radius, layerMask) : nullptr;
}

int Physics2D::OverlapCircle(const glm::vec2& center, float radius, std::span<Collider2D*> results,
                             LayerMask layerMask) {
    Physics2DSystem* s = System();
    return s ? s->OverlapCircle(center, radius, results, layerMask) : 0;
}

}  // namespace engine
