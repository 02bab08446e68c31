/*
 * Gives 2D colliders their Box2D shapes and answers contact, distance and overlap queries on them.
 * Attach finds the nearest live Rigidbody2D, or creates a static body owned by the collider, and
 * Build lets the subclass's BuildShapes pass its geometry to a ShapeSink in that body's frame.
 * Changes of geometry or trigger state go through Rebuild, a Detach followed by an Attach, while
 * friction and bounciness are written to the existing fixtures. The queries work on fixtures_ and,
 * for outlines built as loops, on loop_. physics_ is set on enabling, before the first Attach,
 * which relies on it.
 */
#include "engine/physics2d/collider2d.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/physics2d/physics2d_internal.h"
#include "engine/physics2d/physics2d_system.h"
#include "engine/physics2d/polygon2d_internal.h"
#include "engine/physics2d/rigidbody2d.h"

namespace engine {

// ---- Collider2D -------------------------------------------------------------

Collider2D::~Collider2D() {
    // Detach clears both pointers, so a collider that was already disabled is not detached a
    // second time here.
    if (physics_ && (ownBody_ || rigidbody_)) Detach();
}

void Collider2D::Reflect(Fields& f) {
    f("isTrigger", isTrigger_)("offset", offset_, -1e5f, 1e5f)("friction", friction_, 0.0f, 1e3f)(
        "bounciness", bounciness_, 0.0f, 10.0f);
}

void Collider2D::OnEnabled() {
    physics_ = &world().GetOrAddSystem<Physics2DSystem>().internal();
    Attach();
}

void Collider2D::OnDisabled() { Detach(); }

void Collider2D::Attach() {
    // Nearest body up the hierarchy; one being destroyed no longer counts.
    rigidbody_ = nullptr;
    // The search starts at the collider's own object, so a body there wins over one on a parent.
    for (const Transform* t = &transform(); t && !rigidbody_; t = t->parent())
        for (const auto& c : t->object().components()) {
            auto* rb = dynamic_cast<Rigidbody2D*>(c.get());
            if (rb && rb->IsAlive() && !rb->dying_) {
                rigidbody_ = rb;
                break;
            }
        }
    if (rigidbody_) {
        rigidbody_->colliders_.push_back(this);
        // Without a Box2D body yet, the collider is only listed in colliders_ and no shape is
        // built here.
        if (rigidbody_->body_) {
            Pose2D frame = ReadPose(rigidbody_->transform());
            Build(*rigidbody_->body_, rigidbody_->bodyType_ == BodyType2D::Static, frame.position, frame.angle);
            rigidbody_->ApplyMass();
        }
        return;
    }
    Pose2D pose = ReadPose(transform());
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(pose.position);
    def.angle = AngleToB2(pose.angle);
    ownBody_ = physics_->world.CreateBody(&def);
    syncedPosition_ = pose.position;
    syncedAngle_ = pose.angle;
    physics_->AddStaticCollider(*this);
    Build(*ownBody_, true, pose.position, pose.angle);
}

void Collider2D::Build(b2Body& body, bool staticBody, const glm::vec2& framePosition, float frameAngle) {
    glm::vec3 scale = transform().lossyScale();
    // Stored before the early return, so that ScaleChanged has this attempt to compare with even
    // when no shape was built.
    builtScale_ = {scale.x, scale.y};
    // A part growing in from scale 0 has no size yet: no shape (and no error)
    // until the scale check of the next step sees it grow.
    if (std::max(std::abs(scale.x), std::abs(scale.y)) < kMinimumBuildScale) return;
    ShapeSink sink(*this, body, staticBody, framePosition, frameAngle);
    BuildShapes(sink);
    if (!loop_.empty()) physics_->AddLoopCollider(*this);
}

void Collider2D::Detach() {
    // Has to come first: it finds the body through ownBody_ or rigidbody_, which are both cleared
    // below.
    DestroyFixtures();
    physics_->RemoveCollider(*this);
    if (ownBody_) {
        physics_->world.DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    if (Rigidbody2D* rb = rigidbody_) {
        rigidbody_ = nullptr;
        // The collider leaves the list before ApplyMass, so the mass is worked out without it.
        std::erase(rb->colliders_, this);
        rb->ApplyMass();
    }
}

// For when the Box2D body no longer exists. Box2D frees fixtures along with their body, so the
// pointers are dropped here without calling DestroyFixture on them.
void Collider2D::BodyGone() {
    fixtures_.clear();
    loop_.clear();
    physics_->RemoveCollider(*this);
}

void Collider2D::DestroyFixtures() {
    if (b2Body* body = targetBody())
        for (b2Fixture* f : fixtures_) body->DestroyFixture(f);
    fixtures_.clear();
    loop_.clear();
}

// Attach sets either ownBody_ or rigidbody_, not both. The result is null when detached, or when
// the rigidbody has no Box2D body, and callers must check for that.
b2Body* Collider2D::targetBody() const {
    if (ownBody_) return ownBody_;
    return rigidbody_ ? rigidbody_->body_ : nullptr;
}

bool Collider2D::ScaleChanged() const {
    glm::vec3 scale = transform().lossyScale();
    return std::abs(scale.x - builtScale_.x) > kScaleTolerance || std::abs(scale.y - builtScale_.y) > kScaleTolerance;
}

void Collider2D::OnHierarchyChanged() {
    // Nearest body up the hierarchy now; rebuild only when it changed.
    Rigidbody2D* nearest = nullptr;
    for (const Transform* t = &transform(); t && !nearest; t = t->parent())
        for (const auto& c : t->object().components()) {
            auto* rb = dynamic_cast<Rigidbody2D*>(c.get());
            if (rb && rb->IsAlive() && !rb->dying_) {
                nearest = rb;
                break;
            }
        }
    // A collider on its own static body that still finds no rigidbody compares null with null and
    // is left alone.
    if (nearest != rigidbody_) Rebuild();
}

void Collider2D::Rebuild() {
    // Setters may run while the collider is disabled or was never enabled; the stored value is
    // then picked up by the next Attach.
    if (!physics_ || !isActiveAndEnabled()) return;
    Detach();
    Attach();
}

void Collider2D::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    Rebuild();
}

void Collider2D::SetOffset(const glm::vec2& offset) {
    offset_ = offset;
    Rebuild();
}

void Collider2D::SetFriction(float friction) {
    friction_ = friction;
    // Changing the fixtures in place keeps their contacts alive, which a Rebuild would destroy.
    for (b2Fixture* f : fixtures_) f->SetFriction(friction);
    ResetContactMaterials();
}

void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness);
    ResetContactMaterials();
}

