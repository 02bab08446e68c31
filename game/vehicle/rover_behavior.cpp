/*
 * Assembles a vehicle from a body and pooled parts, drives it each physics step and ends the run
 * by a finish or a loss. SetBody comes before the parts, because permanent parts find their mount
 * point through the body; Drive then turns simulation on. Boosters and the vehicle itself queue
 * pushes through AddForce, and OnFixedStep applies and empties that queue while running. Finish
 * and Lose end the drive, and ResetRover detaches the parts and returns the vehicle to the origin.
 */
#include "game/vehicle/rover_behavior.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/audio/audio_controller.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/physics2d/physics2d.h"
#include "engine/tween/tween.h"
#include "game/core/haptic.h"
#include "game/flow/level_controller.h"
#include "game/flow/rover_part.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_game_over.h"
#include "game/vehicle/snap_point.h"
#include "game/world/camera_controller.h"
#include "game/world/ground_renderer.h"
#include "game/world/screen_jolt.h"

namespace Kestova {

namespace {
// Removes the item and also any handle whose object is gone, so dead entries leave the list with
// each removal. A null item removes only those.
template <class T>
void RemoveRef(std::vector<engine::Ref<T>>& list, const T* item) {
    std::erase_if(list, [item](const engine::Ref<T>& r) { return r.Get() == item || !r; });
}
}  // namespace

void RoverBehavior::Reflect(engine::Fields& f) {
    f("airResistanceMultiplier", airResistanceMultiplier, 0.0f, 1e3f)(
        "torqueResistanceMultiplier", torqueResistanceMultiplier, 0.0f, 1e3f);
    f("stallDistance", stallDistance)("stallSeconds", stallSeconds);
}

void RoverBehavior::OnCreated() {
    rigidbodyRef_ = object().GetComponent<engine::Rigidbody2D>();
    isRunning_ = false;
    // Applied by hand in OnFixedStep, as a force multiplied by the body's mass.
    gravity_ = {0.0f, -9.81f};
    airResistanceMult_ = 1.0f;
}

// ---- assembly -------------------------------------------------------------

void RoverBehavior::SetBody(BodyPartBehavior* bodyPart, const RoverPart* data, const std::vector<int>& activeSlots) {
    transform().SetRotation(glm::identity<glm::quat>());
    body_ = bodyPart;
    // Emptied before the null check, so a null body leaves none of the previous body's points on
    // offer.
    availableSnapPoints.clear();
    if (!bodyPart) return;
    bodyPart->SetLayer(PhysicsLayer::Default);
    bodyPart->transform().SetParent(&transform(), false);
    bodyPart->transform().SetLocalPosition(glm::vec3(0.0f));
    bodyPart->transform().SetLocalRotation(glm::identity<glm::quat>());
    // Connect arms every mount point of the body, so the filtering below must follow it or unused
    // slots would be live again.
    bodyPart->Connect(data, this, nullptr);
    if (engine::Rigidbody2D* rb = Rigidbody())
        if (engine::Transform* com = bodyPart->CenterOfMass())
            rb->SetCenterOfMass({com->localPosition().x, com->localPosition().y});

    // A copy: erasing from it leaves the body's own list whole, and a point's id stays its index
    // there.
    availableSnapPoints = bodyPart->SnapPoints();
    for (std::size_t i = 0; i < availableSnapPoints.size(); ++i) {
        Kestova::SnapPoint* p = availableSnapPoints[i].Get();
        if (!p) continue;
        p->SetId(static_cast<int>(i));
        p->MakeRed();
        p->EnableCollider();
        p->SetActive(true);
    }
    // Keeps the points whose id is in activeSlots. The index stands still after an erase because
    // the next point slides into its place: with ids 0 to 3 and slots {0, 2}, id 1 goes, id 2
    // moves to index 1 and stays, then id 3 goes.
    for (std::size_t i = 0; i < availableSnapPoints.size();) {
        Kestova::SnapPoint* p = availableSnapPoints[i].Get();
        bool used = p && std::find(activeSlots.begin(), activeSlots.end(), p->Id()) != activeSlots.end();
        if (used) {
            ++i;
            continue;
        }
        availableSnapPoints.erase(availableSnapPoints.begin() + static_cast<std::ptrdiff_t>(i));
        if (p) {
            p->DisableCollider();
            p->SetActive(false);
        }
    }
}

// A wheel goes into both lists: wheels for simulation and drive updates, parts for everything done
// to all parts.
void RoverBehavior::AppendPart(RoverPartBehavior* part) {
    const RoverPart* data = part->Data();
    if (data && data->Type() == RoverPartType::Wheel)
        if (auto* wheel = dynamic_cast<WheelPartBehavior*>(part)) wheels.emplace_back(wheel);
    parts.emplace_back(part);
}

// Returns null when the pools give no part. Without a snap the part is returned unconnected and
// unlisted. The snap is only deactivated here, while PlacePartPermanent also takes it out of
// availableSnapPoints.
RoverPartBehavior* RoverBehavior::PlacePart(const RoverPart* partData, Kestova::SnapPoint* snap) {
    PoolsHandler* pools = LevelController::GetPoolsHandler();
    RoverPartBehavior* part = pools ? pools->GetRoverPartBehavior(partData) : nullptr;
    if (!part || !snap) return part;
    snap->SetActive(false);
    part->transform().SetParent(&transform());
    part->Connect(partData, this, snap);
    AppendPart(part);
    part->SetLayer(PhysicsLayer::Default);
    return part;
}

void RoverBehavior::PlacePartPermanent(const RoverPart* partData, int pointId) {
    PoolsHandler* pools = LevelController::GetPoolsHandler();
    RoverPartBehavior* part = pools ? pools->GetRoverPartBehavior(partData) : nullptr;
    BodyPartBehavior* body = Body();
    if (!part || !body || pointId < 0 || pointId >= static_cast<int>(body->SnapPoints().size())) return;
    // Looked up in the body's full list, since positions in availableSnapPoints shift: once only
    // ids 0 and 2 are kept, id 2 sits at index 1 there.
    Kestova::SnapPoint* point = body->SnapPoints()[static_cast<std::size_t>(pointId)].Get();
    if (!point) return;
    point->DisableCollider();
    point->SetActive(false);
    part->transform().SetParent(&transform());
    part->Connect(partData, this, point);
    part->SetLayer(PhysicsLayer::Default);
    AppendPart(part);
    part->DisablePickableCollider();
    RemoveRef(availableSnapPoints, point);
}

// Only takes the part off the lists; it does not detach, move or deactivate it.
void RoverBehavior::Disconect(RoverPartBehavior* part) {
    if (!part) return;
    const RoverPart* data = part->Data();
    if (data && data->Type() == RoverPartType::Wheel) RemoveRef(wheels, static_cast<const WheelPartBehavior*>(
                                                                             dynamic_cast<WheelPartBehavior*>(part)));
    RemoveRef(parts, part);
}

void RoverBehavior::ResetRover() {
    // Must run before wheels is cleared, because it reaches the wheel bodies through that list.
    SetSimulated(false);
    wheels.clear();
    // A copy (disconnecting edits the list), borrowed so it keeps its capacity from level to level.
    std::vector<engine::Ref<RoverPartBehavior>> copy;
    copy.swap(partsScratch_);
    copy.assign(parts.begin(), parts.end());
    for (auto& ref : copy)
        if (RoverPartBehavior* part = ref.Get()) part->Disconect(true);
    // Handles are dropped before the swap, so the scratch list gets its storage back but holds no
    // parts between levels.
    copy.clear();
    copy.swap(partsScratch_);
    parts.clear();
    stallTime_ = 0.0f;
    // Resets the position only; the rotation is reset by the next SetBody.
    transform().SetPosition(glm::vec3(0.0f));
}

void RoverBehavior::SetSimulated(bool simulated) {
    if (engine::Rigidbody2D* rb = Rigidbody()) rb->SetSimulated(simulated);
    for (auto& ref : wheels)
        if (WheelPartBehavior* wheel = ref.Get())
            if (engine::Rigidbody2D* rb = wheel->Rigidbody()) rb->SetSimulated(simulated);
}

// ---- driving --------------------------------------------------------------

void RoverBehavior::Drive() {
    if (engine::Rigidbody2D* rb = Rigidbody()) {
        rb->SetSimulated(true);
        // Motion left from an earlier run must not carry into this one.
        rb->SetVelocity({0.0f, 0.0f});
        rb->SetAngularVelocity(0.0f);
    }
    for (auto& ref : wheels)
        if (WheelPartBehavior* wheel = ref.Get())
            if (engine::Rigidbody2D* rb = wheel->Rigidbody()) rb->SetSimulated(true);
    isRunning_ = true;
    lost_ = false;
    progressX_ = transform().position().x;
    stallTime_ = 0.0f;
    // AddForce accepts pushes at any time, but the queue is emptied only while running, so earlier
    // ones are dropped here. The starting kick below has to be queued after this.
    forces.clear();
    glm::vec3 right = transform().right();
    AddForce(glm::vec2(right.x, right.y) * 5.0f, engine::ForceMode2D::Impulse);
    // Gestures stay off the driving vehicle: its parts can no longer be picked.
    for (auto& ref : parts)
        if (RoverPartBehavior* part = ref.Get()) {
            part->SetLayer(PhysicsLayer::RoverVisuals);
            part->DisablePickableCollider();
        }
    if (BodyPartBehavior* body = Body()) {
        body->SetLayer(PhysicsLayer::RoverVisuals);
        body->HideSlots();
    }
    airResistanceMult_ = 1.0f;
}

// The position is a world point. An entry is applied in one fixed step and then discarded, so a
// steady push has to be queued again each step.
void RoverBehavior::AddForce(const glm::vec2& force, const glm::vec2& position, engine::ForceMode2D mode) {
    forces.push_back({force, true, position, mode});
}

void RoverBehavior::AddForce(const glm::vec2& force, engine::ForceMode2D mode) {
    forces.push_back({force, false, glm::vec2(0.0f), mode});
}

void RoverBehavior::OnFixedStep() {
    if (!isRunning_) return;
    engine::Rigidbody2D* rb = Rigidbody();
    if (!rb) return;
    for (std::size_t i = 0; i < wheels.size(); ++i)
        if (WheelPartBehavior* wheel = wheels[i].Get()) wheel->DriveUpdate();

    glm::vec2 v = rb->velocity();
    float speed = glm::length(v);
    glm::vec2 u = speed > 1e-5f ? v / speed : glm::vec2(0.0f);
    // Drag grows with the square of speed and points against the motion. At velocity (3, 4) the
    // speed is 5, so with both multipliers at 1 the force is (-15, -20), 25 in size; a rocket's
    // afterburn factor of 0.3 cuts it to 7.5. Near standstill u is zero, which avoids dividing by
    // zero.
    AddForce(-u * speed * speed * airResistanceMultiplier * airResistanceMult_, engine::ForceMode2D::Force);
    float omega = rb->angularVelocity();
    AddForce(gravity_ * rb->mass(), engine::ForceMode2D::Force);
    for (const ForceData& f : forces) {
        if (f.withPosition) rb->AddForceAtPosition(f.force, f.position, f.mode);
        else rb->AddForce(f.force, f.mode);
    }
    forces.clear();
    rb->AddTorque(-omega * torqueResistanceMultiplier, engine::ForceMode2D::Force);

    glm::vec3 p = transform().position();
    if (engine::Collider2D* ground =
            engine::Physics2D::OverlapCircle({p.x, p.y}, 2.0f, LayerMask(PhysicsLayer::Ground)))
        if (auto* strip = ground->object().GetComponent<GroundRenderer>()) {
            // Only the depth comes from the ground strip; x and y stay with the physics.
            nearest = strip->GetNearestPoint(p);
            // Only when it changes: an untouched vehicle is not read back into its body next step.
            if (nearest.z != p.z) transform().SetPosition({p.x, p.y, nearest.z});
        }

    glm::vec2 v2 = rb->velocity();
    // Moves the camera offset from 1.0 at rest to 1.1 at speed. At 10 units per second k is 100 /
    // 200 = 0.5, giving 1.05; the cap is reached at about 14.1.
    float k = std::min(glm::dot(v2, v2) / 200.0f, 1.0f);
    CameraController::SetOffset(1.0f + 0.1f * k);

    // Only while it drives: a vehicle taken off the track (a reset, the menu) keeps IsRunning but is not simulated.
    if (!lost_ && rb->simulated()) CheckProgress(world().time().fixedDeltaTime);
}

void RoverBehavior::CheckProgress(float deltaTime) {
    // NaN or infinite settings and a negative distance switch the rule off, with one warning per
    // vehicle instead of one each step.
    const bool valid = std::isfinite(stallSeconds) && std::isfinite(stallDistance) && stallDistance >= 0.0f;
    if (!valid) {
        if (!stallRuleReported_)
            engine::LogWarning(engine::Format("[Rover] stallDistance {0} and stallSeconds {1} make no rule; "
                                              "a stalled vehicle is not lost.",
                                              stallDistance, stallSeconds));
        stallRuleReported_ = true;
        return;
    }
    // Zero or a negative time turns the stall rule off silently.
    if (stallSeconds <= 0.0f) return;
    const float x = transform().position().x;
    // Only gains along +x count, measured from the last mark, so slow creeping adds up. With a
    // distance of 0.5 and the mark at 10, x = 10.4 lets the timer run on, while 10.6 clears it and
    // becomes the new mark. Rolling back never lowers the mark.
    if (x > progressX_ + stallDistance) {
        progressX_ = x;
        stallTime_ = 0.0f;
        return;
    }
    stallTime_ += deltaTime;
    if (stallTime_ < stallSeconds) return;
    engine::LogInfo(engine::Format("[Rover] No progress for {0} s at x {1}: the vehicle is lost.", stallSeconds, x));
    Lose();
}

void RoverBehavior::Finish(engine::Transform* finishPoint) {
    // Physics is off before the tweens start, so the two do not both move the vehicle. Without a
    // finish point it simply stops where it is.
    SetSimulated(false);
    if (finishPoint) {
        finishMoveCase_ = engine::Tween::DoMove(transform(), finishPoint->position(), 0.5f)
                              .SetEase(engine::Ease::SineOut)
                              .SetFixedUpdate(true);
        finishRotateCase_ = engine::Tween::DoRotate(transform(), glm::identity<glm::quat>(), 0.5f)
                                .SetEase(engine::Ease::SineOut)
                                .SetFixedUpdate(true);
    }
    isRunning_ = false;
}

void RoverBehavior::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.object().layer() != LayerNumber(PhysicsLayer::Floor)) return;
    Lose();
}

