/*
 * Mounts a vehicle part on a snap point with a grow-in animation, takes it off again with a
 * shrink, and throws it outward when the vehicle is lost. The body's local pose and parent are
 * recorded at creation, and Connect restores them, because Explode hands the body to physics,
 * which can move it away from the part. Mounting and unmounting share the same two tween handles,
 * so each kills what the other may have left running.
 */
#include "game/vehicle/rover_part_behavior.h"

#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/physics3d/collider3d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/tween/tween.h"
#include "game/flow/rover_part.h"
#include "game/vehicle/rover_behavior.h"
#include "game/vehicle/snap_point.h"

namespace Kestova {

void RoverPartBehavior::Reflect(engine::Fields& f) {
    f("rigidbodyRef", rigidbodyRef)("partSpawnCurve", partSpawnCurve)("partDissapearCurve", partDissapearCurve)(
        "pickableCollidier", pickableCollidier)("visualsObjects", visualsObjects);
}

void RoverPartBehavior::OnCreated() {
    if (engine::Rigidbody2D* body = rigidbodyRef.Get()) {
        engine::Transform& t = body->transform();
        rigidbodyStartPosition = t.localPosition();
        rigidbodyStartRotation = t.localRotation();
        rigidbodyParent = t.parent();
    }
}

void RoverPartBehavior::ResetRigidbody() {
    engine::Rigidbody2D* body = rigidbodyRef.Get();
    if (!body) return;
    // Simulation goes off first, so physics does not drive the body while its pose is being put
    // back.
    body->SetSimulated(false);
    // The parent comes before the pose: the recorded position and rotation are local to it.
    body->transform().SetParent(rigidbodyParent.Get(), false);
    body->transform().SetLocalPosition(rigidbodyStartPosition);
    body->transform().SetLocalRotation(rigidbodyStartRotation);
    body->SetVelocity({0.0f, 0.0f});
}

// Without a point only the links and the body are reset; scale, pose and pick collider stay as
// they were.
void RoverPartBehavior::Connect(const RoverPart* data, RoverBehavior* master, Kestova::SnapPoint* point) {
    data_ = data;
    master_ = master;
    snapPoint_ = point;
    if (point) {
        engine::Transform& self = transform();
        engine::Transform& target = point->transform();
        // Pickable once mounted, also when lent again after being pre-placed or driven. The shape is built at the
        // full size the part grows to: one built at the start scale of zero would be empty.
        if (engine::Collider3D* pick = pickableCollidier.Get()) {
            self.SetLocalScale(glm::vec3(1.0f));
            if (pick->enabled()) pick->Rebuild();
            else pick->SetEnabled(true);
        }
        // Starts 0.2 units below the mount along the mount's own up axis, so the part rises as it
        // grows: a mount at (2, 1, 0) with up (0, 1, 0) starts it at (2, 0.8, 0).
        self.SetPosition(target.position() - 0.2f * target.up());
        self.SetRotation(target.rotation());
        self.SetLocalScale(glm::vec3(0.0f));
        // A shrink left running by Disconect would fight the growth and switch the newly mounted
        // part off at its end.
        scaleCase_.Kill();
        moveCase_.Kill();
        scaleCase_ = engine::Tween::DoScale(self, 1.0f, 0.4f);
        // A template without the authored curve still animates, eased.
        if (partSpawnCurve.empty()) scaleCase_.SetEase(engine::Ease::SineOut);
        else scaleCase_.SetCurve(partSpawnCurve);
        moveCase_ = engine::Tween::DoMove(self, target.position(), 0.4f).SetEase(engine::Ease::SineOut);
    }
    ResetRigidbody();
}

void RoverPartBehavior::Disconect(bool immediately) {
    // The vehicle is told first, while Data() and SnapPoint() still describe this mount.
    if (RoverBehavior* vehicle = master_.Get()) vehicle->Disconect(this);
    master_.Reset();
    data_ = nullptr;
    snapPoint_.Reset();
    transform().SetParent(nullptr);
    // Nothing picks a part on its way back to the pool, and a pool that lends it again at the zero scale it
    // shrank to must not build an empty shape.
    if (engine::Collider3D* pick = pickableCollidier.Get()) pick->SetEnabled(false);
    scaleCase_.Kill();
    moveCase_.Kill();
    if (immediately) {
        object().SetActive(false);
        return;
    }
    engine::SceneObject* self = &object();
    // The object stays active during the 0.4 s shrink and is switched off on completion.
    scaleCase_ = engine::Tween::DoScale(transform(), 0.0f, 0.4f).OnComplete([self] {
        self->transform().SetLocalScale(glm::vec3(0.0f));
        self->SetActive(false);
    });
    if (partDissapearCurve.empty()) scaleCase_.SetEase(engine::Ease::SineIn);
    else scaleCase_.SetCurve(partDissapearCurve);
}

void RoverPartBehavior::Explode() {
    engine::Rigidbody2D* body = rigidbodyRef.Get();
    if (!body) return;
    body->SetSimulated(true);
    glm::vec3 from = Master() ? Master()->transform().position() : transform().position();
    transform().SetParent(nullptr);
    glm::vec3 d = transform().position() - from;
    float len = glm::length(d);
    // A part at the vehicle's origin has no direction to fly in; the length check avoids a
    // division by zero and gives it no push.
    glm::vec3 direction = len > 1e-5f ? d / len : glm::vec3(0.0f);
    // Scaling by mass makes the speed gained independent of it. An offset of (3, 4, 0) gives
    // direction (0.6, 0.8); with mass 1.5 the impulse is (1.8, 2.4), a velocity change of (1.2,
    // 1.6), length 2.
    body->AddForce(glm::vec2(direction.x, direction.y) * body->mass() * 2.0f, engine::ForceMode2D::Impulse);
}

void RoverPartBehavior::SetLayer(PhysicsLayer layer) {
    for (const auto& ref : visualsObjects)
        if (engine::SceneObject* o = ref.Get()) o->SetLayer(LayerNumber(layer));
}

// Connect with a mount point switches the collider on again.
void RoverPartBehavior::DisablePickableCollider() {
    if (engine::Collider3D* pick = pickableCollidier.Get()) pick->SetEnabled(false);
}

}  // namespace Kestova