void Collider2D::ResetContactMaterials() {
    // Contacts mix the two materials when they begin; existing ones need a refresh.
    b2Body* body = targetBody();
    if (!body) return;
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        // The list holds the contacts of the whole body, and several colliders can share one
        // rigidbody, so those of its other colliders are skipped.
        if (ColliderOf(contact->GetFixtureA()) != this && ColliderOf(contact->GetFixtureB()) != this) continue;
        contact->ResetFriction();
        contact->ResetRestitution();
    }
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return rigidbody_; }

bool Collider2D::IsTouchingLayers(LayerMask layerMask) const {
    b2Body* body = targetBody();
    if (!body || fixtures_.empty()) return false;
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        // Box2D creates a contact as soon as the bounding boxes overlap; only IsTouching tells
        // that the shapes meet.
        if (!contact->IsTouching()) continue;
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        // Stays null when the contact belongs to another collider on the same body.
        Collider2D* other = a == this ? b : (b == this ? a : nullptr);
        if (other && (layerMask & LayerBit(other->object().layer()))) return true;
    }
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    b2Body* body = targetBody();
    if (!body || fixtures_.empty()) return false;
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (!contact->IsTouching()) continue;
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        // This collider can be on either side of a contact, so both orders are tested.
        if ((a == this && b == &other) || (b == this && a == &other)) return true;
    }
    return false;
}