void RoverBehavior::Lose() {
    // Lost once: a second floor contact in the same step, or one after the finish, changes no page.
    if (!isRunning_ || lost_) return;
    // Set before the parts explode, so a further call to Lose returns at once. isRunning_ stays
    // true; this flag is what stops the progress check.
    lost_ = true;
    if (engine::Rigidbody2D* rb = Rigidbody()) rb->SetSimulated(false);
    // Works on a copy, so a part leaving the list while it explodes cannot disturb the loop.
    std::vector<engine::Ref<RoverPartBehavior>> copy = parts;
    for (auto& ref : copy)
        if (RoverPartBehavior* part = ref.Get()) part->Explode();
    if (BodyPartBehavior* body = Body()) body->Explode();
    Haptic::Play(Haptic::HAPTIC_MEDIUM);
    ScreenJolt::Play(ScreenJolt::kExplosion);
    engine::AudioController::PlaySound(engine::AudioController::AudioClips().loseSound);
    // Without a page controller (a vehicle on its own) there is no screen to change.
    if (!UIController::Instance()) return;
    UIController::HidePage<UIGame>();
    UIController::ShowPage<UIGameOver>();
    if (UIGame* game = UIController::GetPage<UIGame>()) game->HidePartButtons();
}

}  // namespace Kestova