glm::vec2 Collider2D::ClosestPoint(const glm::vec2& point) const {
    b2Body* body = targetBody();
    // Without shapes the point itself is returned, the same answer as for a point inside the
    // collider.
    if (!body || fixtures_.empty()) return point;
    physics_->SyncTransforms();
    const b2Transform& xf = body->GetTransform();
    // A loop is only edges to Box2D, with no interior, so being inside is tested on the outline.
    // loop_ is in the body's frame, hence the inverse transform of the point.
    if (!loop_.empty() && polygon2d::Contains(loop_, ToGlm(b2MulT(xf, ToB2(point))))) return point;

    b2CircleShape probe;  // a point
    probe.m_radius = 0.0f;
    b2Transform probeXf(ToB2(point), b2Rot(0.0f));
    glm::vec2 best = point;
    float bestDistance = std::numeric_limits<float>::max();
    for (b2Fixture* f : fixtures_) {
        const b2Shape* shape = f->GetShape();
        // A chain shape has one child for each edge; circles and polygons have one.
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            b2DistanceInput input;
            input.proxyA.Set(shape, child);
            // Polygons carry a 1 cm collision skin; the closest point is on the outline itself.
            if (shape->GetType() != b2Shape::e_circle) input.proxyA.m_radius = 0.0f;
            input.proxyB.Set(&probe, 0);
            input.transformA = xf;
            input.transformB = probeXf;
            // Keeps a circle's own radius in the result: for radius 2 and a point 5 from the
            // centre, the distance is 3 and pointA lies on the rim. The probe's radius of 0 adds
            // nothing.
            input.useRadii = true;
            b2SimplexCache cache;
            // b2Distance reads the cache as a starting guess, so the count must be zeroed to mark
            // it empty.
            cache.count = 0;
            b2DistanceOutput output;
            b2Distance(&output, &cache, &input);
            if (output.distance <= 0.0f) return point;  // inside this piece
            if (output.distance < bestDistance) {
                bestDistance = output.distance;
                best = ToGlm(output.pointA);
            }
        }
    }
    return best;
}

bool Collider2D::OverlapsCircle(const glm::vec2& center, float radius) const {
    // physics_ is null until the collider is first enabled; the query then finds no body and
    // returns false.
    if (physics_) physics_->SyncTransforms();
    return OverlapsCircleNow(center, radius);
}

bool Collider2D::OverlapsCircleNow(const glm::vec2& center, float radius, const b2Fixture* hint,
                                   int hintChild) const {
    b2Body* body = targetBody();
    // A disabled body overlaps nothing, even though its fixtures still exist.
    if (!body || fixtures_.empty() || !body->IsEnabled()) return false;
    const b2Transform& xf = body->GetTransform();
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.0f);
    b2Transform circleXf(ToB2(center), b2Rot(0.0f));
    // The same test as in the loop below, so the answer is the same either way;
    // a long ground outline is not walked when the piece under the wheels touches.
    if (hint && b2TestOverlap(hint->GetShape(), hintChild, &circle, 0, xf, circleXf)) return true;
    // A circle wholly inside a loop touches none of its edges, so the centre is tested against the
    // outline. A circle with its centre outside is left to the edge tests below.
    if (!loop_.empty() && polygon2d::Contains(loop_, ToGlm(b2MulT(xf, ToB2(center))))) return true;
    for (b2Fixture* f : fixtures_) {
        const b2Shape* shape = f->GetShape();
        for (int32 child = 0; child < shape->GetChildCount(); ++child)
            if (b2TestOverlap(shape, child, &circle, 0, xf, circleXf)) return true;
    }
    return false;
}

// ---- BoxCollider2D ----------------------------------------------------------

void BoxCollider2D::Reflect(Fields& f) {
    Collider2D::Reflect(f);
    f("size", size_, 0.0f, 1e4f);
}

void BoxCollider2D::SetSize(const glm::vec2& size) {
    size_ = size;
    Rebuild();
}

void BoxCollider2D::BuildShapes(ShapeSink& sink) const {
    // Written as a negated test so that NaN sizes are refused too, as comparisons with NaN are
    // false.
    if (!(size_.x > 0.0f && size_.y > 0.0f)) {
        sink.Fail(Format("size must be positive (got {0} x {1})", size_.x, size_.y));
        return;
    }
    glm::vec2 h = size_ * 0.5f;
    // On the stack: pooled boxes are built again every time they are lent.
    std::array<glm::vec2, 4> corners = {sink.ToBody(offset() + glm::vec2(-h.x, -h.y)),
                                        sink.ToBody(offset() + glm::vec2(h.x, -h.y)),
                                        sink.ToBody(offset() + glm::vec2(h.x, h.y)),
                                        sink.ToBody(offset() + glm::vec2(-h.x, h.y))};
    // The corners are listed counter-clockwise. A scale of -1 on one axis turns that order
    // clockwise, which shows as a negative area.
    if (polygon2d::SignedArea(corners) < 0.0f) std::reverse(corners.begin(), corners.end());  // mirrored object
    sink.AddPolygon(corners);
}

// ---- CircleCollider2D -------------------------------------------------------

void CircleCollider2D::Reflect(Fields& f) {
    Collider2D::Reflect(f);
    f("radius", radius_, 0.0f, 1e4f);
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    Rebuild();
}

void CircleCollider2D::BuildShapes(ShapeSink& sink) const {
    if (!(radius_ > 0.0f)) {
        sink.Fail(Format("radius must be positive (got {0})", radius_));
        return;
    }
    sink.AddCircle(sink.ToBody(offset()), sink.ScaleRadius(radius_));
}

// ---- PolygonCollider2D ------------------------------------------------------

void PolygonCollider2D::Reflect(Fields& f) {
    Collider2D::Reflect(f);
    f("points", points_);
}

void PolygonCollider2D::SetPath(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    Rebuild();
}

// Copies into the storage points_ already has, where SetPath takes over the caller's vector. This
// suits outlines that are replaced often.
void PolygonCollider2D::AssignPath(std::span<const glm::vec2> points) {
    points_.assign(points.begin(), points.end());
    Rebuild();
}

void PolygonCollider2D::BuildShapes(ShapeSink& sink) const {
    // No path yet is normal for a collider whose outline code fills in later
    // (a pooled ground strip); it simply has no shape until then.
    if (points_.empty()) return;
    std::vector<glm::vec2>& mapped = sink.MappedBuffer();
    mapped.clear();
    // The offset is added in the collider's own space, before the mapping to the body's frame.
    for (const glm::vec2& p : points_) mapped.push_back(sink.ToBody(p + offset()));
    // Box2D needs corners further apart than its slop (5 mm) along edges.
    std::vector<glm::vec2>& outline = sink.OutlineBuffer();
    polygon2d::Clean(mapped, 2.0f * b2_linearSlop, outline);
    float area = polygon2d::SignedArea(outline);
    // Checked after cleaning, so a path with enough points can still fail once near-duplicates are
    // gone. The message reports the count before cleaning.
    if (outline.size() < 3 || std::abs(area) < 1e-6f) {
        sink.Fail(Format("the outline needs three distinct corners and an area (has {0} points)", points_.size()));
        return;
    }
    // From here on the outline is counter-clockwise, whichever way the path was authored or
    // mirrored.
    if (area < 0.0f) std::reverse(outline.begin(), outline.end());

    // One polygon is used only if the outline is convex and within Box2D's corner limit. With a
    // limit of 8, a convex outline of 12 corners goes on to the loop or the split as well. Loops
    // are kept to static bodies, since edges have no mass.
    if (outline.size() <= b2_maxPolygonVertices && polygon2d::IsConvex(outline)) {
        sink.AddPolygon(outline);
    } else if (sink.staticBody()) {
        // Counter-clockwise: the edges' solid side faces outward.
        sink.AddLoop(outline);
    } else {
        // A pooled body is built again every time it is lent: the split is
        // kept and made again only when the outline (in the body's frame) changed.
        if (!decomposed_ || outline != decomposedFrom_) {
            // The source outline is remembered beside the result, so an equal outline reuses
            // pieces_. A failed split leaves decomposed_ false and is tried again on the next
            // build.
            decomposedFrom_.assign(outline.begin(), outline.end());
            decomposed_ = polygon2d::Decompose(outline, b2_maxPolygonVertices, pieces_);
        }
        if (!decomposed_) {
            sink.Fail("the concave outline cannot be split into convex pieces; does it cross itself?");
            return;
        }
        for (const auto& piece : pieces_)
            if (polygon2d::SignedArea(piece) >= 1e-6f) sink.AddPolygon(piece);  // slivers add nothing
    }
}

}  // namespace engine
